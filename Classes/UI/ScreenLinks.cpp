#include "UI/ScreenLinks.h"

#include "Game/GameDirector.h"
#include "Model/GalaxyData.h"
#include "UI/StatusbarLink.h"

ScreenLinks gScreenLinks;

namespace {

void call(const std::function<void()>& fn) {
    if (fn) fn();
}

} // namespace

namespace screenlinks {

bool titleExists() { return gScreenLinks.titleExists && gScreenLinks.titleExists(); }

bool statusbarExists() {
    if (gScreenLinks.statusbarExists) return gScreenLinks.statusbarExists();
    return StatusbarLink::current() != nullptr;
}

bool battleIsEndless() {
    if (gScreenLinks.battleIsEndless) return gScreenLinks.battleIsEndless();
    return GalaxyData::isEndlessMode(gGameDirector.getGalaxy());
}

void changeLanguage() {
    call(gScreenLinks.titleChangeLanguage);
    call(gScreenLinks.carouselChangeLanguage);
    call(gScreenLinks.statusbarChangeLanguage);
}

void censorNewAchievement() {
    call(gScreenLinks.carouselCensorNewAchievement);
    call(gScreenLinks.statusbarCensorNewAchievement);
}

void censorNewCollection() {
    call(gScreenLinks.carouselCensorNewCollection);
    call(gScreenLinks.statusbarCensorNewCollection);
}

} // namespace screenlinks
