#include "UI/StationCalls.h"

#include "UI/PlainInfoLayer.h"
#include "UI/Statusbar.h"

// An entry that is set wins (tests put stand-ins there); otherwise the call goes to the
// open screen, and does nothing when that screen is not open.

StationCalls& stationCalls() {
    static StationCalls calls;
    return calls;
}

void StationCalls::touchBack() const {
    if (statusbarTouchBack) statusbarTouchBack();
    else if (Statusbar* bar = Statusbar::getInstance()) bar->touchBack();
}

void StationCalls::enabledAllMenu(bool enabled) const {
    if (statusbarEnabledAllMenu) statusbarEnabledAllMenu(enabled);
    else if (Statusbar* bar = Statusbar::getInstance()) bar->enabledAllMenu(enabled);
}

void StationCalls::replaceCaptainHead(int captainId) const {
    if (statusbarReplaceCaptainHead) statusbarReplaceCaptainHead(captainId);
    else if (Statusbar* bar = Statusbar::getInstance()) bar->replaceCaptainHead(captainId);
}

void StationCalls::setStatusbarBackKeyEnabled(bool enabled) const {
    if (statusbarSetBackKeyEnabled) statusbarSetBackKeyEnabled(enabled);
    else if (Statusbar* bar = Statusbar::getInstance()) bar->setBackKeyEnabled(enabled);
}

void StationCalls::censorUpgradeTipArrow() const {
    if (hangarCensorUpgradeTipArrow) hangarCensorUpgradeTipArrow();
    else if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) hangar->censorUpgradeTipArrow();
}
