#pragma once
// The opening animation, the first scene start-up runs: the studio logo fades in over a
// light backdrop with the maker's logo in the corner, then the title fades in.

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
class Sprite;
} // namespace eng

class InitGameAnimationLayer : public eng::Layer {
public:
    static constexpr const char* kTraceName = "opening";
    static constexpr float kLogoFadeSeconds = 1.2f;
    static constexpr float kLogoHoldSeconds = 0.6f;
    static constexpr float kToTitleSeconds = 0.8f;

    // A new scene holding a new opening layer (autoreleased), or null.
    static eng::Scene* scene();
    static InitGameAnimationLayer* create();
    virtual bool init();

    // The logo starts fading in only once the scene is fully shown.
    void onEnterTransitionFinished() override;
    // Fades to the title; once.
    void animationFinished();

    eng::Sprite* studioLogo() const { return studioLogo_; }
    eng::Sprite* makerLogo() const { return makerLogo_; }

private:
    eng::Sprite* studioLogo_ = nullptr;   // children
    eng::Sprite* makerLogo_ = nullptr;
    bool finished_ = false;
};
