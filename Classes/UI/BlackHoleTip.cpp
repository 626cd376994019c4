/*
 * Shows what an endless galaxy costs, what it drops and the player's best time there, and starts
 * its battle. init reads the galaxy once to build the texts. A tap on start runs in a fixed order:
 * check the galaxy, pay the energy, lock the surrounding controls, then let energy icons fly to
 * the button. The last icon to be launched carries the callback that starts the game.
 */
#include "UI/BlackHoleTip.h"

#include <climits>
#include <cstdio>

#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FragmentManager.h"
#include "Model/GalaxyData.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/FlyingEnergy.h"
#include "UI/GalaxyMap.h"
#include "UI/LangText.h"
#include "UI/MainButtonList.h"
#include "UI/NormalTip.h"
#include "UI/Statusbar.h"
#include "UI/UtilEx.h"
#include "Utils/RandomGenerator.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

BlackHoleTip* gInstance = nullptr;

const eng::Size kBox(330, 265);
constexpr float kCaptionStep = 43;
constexpr float kSecondDropLower = 26;
const eng::Color3B kCaptionColor(0, 205, 255);
const eng::Color3B kStrokeColor(10, 30, 30);

// The label is anchored at its top left corner, so the given point is where its 200 by 40 area
// begins, not its centre.
eng::Label* boxLabel(const std::string& text, float size, eng::Vec2 at, eng::Color3B color, float stroke) {
    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), size, eng::Size(200, 40),
                                           eng::TextHAlign::Left, eng::TextVAlign::Center);
    label->setAnchorPoint(eng::Vec2(0, 1));
    label->setPosition(at);
    label->setColor(color);
    UtilEx::createStroke(label, stroke, kStrokeColor);
    return label;
}

// Both the mode and the settings pointer are checked, because callers go on to dereference
// endless. A null galaxy counts as having none.
bool hasEndless(const GalaxyData* galaxy) { return galaxy && galaxy->isEndless() && galaxy->endless; }

} // namespace

BlackHoleTip* BlackHoleTip::initLayer(GalaxyData* galaxy) {
    auto* tip = new BlackHoleTip();
    if (!tip->init(galaxy)) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    gInstance = tip;
    return tip;
}

BlackHoleTip* BlackHoleTip::getInstance() { return gInstance; }

BlackHoleTip::~BlackHoleTip() {
    if (gInstance == this) gInstance = nullptr;
}

void BlackHoleTip::onExit() {
    if (gInstance == this) gInstance = nullptr;
    Layer::onExit();
}

void BlackHoleTip::setGalaxy(GalaxyData* galaxy) {
    // A wrong mode is logged but still stored; startBattleInBlackHole checks again before it reads
    // the cost.
    if (galaxy && !galaxy->isEndless()) eng::log("Invalid Galaxy Mode");
    galaxy_ = galaxy;
}

bool BlackHoleTip::init(GalaxyData* galaxy) {
    // Without an endless galaxy there is nothing to show and nothing to start.
    if (!hasEndless(galaxy)) {
        eng::log("Invalid Galaxy");
        return false;
    }
    galaxy_ = galaxy;
    const int lang = gLanguage.getLanCode() == kLangZh ? 1 : 0;

    box_ = eng::Scale9Sprite::create("img/window_box.png");
    box_->setAnchorPoint(eng::Vec2(0.5f, 0));
    box_->setPreferredSize(kBox);
    box_->setPosition(0, 0);
    addChild(box_, kBoxZ);

    eng::MenuItemSprite* close =
        CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(kBox.width + 15, kBox.height + 9), this,
                                    &BlackHoleTip::closeLayer);
    close->setAnchorPoint(eng::Vec2(1, 1));
    start_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", eng::Size(255, 62),
                                           eng::Vec2(kBox.width / 2, 50), this, &BlackHoleTip::startBattleInBlackHole,
                                           gLanguage.getString("init_black_hole"), eng::Color3B(20, 20, 20), 28);
    menu_ = eng::Menu::create({close, start_});
    menu_->setPosition(0, 0);
    box_->addChild(menu_);

    arrow_ = eng::Sprite::create("img/arrow_blue.png");
    arrow_->setFlipY(true);
    arrow_->setAnchorPoint(eng::Vec2(0.5f, 1));
    arrow_->setPosition(0, -5);
    addChild(arrow_, kBoxZ);

    const EndlessConfig& endless = *galaxy->endless;
    // A second drop needs a line of its own, so everything under the drop lines moves down by 26.
    // With none or one there is no shift.
    const float m = endless.getDropCount() > 1 ? kSecondDropLower : 0;
    auto caption = [this](const char* text, float y) {
        eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), 28,
                                               eng::Size(120, 40), eng::TextHAlign::Left, eng::TextVAlign::Center);
        label->setAnchorPoint(eng::Vec2(0, 1));
        label->setPosition(45, y);
        label->setColor(kCaptionColor);
        box_->addChild(label);
        UtilEx::createStroke(label, 2.5f, kStrokeColor);
        return label;
    };
    eng::Label* expend = caption(gLanguage.getString("expend"), kBox.height - 30);
    // Each caption hangs from the one above: in the 265 high box they start at 235 and 192, and
    // the score at 149, or 123 with two drops.
    eng::Label* drop = caption(gLanguage.getString("drop"), expend->position().y - kCaptionStep);
    caption(gLanguage.getString("score"), drop->position().y - kCaptionStep - m);

    eng::Sprite* energy = CreaterEx::createEnergyIcon(box_, expend->position() + eng::Vec2(115, -15), false, false);
    CreaterEx::createAtlasText(box_, std::to_string(endless.cost).c_str(), eng::Vec2(0, 0.5f),
                               energy->position() + eng::Vec2(25, 0), 0.74f, 255, eng::Color3B(0, 255, 255), true);

    // Chinese text is set at 28. Other languages use 22 and sit 2 lower beside the captions, which
    // keep size 28.
    const float s = lang == 0 ? 22 : 28;
    const float o = lang == 0 ? 2 : 0;
    const float x = energy->position().x - 14;
    float below = drop->position().y;
    // There is room for two drops, so a third or later one is not listed.
    for (int i = 0; i < endless.getDropCount() && i < 2; ++i) {
        const int id = endless.drops[static_cast<size_t>(i)].tatterId;
        const float y = i == 0 ? drop->position().y - o : drop->position().y - kSecondDropLower - 3;
        box_->addChild(boxLabel(FragmentManager::getFragName(id), s, eng::Vec2(x, y), UtilEx::getFragColor(id), 2.4f),
                       kTextZ);
        // Only the first line is recorded, since m already allows for the second. With no drops,
        // below keeps the caption's own height.
        if (i == 0) below = y;
    }
    int best = gData.getEndlessTime(galaxy->number);
    // These three values are not shown as times; the score line reads 0 instead.
    if (best == -1 || best == -2 || best == INT_MAX) best = 0;
    char text[96];
    std::snprintf(text, sizeof text, "%d %s", best, gLanguage.getString("second"));
    // With two drops in a language other than Chinese, below is 190 and the shift 43 + 26 + 2,
    // giving 119 beside a caption at 123.
    box_->addChild(boxLabel(text, s, eng::Vec2(x, below - (kCaptionStep + m + o)), eng::Color3B(235, 235, 235), 2.4f),
                   kTextZ);
    return true;
}

