#pragma once
// The body of a beam weapon: a column of glowing sprites along its local y axis that
// shrink, spin and fade; it runs once on stage and stops after its lifetime. Stepped by
// its weapon, not scheduled.

#include <memory>
#include <vector>

#include "Components/BeamCallBack.h"
#include "engine/base/Array.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

struct BeamModel;

class BeamEffect : public eng::Node {
public:
    // The drawn values of one sprite.
    struct SpriteParams {
        float shrinkSpeed = 0;
        float minScale = 0;
        float spinSpeed = 0;
        float targetRotation = 0;
        float fadeSpeed = 0;
        float minOpacityFactor = 0;
        float opacityFactor = 1;
    };

    BeamEffect();
    ~BeamEffect() override;
    static BeamEffect* create();   // autoreleased
    bool init(BeamModel* model, float length, const eng::Color3B* color);
    void update(float dt) override;
    void onEnter() override;
    void reset();
    void addObserver(eng::Object* target, eng::Callback<BeamEffect*> callback);

    bool isRunning() const { return running_; }
    size_t spriteCount() const { return sprites_.size(); }
    const eng::RefArray<eng::Sprite>& sprites() const { return sprites_; }

protected:
    // Each sprite's shrink, spin and fade, from its current scale and rotation.
    void drawParams();

    BeamModel* model_ = nullptr;         // the catalogue entry's
    eng::RefArray<eng::Sprite> sprites_{12};
    float elapsed_ = 0;
    std::vector<SpriteParams> params_;
    std::vector<std::unique_ptr<BeamCallBack>> observers_;
    bool running_ = false;
};
