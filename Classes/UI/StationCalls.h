#pragma once
// What the captain screen and the shop ask of the station screens around them: the
// status bar (its back button, its menu, its captain head, its own back key) and the
// hangar (its can-upgrade arrows). Each call goes to the open screen (nothing when it is
// not open); an entry that is set takes its place, so tests can watch the calls.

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
