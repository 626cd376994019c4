#include "UI/StationCalls.h"

StationCalls& stationCalls() {
    static StationCalls calls;
    return calls;
}

void StationCalls::touchBack() const {
    if (statusbarTouchBack) statusbarTouchBack();
}

void StationCalls::enabledAllMenu(bool enabled) const {
    if (statusbarEnabledAllMenu) statusbarEnabledAllMenu(enabled);
}

void StationCalls::replaceCaptainHead(int captainId) const {
    if (statusbarReplaceCaptainHead) statusbarReplaceCaptainHead(captainId);
}

void StationCalls::setStatusbarBackKeyEnabled(bool enabled) const {
    if (statusbarSetBackKeyEnabled) statusbarSetBackKeyEnabled(enabled);
}

void StationCalls::censorUpgradeTipArrow() const {
    if (hangarCensorUpgradeTipArrow) hangarCensorUpgradeTipArrow();
}
