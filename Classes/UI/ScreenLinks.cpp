/*
 * Forwards questions and requests to the title, the carousel and the status bar, so that callers
 * need not know those classes. A question returns its entry's answer when one is set in
 * gScreenLinks and otherwise looks at the live state. A request goes through call(), which makes
 * the same choice for one screen at a time.
 */
#include "UI/ScreenLinks.h"

#include "Game/GameDirector.h"
#include "Model/GalaxyData.h"
#include "UI/MainButtonList.h"
#include "UI/MainMenuScene.h"
#include "UI/Statusbar.h"
#include "UI/StatusbarLink.h"

ScreenLinks gScreenLinks;

namespace {

// An entry that is set wins (tests put stand-ins there); otherwise the call goes to the
// open screen, if any.
template <class Screen>
void call(const std::function<void()>& fn, Screen* open, void (Screen::*op)()) {
    // A set entry runs even when no screen is open; with neither, the request is dropped silently.
    if (fn) fn();
    else if (open) (open->*op)();
}

} // namespace

namespace screenlinks {

bool titleExists() {
    if (gScreenLinks.titleExists) return gScreenLinks.titleExists();
    return MainMenuScene::getInstance() != nullptr;
}

bool statusbarExists() {
    if (gScreenLinks.statusbarExists) return gScreenLinks.statusbarExists();
    // This asks StatusbarLink, whereas the requests below reach the bar through
    // Statusbar::getInstance().
    return StatusbarLink::current() != nullptr;
}

bool battleIsEndless() {
    if (gScreenLinks.battleIsEndless) return gScreenLinks.battleIsEndless();
    return GalaxyData::isEndlessMode(gGameDirector.getGalaxy());
}

void changeLanguage() {
    // The three are decided separately, so a closed title does not keep the others from redrawing.
    call(gScreenLinks.titleChangeLanguage, MainMenuScene::getInstance(), &MainMenuScene::changeLanguage);
    call(gScreenLinks.carouselChangeLanguage, MainButtonList::getInstance(), &MainButtonList::changeLanguage);
    call(gScreenLinks.statusbarChangeLanguage, Statusbar::getInstance(), &Statusbar::changeLanguage);
}

void censorNewAchievement() {
    call(gScreenLinks.carouselCensorNewAchievement, MainButtonList::getInstance(),
         &MainButtonList::censorNewAchievement);
    call(gScreenLinks.statusbarCensorNewAchievement, Statusbar::getInstance(), &Statusbar::censorNewAchievement);
}

void censorNewCollection() {
    call(gScreenLinks.carouselCensorNewCollection, MainButtonList::getInstance(),
         &MainButtonList::censorNewCollection);
    call(gScreenLinks.statusbarCensorNewCollection, Statusbar::getInstance(), &Statusbar::censorNewCollection);
}

} // namespace screenlinks
