// Skeleton: to be built.
#include "Layers/TutorialPanel.h"

// No panel until it is built: the battle then runs without its tutorial steps.
TutorialPanel* TutorialPanel::create(Captain*) { return nullptr; }
void TutorialPanel::showTutorialCaptain(const std::string&, int, eng::Node*, eng::Vec2) {}
void TutorialPanel::showTutorialCaptainOnMenu(const std::string&, int, eng::Node*, eng::Vec2) {}
void TutorialPanel::displayAnimate(float) {}
