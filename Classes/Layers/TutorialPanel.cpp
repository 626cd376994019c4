// Skeleton: to be built.
#include "Layers/TutorialPanel.h"

TutorialPanel* TutorialPanel::create(Captain* captain) {
    if (!captain) return nullptr;
    return eng::makeAutoreleased<TutorialPanel>();
}
void TutorialPanel::showTutorialCaptain(const std::string&, int, eng::Node*, eng::Vec2) {}
void TutorialPanel::showTutorialCaptainOnMenu(const std::string&, int, eng::Node*, eng::Vec2) {}
void TutorialPanel::displayAnimate(float) {}
