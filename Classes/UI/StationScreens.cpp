#include "UI/StationScreens.h"

#include "UI/PlaceholderPanel.h"
#include "UI/PlainInfoLayer.h"
#include "engine/ui/MenuItem.h"
#include "UI/StationPanel.h"

// Screens still to come are placeholders; when the real one exists, its line changes to
// call it (Collection, Achievement, Options, CaptainInfo, IAPLayer).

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

bool StationScreens::captainScreenExists() {
    return PlaceholderPanel::getInstance(PlaceholderPanel::kCaptainScreenSlot) != nullptr;
}

eng::Node* StationScreens::createCaptainScreen() {
    return PlaceholderPanel::create(PlaceholderPanel::kCaptainScreenSlot, "Captain screen");
}

void StationScreens::captainScreenMoveOut() {
    if (PlaceholderPanel* open = PlaceholderPanel::getInstance(PlaceholderPanel::kCaptainScreenSlot))
        open->moveOutAnimation();
}

bool StationScreens::shopExists() { return PlaceholderPanel::getInstance(PlaceholderPanel::kShopSlot) != nullptr; }

eng::Node* StationScreens::createShop(bool gemPage) {
    return PlaceholderPanel::create(PlaceholderPanel::kShopSlot, gemPage ? "Shop (gems)" : "Shop (energy)");
}

void StationScreens::shopShowPage(bool) {}

void StationScreens::shopMoveOut() {
    if (PlaceholderPanel* open = PlaceholderPanel::getInstance(PlaceholderPanel::kShopSlot)) open->moveOutAnimation();
}
