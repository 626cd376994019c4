#pragma once
// What the captain screen and the shop ask of the station screens around them: the
// status bar (its back button, its menu, its captain head, its own back key) and the
// hangar (its can-upgrade arrows). Those screens fill in their entries while they are on
// stage and empty them when they leave; an empty entry does nothing, as when that screen
// is not open.

#include <functional>

struct StationCalls {
    std::function<void()> statusbarTouchBack;   // the back button: slides the stand up
    std::function<void(bool)> statusbarEnabledAllMenu;
    std::function<void(int)> statusbarReplaceCaptainHead;   // by captain id
    std::function<void(bool)> statusbarSetBackKeyEnabled;
    std::function<void()> hangarCensorUpgradeTipArrow;

    void touchBack() const;
    void enabledAllMenu(bool enabled) const;
    void replaceCaptainHead(int captainId) const;
    void setStatusbarBackKeyEnabled(bool enabled) const;
    void censorUpgradeTipArrow() const;
};

StationCalls& stationCalls();
