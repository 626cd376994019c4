#pragma once
// The toast of a newly completed achievement: a box with the "new achievement" caption
// and the achievement's name that slides in from the right near the top of the screen,
// stays two seconds and slides out again, then removes itself. A toast that arrives while
// another is showing sits one box lower. The progress registry adds it to the running
// scene (kZOrder).

#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Node;
} // namespace eng

class AchievementTip : public eng::Layer {
public:
    static constexpr int kZOrder = 99999;
    static constexpr int kTag = 12379;          // the newest toast
    static constexpr int kOlderTag = 12378;     // toasts below it
    static constexpr float kStackStep = 80;
    static constexpr float kShowSeconds = 2;

    // Null when it cannot be built.
    static AchievementTip* initLayer(const char* text);

    virtual bool init(const char* text);
    void onEnter() override;

    virtual void timeOver(float dt);
    virtual void anmEnd();

    eng::Node* box() const { return box_; }
    eng::Label* nameLabel() const { return name_; }

private:
    eng::Node* box_ = nullptr;
    eng::Label* name_ = nullptr;
    bool placed_ = false;   // placed and slid in once; a re-entry only shows it again
};