void BlackHoleTip::setBoxPosition(eng::Vec2 offset) {
    // The offset is added to the current place, so repeated calls add up: (10, 0) twice moves the
    // box by 20. The arrow is not a child of the box and stays put.
    if (box_) box_->setPosition(box_->position() + offset);
}

void BlackHoleTip::closeLayer(eng::MenuItem*) {
    playButtonSound(kButtonCloseSound);
    removeFromParent();
}

void BlackHoleTip::notEnoughEnergyTipCallBack() {
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->showBuyEnergyUI();
}

void BlackHoleTip::startBattleInBlackHole(eng::MenuItem*) {
    if (!hasEndless(galaxy_)) {
        ENG_ASSERT(false, "No endless galaxy to start");
        return;
    }
    const int cost = galaxy_->endless->cost;
    if (cost > 0) {
        // Payment comes before anything is locked, so both failure paths below can simply return
        // and leave the controls usable.
        const int paid = gDataManager.spendEnergy(cost, true);
        if (paid == DataManager::kTooFew) {
            // The tip goes into the running scene rather than into this layer, and its confirm
            // callback opens the energy purchase through the status bar.
            NormalTip* tip = NormalTip::initLayer(langText("not_enough_energy_tip").c_str(), false, this,
                                                  &BlackHoleTip::notEnoughEnergyTipCallBack,
                                                  &BlackHoleTip::notEnoughEnergyTipCancel);
            eng::Scene* scene = eng::Director::instance().runningScene();
            if (tip && scene) scene->addChild(tip, kTipZ);
            return;
        }
        if (paid != DataManager::kDone) {
            eng::log("BlackHoleTip: the energy could not be paid");
            return;
        }
    }
    if (GalaxyMap* map = GalaxyMap::getInstance()) {
        map->setEnabled(false);
        map->stopUpdate();
    }
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->enabledAllMenu(false);
    if (MainButtonList* list = MainButtonList::getInstance()) list->setListEnabled(false);
    // The menu holds the close button as well as start, so during the flight the player can
    // neither pay a second time nor close the tip that the last icon calls back.
    menu_->setEnabled(false);
    playButtonSound();

    // Without a cost the loop below would launch no icon, and with it no callback, so the battle
    // is started directly.
    if (cost <= 0) {
        startBattleAnimationCall();
        return;
    }
    const eng::Vec2 from = FlyingEnergy::statusbarIconPosition();
    const eng::Vec2 to = FlyingEnergy::worldPositionOf(start_) + eng::Vec2(0, 2);
    for (int i = 0; i < cost; ++i) {
        const float rx = static_cast<float>(uniformRandom()), ry = static_cast<float>(uniformRandom());
        // Each icon first drifts to a random point near the status bar icon: up to 40 to either
        // side, and between 10 above and 30 below.
        const eng::Vec2 scatter = from + eng::Vec2(80 * rx - 40, -(40 * ry - 10));
        // Each spread takes 0.3 s longer than the one before, so a cost of 3 gives 0.1, 0.4 and
        // 0.7 s. The icons leave one after another, and the callback belongs to the one with the
        // longest spread.
        eng::FiniteAction* spread = eng::EaseSineOut::create(eng::MoveTo::create(0.1f + 0.3f * i, scatter));
        const bool last = i == cost - 1;
        FlyingEnergy::launch(from, spread, to,
                             last ? eng::Callback<>(this, &BlackHoleTip::startBattleAnimationCall) : eng::Callback<>());
    }
}

void BlackHoleTip::startBattleAnimationCall() {
    // The energy has already been paid by the time this runs. The galaxy is read again here, so a
    // change made through setGalaxy during the flight decides which number is started.
    if (galaxy_) gGameDirector.startGame(galaxy_->number, -1);
}
