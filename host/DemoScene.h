#pragma once
// One scene of the engine demo: a starfield that leans with the tilt, a lit planet with
// orbiting moons, a ship that flies to where the finger goes, a radar clipped to a
// circle, and its title text. The back key quits through the host. After a few
// seconds it fades to the next scene.

#include "engine/scene/Scene.h"

namespace eng {
class ClippingNode;
class Label;
class Sprite;
}

namespace host {

class DemoScene : public eng::Scene {
public:
    static constexpr float kSecondsOnStage = 4.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static DemoScene* create(int index);
    int index() const { return index_; }
    void onEnterTransitionFinished() override;

    // What the input layer drives (design points).
    void steerShipTo(eng::Vec2 point);
    void leanStars(float tiltX, float tiltY);

    eng::Sprite* ship() const { return ship_; }
    eng::Node* starfield() const { return stars_; }
    eng::ClippingNode* radar() const { return radar_; }
    eng::Label* title() const { return title_; }

private:
    void build();
    void addStars(eng::Size win);
    void addPlanet(eng::Vec2 centre);
    void addRadar(eng::Vec2 centre, float radius);
    void addText(eng::Size win);
    void fadeToNext(float);

    int index_ = 0;
    // Children of this scene, alive as long as it is.
    eng::Sprite* ship_ = nullptr;
    eng::Node* stars_ = nullptr;
    eng::ClippingNode* radar_ = nullptr;
    eng::Label* title_ = nullptr;
};

} // namespace host
