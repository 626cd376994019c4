#include "UI/StationScreens.h"

#include "UI/CaptainInfo.h"
#include "UI/IAPLayer.h"
#include "UI/PlaceholderPanel.h"
#include "UI/PlainInfoLayer.h"
#include "engine/ui/MenuItem.h"
#include "UI/StationPanel.h"

// Screens still to come are placeholders; when the real one exists, its line changes to
// call it (Collection, Achievement, Options).

namespace {

const char* panelName(int panel) {
    switch (panel) {
    case kPanelCollection: return "Collection";
    case kPanelAchievement: return "Achievements";
    case kPanelOption: return "Options";
    default: return nullptr;
    }
}

} // namespace

eng::Node* StationScreens::createPanel(int panel) {
    if (panel == kPanelPlainInfo) return PlainInfoLayer::initLayer();
    const char* name = panelName(panel);
    return name ? PlaceholderPanel::create(panel, name) : nullptr;
}

bool StationScreens::isPanelOpen(int panel) {
    if (panel == kPanelPlainInfo) return PlainInfoLayer::getInstance() != nullptr;
    return panelName(panel) && PlaceholderPanel::getInstance(panel) != nullptr;
}

void StationScreens::removePanel(int panel) {
    if (panel == kPanelPlainInfo) {
        if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) hangar->removeFromParent();
        return;
    }
    if (!panelName(panel)) return;
    if (PlaceholderPanel* open = PlaceholderPanel::getInstance(panel)) open->removeFromParent();
}

void StationScreens::panelsHiddenWhileDown(std::vector<eng::Node*>& out) {
    for (int panel : {kPanelCollection, kPanelAchievement, kPanelOption})
        if (PlaceholderPanel* open = PlaceholderPanel::getInstance(panel)) out.push_back(open);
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
