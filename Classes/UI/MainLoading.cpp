/*
 * Shows a progress screen driven by a timer, does the real loading in a single tick, and then
 * replaces itself with the target scene. The timer starts once the entering transition has
 * finished; its callback runs load() at one fixed tick and showTarget() when the bar is full. The
 * type given to init steers both of them. The percentage follows elapsed time, not the amount
 * loaded. A battle that cannot start leaves through giveUpBattle instead, which stops the timer
 * and hands control to the game director.
 */
#include "UI/MainLoading.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Animation/AnimManager.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Layers/GameLayer.h"
#include "Map/GameMap.h"
#include "Model/DataLoader.h"
#include "Model/GalaxyManager.h"
#include "UI/LoadingBar.h"
#include "UI/MainMenuScene.h"
#include "UI/SpaceStationScene.h"
#include "UI/TitleLogo.h"
#include "Utils/ConvertEscape.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr float kLogoScale = 0.86f;
constexpr float kBarBelowLogo = 300;
constexpr int kFrontZ = 99;
constexpr int kLabelZ = 999;
constexpr float kTipY = 90;
constexpr float kTipMargin = 100;
constexpr float kTipHeight = 100;
constexpr float kToBattleSeconds = 0.4f;
constexpr float kToStationSeconds = 0.4f;
constexpr float kToTitleSeconds = 0.5f;

GalaxyData* findGalaxy(int number) { return gGalaxyManager ? gGalaxyManager->findGalaxyData(number) : nullptr; }

void fadeTo(eng::Scene* scene, float seconds) {
    if (eng::TransitionFade* fade = eng::TransitionFade::create(seconds, scene))
        eng::Director::instance().replaceScene(fade);
}

} // namespace

MainLoading::MainLoading() { eng::log("MainLoading Created!"); }

MainLoading::~MainLoading() { eng::log("MainLoading Released!"); }

MainLoading* MainLoading::scene(int type, int value) {
    auto* loading = new MainLoading();
    if (!loading->init(type, value)) {
        loading->release();
        return nullptr;
    }
    loading->autorelease();
    return loading;
}

bool MainLoading::init(int type, int value) {
    type_ = type;
    value_ = value;
    setTraceName(kTraceName);
    // The director builds this scene while the screen the player acted on still runs.
    fromTitle_ = MainMenuScene::getInstance() != nullptr;
    const eng::Size win = eng::Director::instance().winSize();

    addChild(eng::GradientLayer::create(eng::Color4B(15, 71, 94, 255), eng::Color4B(0, 0, 0, 255)), 0);

    TitleLogo logo = TitleLogo::create();
    logo.group->setScale(kLogoScale);
    addChild(logo.group, TitleLogo::kZOrder);

    eng::Sprite* bar = LoadingBar::create(cells_);
    bar->setPosition(win.width * 0.5f, logo.group->position().y - kBarBelowLogo);
    addChild(bar, kFrontZ);

    label_ = LoadingBar::createLabel();
    label_->setPosition(win.width * 0.5f, bar->position().y + LoadingBar::kLabelAboveBar);
    addChild(label_, kLabelZ);

    char key[32];
    // lrand48() is never negative, so the remainder plus one gives a key number from 1 to
    // kTipCount.
    std::snprintf(key, sizeof key, "loading_tip_%ld", lrand48() % kTipCount + 1);
    const char* text = gLanguage.getString(key);
    std::string shown;
    convertEscape(text, static_cast<unsigned>(std::char_traits<char>::length(text)), shown);
    const float size = gLanguage.getLanCode() == kLangEn ? 24 : 28;
    tip_ = eng::Label::create(shown, gLanguage.getString("font_name"), size,
                              eng::Size(win.width - kTipMargin, kTipHeight), eng::TextHAlign::Center,
                              eng::TextVAlign::Center);
    tip_->setPosition(win.width * 0.5f, kTipY);
    addChild(tip_);

    // Needs label_ and cells_ in place. At 1 % no cell has reached its threshold, so the screen
    // opens with an empty bar.
    setLoadingLabelPro(1);
    return true;
}

void MainLoading::setLoadingLabelPro(int percent) { LoadingBar::show(label_, cells_, percent); }

void MainLoading::onEnterTransitionFinished() {
    Scene::onEnterTransitionFinished();
    eng::log("MainLoading: loading type %d (from %d)", type_, value_);
    eng::TextureCache::instance().removeUnused();
    // The counters restart with each entry, so a scene that enters again runs its load again.
    elapsed_ = 0;
    percent_ = 0;
    ticks_ = 0;
    schedule(&MainLoading::loading, kTickSeconds);
    eng::AudioEngine::instance().stopMusic();
    // For the station the animations are dropped here, before load() runs; for the next stage
    // load() does it itself.
    if (type_ == kLoadSpaceStation && gAnimManager) gAnimManager->removeAllAnimations();
}

void MainLoading::onExit() {
    eng::log("MainLoading: left the stage");
    cells_.clear();
    Scene::onExit();
}

