/*
 * Swaps the station's content panel behind a short progress bar. init() shuts the carousel,
 * removes the open panels and shows a first percentage; startLoad() fetches the galaxy map data
 * where it is needed; loadCompleted() builds the requested panel, hands it to the status bar and
 * removes the layer. Both outcomes of the last step turn the carousel back on, since init() turned
 * it off.
 */
#include "UI/MiniLoading.h"

#include "Model/CommonSave.h"
#include "Model/DataLoader.h"
#include "Model/GalaxyManager.h"
#include "UI/GalaxyMap.h"
#include "UI/LoadingBar.h"
#include "UI/MainButtonList.h"
#include "UI/StationPanel.h"
#include "UI/StationScreens.h"
#include "UI/Statusbar.h"
#include "Utils/RandomGenerator.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

MiniLoading* gInstance = nullptr;

const eng::Vec2 kBarAt(312, -322);
constexpr int kLabelZ = 99;

void setCarouselEnabled(bool enabled) {
    if (MainButtonList* list = MainButtonList::getInstance()) list->setListEnabled(enabled);
}

} // namespace

// The live instance is replaced only after init() has succeeded; on failure the new object is
// released and the previous pointer stays.
MiniLoading* MiniLoading::initLayer(int panel) {
    auto* loading = new MiniLoading();
    if (!loading->init(panel)) {
        loading->release();
        return nullptr;
    }
    loading->autorelease();
    gInstance = loading;
    return loading;
}

MiniLoading* MiniLoading::getInstance() { return gInstance; }

bool MiniLoading::isSameUI(int panel) {
    if (panel == kPanelMap) return GalaxyMap::getInstance() != nullptr;
    return StationScreens::isPanelOpen(panel);
}

void MiniLoading::setOtherLayerButtonEnableWhenTutorial(int step, bool enabled) {
    switch (step) {
    case 12:
    case 13:
    case 14:
    case 16:
        if (StationScreens::isPanelOpen(kPanelPlainInfo)) StationScreens::setHangarGuideControlsEnabled(enabled);
        break;
    case 15:
        if (GalaxyMap* map = GalaxyMap::getInstance()) map->setEnabled(enabled);
        break;
    default:
        break;
    }
}

eng::Node* MiniLoading::getPlainInfoLayerCollectionButton() { return StationScreens::hangarCollectionButton(); }

void MiniLoading::showPlainInfoLayerTatterCollection() { StationScreens::showHangarTatterCollection(); }

bool MiniLoading::init(int panel) {
    panel_ = panel;
    setCarouselEnabled(false);
    if (GalaxyMap* map = GalaxyMap::getInstance()) map->removeFromParent();
    for (int p : {kPanelPlainInfo, kPanelCollection, kPanelAchievement, kPanelOption}) StationScreens::removePanel(p);

    eng::Sprite* bar = LoadingBar::create(cells_);
    bar->setPosition(kBarAt);
    addChild(bar, 0);
    label_ = LoadingBar::createLabel();
    label_->setPosition(kBarAt.x, kBarAt.y + LoadingBar::kLabelAboveBar);
    addChild(label_, kLabelZ);

    // The figures are random, not measured: a random value of 0.5 shows 60 here and, cut from
    // 89.5, 89 in startLoad().
    setLoadingLabelPro(static_cast<int>(50 + 20 * uniformRandom()));
    scheduleOnce(&MiniLoading::startLoad, kStepSeconds);
    return true;
}

void MiniLoading::setLoadingLabelPro(int percent) { LoadingBar::show(label_, cells_, percent); }

void MiniLoading::startLoad(float) {
    // The map loads its data on each opening, the collection only while there is no galaxy manager
    // yet.
    if (panel_ == kPanelMap || (panel_ == kPanelCollection && !gGalaxyManager)) {
        if (gDataLoader) gDataLoader->loadGalaxyMap();
    }
    setLoadingLabelPro(static_cast<int>(80 + 19 * uniformRandom()));
    scheduleOnce(&MiniLoading::loadCompleted, kStepSeconds);
}

void MiniLoading::loadCompleted(float) {
    eng::log("MiniLoad Completed! on %d", panel_);
    eng::Node* panel = panel_ == kPanelMap ? static_cast<eng::Node*>(GalaxyMap::initLayer())
                                           : StationScreens::createPanel(panel_);
    Statusbar* statusbar = Statusbar::getInstance();
    // This reference keeps the object alive to the end of the method, even if showUI() or
    // removeFromParent() drops the last other one.
    eng::Retained<MiniLoading> keep(this);
    if (panel && statusbar) {
        statusbar->showUI(panel);
        setCarouselEnabled(true);
        if (gCommonSave.getInt(kSettingTutorial2) == 0) statusbar->beginStationGuide();
        statusbar->showTatterTutorial();
    } else {
        // No panel of that number: the station must not stay with a dead carousel.
        if (!panel) eng::log("MiniLoading: no panel %d", panel_);
        setCarouselEnabled(true);
    }
    removeFromParent();
}

// A newer loading layer may already have taken the pointer; the comparison keeps an older one from
// clearing it on its way out.
void MiniLoading::forget() {
    if (gInstance == this) gInstance = nullptr;
}

void MiniLoading::onExit() {
    forget();
    cells_.clear();
    Layer::onExit();
}

MiniLoading::~MiniLoading() { forget(); }
