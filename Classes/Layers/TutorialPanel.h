// Skeleton: to be built.
#pragma once
// The guide overlay: the captain slides in with a text and a highlight around the step's
// target; a tap on it (or a time-out) acknowledges the step and posts
// "Update_tutorialpanel_notification" with the step number.

#include <string>

#include "engine/scene/Layer.h"

class Captain;

class TutorialPanel : public eng::Layer {
public:
    static TutorialPanel* create(Captain* captain);   // autoreleased; null without a captain
    // Battle steps 1 to 11; the target may be null, the point is its world position.
    void showTutorialCaptain(const std::string& text, int step, eng::Node* target, eng::Vec2 point);
    // Station steps 12 to 16.
    void showTutorialCaptainOnMenu(const std::string& text, int step, eng::Node* target, eng::Vec2 point);
    void displayAnimate(float dt = 0);
};
