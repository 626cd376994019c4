/*
 * Gives the status bar and the mini loading bar one place to create, find, remove and steer the
 * station's screens, so that they need no screen class of their own. The functions keep no state:
 * each call asks the screen's getInstance whether it is open. Calls to a closed screen do nothing
 * or return null or false, so callers need no check first.
 */
#include "UI/StationScreens.h"

#include "UI/CaptainInfo.h"
#include "UI/IAPLayer.h"
#include "UI/Achievement.h"
#include "UI/Collection.h"
#include "UI/Options.h"
#include "UI/PlainInfoLayer.h"
#include "engine/ui/MenuItem.h"
#include "UI/StationPanel.h"

namespace {

// The open panel of that number, or null.
eng::Node* openPanel(int panel) {
    switch (panel) {
    case kPanelPlainInfo: return PlainInfoLayer::getInstance();
    case kPanelCollection: return Collection::getInstance();
    case kPanelAchievement: return Achievement::getInstance();
    case kPanelOption: return Options::getInstance();
    // The galaxy map (2) and unknown numbers end here, so isPanelOpen(2) is false even while the
    // map shows, and removePanel(2) does nothing.
    default: return nullptr;
    }
}

} // namespace

eng::Node* StationScreens::createPanel(int panel) {
    // Keep these cases in step with openPanel: a panel that is created here but missing there
    // could be neither found nor removed by its number.
    switch (panel) {
    case kPanelPlainInfo: return PlainInfoLayer::initLayer();
    case kPanelCollection: return Collection::initLayer();
    case kPanelAchievement: return Achievement::initLayer();
    case kPanelOption: return Options::initLayer(false);
    default: return nullptr;
    }
}

bool StationScreens::isPanelOpen(int panel) { return openPanel(panel) != nullptr; }

void StationScreens::removePanel(int panel) {
    if (eng::Node* open = openPanel(panel)) open->removeFromParent();
}

void StationScreens::panelsHiddenWhileDown(std::vector<eng::Node*>& out) {
    // Entries that the caller already put in the vector stay; only panels that are open now are
    // added.
    for (int panel : {kPanelCollection, kPanelAchievement, kPanelOption})
        if (eng::Node* open = openPanel(panel)) out.push_back(open);
}

void StationScreens::setHangarGuideControlsEnabled(bool enabled) {
    if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) {
        hangar->setUpButtonEnable(enabled);
        hangar->setCollectionButtonEnable(enabled);
        hangar->setPlainMenuEnable(enabled);
    }
}

eng::Node* StationScreens::hangarCollectionButton() {
    PlainInfoLayer* hangar = PlainInfoLayer::getInstance();
    // Null has two causes here, a closed hangar or a hangar without that button, and the caller
    // can't tell them apart.
    return hangar ? hangar->getCollectionButton() : nullptr;
}

void StationScreens::showHangarTatterCollection() {
    if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) hangar->showTatterCollection();
}

bool StationScreens::captainScreenExists() { return CaptainInfo::getInstance() != nullptr; }

eng::Node* StationScreens::createCaptainScreen() { return CaptainInfo::initLayer(); }

void StationScreens::captainScreenMoveOut() {
    if (CaptainInfo* open = CaptainInfo::getInstance()) open->moveOutAnimation();
}

bool StationScreens::shopExists() { return IAPLayer::getInstance() != nullptr; }

eng::Node* StationScreens::createShop() { return IAPLayer::initLayer(); }

void StationScreens::shopShowPage(bool gemPage) {
    if (IAPLayer* open = IAPLayer::getInstance()) {
        if (gemPage) open->showGemUI();
        else open->showEnergyUI();
    }
}

void StationScreens::shopMoveOut() {
    if (IAPLayer* open = IAPLayer::getInstance()) open->moveOutAnimation();
}
