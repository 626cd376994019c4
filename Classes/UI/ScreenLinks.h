#pragma once
// What the station pages and the options ask of screens that live elsewhere: the title
// screen, the station's carousel and its status bar. Each call reaches the open screen
// (nothing, or false, when it is not open); an entry that is set takes its place, so
// tests can watch the calls. Main thread only.

#include <functional>

struct ScreenLinks {
    std::function<bool()> titleExists;                // empty: the title's live instance counts
    std::function<bool()> statusbarExists;            // empty: a registered StatusbarLink counts
    std::function<bool()> battleIsEndless;            // empty: the galaxy the director chose is endless
    // Redraw their texts and pictures in the language just loaded.
    std::function<void()> titleChangeLanguage;        // MainMenuScene::changeLanguage
    std::function<void()> carouselChangeLanguage;     // MainButtonList::changeLanguage
    std::function<void()> statusbarChangeLanguage;    // Statusbar::changeLanguage
    // Re-check the "new" badges of the carousel and the banners of the status bar.
    std::function<void()> carouselCensorNewAchievement;
    std::function<void()> statusbarCensorNewAchievement;
    std::function<void()> carouselCensorNewCollection;
    std::function<void()> statusbarCensorNewCollection;
};

extern ScreenLinks gScreenLinks;

namespace screenlinks {
bool titleExists();
bool statusbarExists();
bool battleIsEndless();
// The title, the carousel and the status bar, each while it exists.
void changeLanguage();
// The carousel's and the status bar's badges, each while it exists.
void censorNewAchievement();
void censorNewCollection();
} // namespace screenlinks
