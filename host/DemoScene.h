#pragma once
// One scene of the engine demo: a spinning planet with pulsing moons, a ship flying
// back and forth and a blinking beacon. After a few seconds it fades to the next one.

#include "engine/scene/Scene.h"

namespace host {

class DemoScene : public eng::Scene {
public:
    static constexpr float kSecondsOnStage = 4.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static DemoScene* create(int index);
    int index() const { return index_; }
    void onEnterTransitionFinished() override;

private:
    void build();
    void fadeToNext(float);

    int index_ = 0;
};

} // namespace host