void MainLoading::loading(float dt) {
    elapsed_ += dt;
    // The bar takes two seconds: 0.5 s gives 25 %, 1 s gives 50 % and 2 s gives 100 %.
    percent_ = static_cast<int>(elapsed_ * 0.5f * 100);
    // The load blocks this call, so the ticks before it give the screen a chance to be drawn. A
    // false result means giveUpBattle has already stopped the timer and begun to leave, so nothing
    // more may happen here.
    if (ticks_ == kLoadTick && !load()) return;
    ++ticks_;
    if (percent_ < 100) {
        setLoadingLabelPro(percent_);
        return;
    }
    percent_ = 100;
    // Stopped before the target is built, because this scene can live on during the fade and
    // another tick would build the target a second time.
    unschedule(&MainLoading::loading);
    showTarget();
}

// False is returned only after giveUpBattle has been called. Types with nothing to load, such as
// restart and home, return true.
bool MainLoading::load() {
    if (!gDataLoader) {
        if (type_ != kLoadBattle && type_ != kLoadNextStage) return true;
        giveUpBattle("there is no data loader");
        return false;
    }
    const int number = gGameDirector.getGalaxy();
    const int stage = gGameDirector.getStage();
    switch (type_) {
    case kLoadSpaceStation:
        // A value other than 0 skips both reads and goes on with the data already in memory.
        if (value_ == 0) {
            gDataLoader->loadFighterList();
            gDataLoader->loadGalaxyMap();
        }
        return true;
    case kLoadBattle: {
        GalaxyData* galaxy = findGalaxy(number);
        // Where the assertion does not stop the program, a missing galaxy leaves the map null
        // outside the tutorial, and loadBattle then gives up.
        ENG_ASSERT(galaxy, "No Such GalaxyData!");
        // The tutorial has a map of its own, whatever galaxy and stage were chosen.
        GameMap* map = nullptr;
        if (gGameDirector.isTutorial()) map = gDataLoader->loadTutorialMap(0, 0);
        else if (galaxy) map = gDataLoader->loadMap(galaxy, stage);
        return loadBattle(map);
    }
    case kLoadNextStage: {
        if (gAnimManager) gAnimManager->removeAllAnimations();
        GalaxyData* galaxy = findGalaxy(number);
        // The galaxy may not be in memory yet. The loaded ones are then removed, the wanted one is
        // read, and it is looked up again through the manager.
        if (!galaxy) {
            if (gGalaxyManager) gGalaxyManager->removeAllGalaxy();
            gDataLoader->loadGalaxy(number);
            galaxy = findGalaxy(number);
        }
        ENG_ASSERT(galaxy, "");
        GameMap* map = galaxy ? gDataLoader->loadMap(galaxy, stage) : nullptr;
        ENG_ASSERT(map, "");
        return loadBattle(map);
    }
    default:
        return true;
    }
}

bool MainLoading::loadBattle(GameMap* map) {
    if (!map) {
        giveUpBattle("its map did not load");
        return false;
    }
    if (!gGame) {
        // The map still belongs to this method until startLoadGame is called, so this path has to
        // delete it.
        delete map;
        giveUpBattle("there is no battle world");
        return false;
    }
    // The world owns the map from here on, whatever it answers.
    if (!gGame->startLoadGame(map)) {
        giveUpBattle("the battle world could not load it");
        return false;
    }
    return true;
}

void MainLoading::giveUpBattle(const char* why) {
    eng::log("MainLoading: the battle of galaxy %d stage %d does not start: %s; back to the %s",
             gGameDirector.getGalaxy(), gGameDirector.getStage(), why, fromTitle_ ? "title" : "station");
    // When load() fails the timer is still running, and a further tick would carry on towards
    // showTarget() while the director is leaving.
    unschedule(&MainLoading::loading);
    gGameDirector.abandonGame(fromTitle_);
}

void MainLoading::showTarget() {
    switch (type_) {
    case kLoadSpaceStation:
        setLoadingLabelPro(100);
        if (SpaceStationScene* station = SpaceStationScene::scene()) fadeTo(station, kToStationSeconds);
        else eng::log("MainLoading: the station could not be built");
        break;
    case kLoadBattle:
    case kLoadRestart:
    case kLoadNextStage: {
        // Three types share this path. For a restart load() did nothing, so the world is started
        // with what it already holds.
        if (!gGame) {
            giveUpBattle("there is no battle world");
            return;
        }
        eng::Scene* battle = GameLayer::scene();
        GameLayer* layer = battle ? battle->getChildByTagAs<GameLayer>(GameLayer::kSceneTag) : nullptr;
        if (!layer) {
            giveUpBattle("the battle screen could not be built");
            return;
        }
        // The world gets its layer before it starts, and both steps come before the fade that
        // brings the battle on stage.
        gGame->setGameLayer(layer);
        gGame->startGame();
        setLoadingLabelPro(100);
        fadeTo(battle, kToBattleSeconds);
        break;
    }
    case kLoadHome:
        setLoadingLabelPro(100);
        if (eng::Scene* title = MainMenuScene::scene()) fadeTo(title, kToTitleSeconds);
        else eng::log("MainLoading: the title could not be built");
        break;
    default:
        break;
    }
}
