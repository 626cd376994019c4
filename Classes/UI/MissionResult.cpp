/*
 * Builds the end-of-battle window from gGameJudge and the current map, and acts on its buttons.
 * init works in one pass: it settles the outcome and the fighter unlocks first, because
 * firstClear_ and newFighter_ decide the height and the buttons, then lays out statistics,
 * conditions and total, pays, and ends with buildButtons. As building has these effects, init must
 * run once per battle. A press arrives in onButtonPressed, which asks for the energy cost again; a
 * free action goes straight to the director, while a priced one passes through payAndFly, which
 * spends first and continues when the icon lands.
 */
#include "UI/MissionResult.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Map/GameMap.h"
#include "Map/LevelBonus.h"
#include "Map/LevelBonusGroup.h"
#include "Map/MapCondition.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FighterManager.h"
#include "Model/FragmentManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/LangText.h"
#include "UI/NormalTip.h"
#include "UI/TouchesSwallower.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Both shade layers are created with alpha 150, but the first is then set to 0 and fades to 120,
// so 120 is the level it settles at.
constexpr uint8_t kShade = 150, kShadeShown = 120;
constexpr float kShadeFadeSeconds = 0.2f;
constexpr float kWindowWidth = 550;
// The first-clear window is 55 taller than an ordinary win, the same as kFirstPassBelowTotal. Rows
// are measured from the top, so the last one starts at the same height above the bottom in both:
// 790 - 80 - 330 - 55 = 325 and 735 - 80 - 330 = 325. The buttons are placed from the bottom, so
// changing one of these numbers alone alters the gap above them.
constexpr float kFirstClearHeight = 790, kWonHeight = 735, kLostHeight = 650;
constexpr float kTitleSize = 32, kOutlineWidth = 2.4f;
constexpr int kTitleZ = 9, kFireworksZ = 999, kTextZ = 9, kSwallowerZ = 999, kAlertZ = 999;
const eng::Color3B kGold(255, 230, 0);
const eng::Color3B kWonOutline(50, 80, 100), kEndlessOutline(85, 40, 35);
const eng::Color3B kLostTitle(210, 210, 210), kLostOutline(60, 60, 60);
const eng::Vec2 kFirstStatAt(65, -80);   // from the window's top
// A step of 50 leaves 8 between the award rows, which are 42 high.
constexpr float kRowStep = 50;
const eng::Vec2 kDigitsBeside(142, -6);
const eng::Color3B kStatDigits(0, 220, 255);
const eng::Size kAwardRow(170, 42);
constexpr float kAwardRight = 250, kAwardRaise = 3;
const eng::Color3B kYellow(255, 255, 0), kGreen(155, 255, 0), kRed(255, 0, 0), kCyan(0, 255, 255);
const eng::Color3B kCostOutline(10, 10, 10);
constexpr float kPanelBelowTop = 240, kFinitePanelHeight = 155, kEndlessPanelHeight = 120;
const eng::Color3B kPanelColor(120, 120, 120);
constexpr uint8_t kPanelOpacity = 180;
constexpr float kTotalBelowStats = 330, kFirstPassBelowTotal = 55;
const eng::Size kTextBox(200, 40), kCountBox(50, 40);
// A condition text keeps to one line of its medal row (rows are 45 apart): the longest,
// in either language, needs more than the statistics' box.
const eng::Size kConditionBox(280, 40);
const eng::Vec2 kConditionGemBeside(302, -16), kConditionValueBeside(324, -6);
const eng::Size kButton(395, 62);
constexpr float kButtonsY = 220, kCaptionSize = 28;
const eng::Color3B kCaption(50, 50, 50), kRestartCaption(140, 30, 0);
constexpr float kCostX = 315, kCostBeside = 46;

const char* fontName() { return gLanguage.getString("font_name"); }
// Other sizes derive from this one: an English fragment name uses B - 7, so 24 becomes 17.
float baseSize() { return gLanguage.getLanCode() == kLangEn ? 24 : 28; }

// A left-aligned, vertically centred label in a box, top-left at the point.
eng::Label* boxLabel(eng::Node* parent, const std::string& text, float size, eng::Size box, eng::Vec2 at,
                     eng::Color3B color = eng::Color3B(255, 255, 255), int z = 0) {
    // Callers place neighbours by adding offsets to the returned label's position(), which is the
    // top-left corner of the box, not the middle of the text. Where a caller changes the anchor to
    // (0, 0.5) afterwards, as the energy amounts do, the same point becomes the middle of the left
    // edge.
    eng::Label* label =
        eng::Label::create(text, fontName(), size, box, eng::TextHAlign::Left, eng::TextVAlign::Center);
    label->setAnchorPoint(eng::Vec2(0, 1));
    label->setPosition(at);
    label->setColor(color);
    parent->addChild(label, z);
    return label;
}

std::string number(int n) { return std::to_string(n); }

// A row of a gem icon and an amount.
void awardRow(eng::Node* parent, eng::Vec2 at, int amount) {
    eng::Scale9Sprite* row = eng::Scale9Sprite::create("img/black_gray_stroke.png");
    row->setPreferredSize(kAwardRow);
    row->setAnchorPoint(eng::Vec2(0, 1));
    row->setPosition(at);
    parent->addChild(row);
    // The gem sits at (20, 21) inside the 170 by 42 row. The amount starts 22 further right and is
    // anchored by its left middle, so longer numbers grow to the right, away from the gem.
    eng::Sprite* gem = CreaterEx::createGemIcon(row, eng::Vec2(20, kAwardRow.height / 2), true, true);
    gem->setScale(0.9f);
    CreaterEx::createAtlasText(row, number(amount).c_str(), eng::Vec2(0, 0.5f), gem->position() + eng::Vec2(22, 0),
                               0.75f, 255, kYellow, true);
}

// The judge's payment of a level bonus by its place in the map's list.
int bonusPayment(int index) {
    // The judge keeps one field per bonus, so the map's index is matched to a field by hand. An
    // index above 2 gives 0, which init shows as an unearned medal; a fourth bonus would need a
    // field and a case of its own.
    if (!gGameJudge) return 0;
    switch (index) {
    case 0: return gGameJudge->bonus1;
    case 1: return gGameJudge->bonus2;
    case 2: return gGameJudge->bonus3;
    default: return 0;
    }
}

// Rows read top to bottom: the base, the kills or losses, the time.
float medalRowY(int index) {
    // The plain formula 125 - 45 * index would put index 1 at 80 and index 2 at 35; the cases swap
    // those two. Only the height is swapped: the index must still name the same bonus in
    // getBonusAt and bonusPayment.
    switch (index) {
    case 0: return 125;
    case 1: return 35;
    case 2: return 80;
    default: return 125 - 45.0f * index;
    }
}

} // namespace

MissionResult* MissionResult::initLayer() {
    auto* window = new MissionResult();
    // The reference from new is released on failure and handed to autorelease on success, so the
    // caller has to add the window to a parent to keep it. init fails only at its opening check,
    // so a null result means that nothing was paid or unlocked.
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool MissionResult::init() {
    // A null gGame leaves map null and ends the build here, which is why gGame can be dereferenced
    // without a check further down and in buildButtons.
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    if (!map || !gGameJudge) {
        eng::log("MissionResult: no battle to show");
        return false;
    }
    const GameJudge& judge = *gGameJudge;
    const GalaxyData* galaxy = gGame->getGalaxy();
    const bool endless = map->isEndless();
    const bool won = judge.won;
    // Kept for later as well: the unlock check, the last-stage test and the next-stage request
    // must all speak of the same battle.
    galaxy_ = map->galaxy;
    stage_ = map->stage;
    const eng::Size win = eng::Director::instance().winSize();
    const float B = baseSize();

    // The shade takes the taps that would reach the battle.
    eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade));
    eng::MenuItemSprite* backdrop =
        eng::MenuItemSprite::create(shade, eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade)));
    backdrop->setAnchorPoint(eng::Vec2(0, 0));
    backdrop->setPosition(0, 0);
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kShadeFadeSeconds, kShadeShown));
    eng::Menu* shadeMenu = eng::Menu::create({backdrop});
    shadeMenu->setPosition(0, 0);
    // The negative z draws the shade behind the window, which is added at the default depth.
    addChild(shadeMenu, -10);

    // The outcome.
    float height = kLostHeight;
    std::string title;
    eng::Color3B titleColor = kGold, outline = kWonOutline;
    const char* overlay = nullptr;
    bool fireworks = true;
    std::vector<int> unlocked;
    // The order matters: an endless map takes its own branch only when judge.won is false, and a
    // finite loss is what remains. The defaults above suit a win, so the other branches replace
    // just what differs; the endless one keeps the gold title and the fireworks, the loss drops
    // both.
    if (won) {
        // Stays false without a win. The taller window and the "+1" row both depend on it, so it
        // has to be set before the height is chosen.
        firstClear_ = judge.replay == 0;
        int room = 6;
        gData.checkFighterUnlock(galaxy_, stage_, unlocked, room);
        for (int id : unlocked) {
            // A fighter that unlockFighter refuses is skipped without an event, so newFighter_ is
            // the first one really unlocked: with 7 and 9 in the list and 7 refused, it becomes 9.
            // The event carries a pointer to the loop variable, so a listener that needs the id
            // afterwards must copy it.
            if (!gData.unlockFighter(id, 1)) continue;
            if (!newFighter_) newFighter_ = id;
            gEventDispatcher.dispatchEvent(kEventFighterUnlock, &id);
        }
        playButtonSound("Sounds/sound_win.mp3");
        title = gLanguage.getString("battle_win");
        height = firstClear_ ? kFirstClearHeight : kWonHeight;
    } else if (endless) {
        overlay = "img/result_title_background_red.png";
        // Without galaxy data the title is left empty, and the window is still built.
        title = galaxy ? gLanguage.getString(galaxy->name.c_str()) : "";
        outline = kEndlessOutline;
    } else {
        overlay = "img/result_title_background_gray.png";
        title = gLanguage.getString("battle_lost");
        titleColor = kLostTitle;
        outline = kLostOutline;
        fireworks = false;
    }

    window_ = eng::Scale9Sprite::create("img/window_box.png");
    window_->setPreferredSize(eng::Size(kWindowWidth, height));
    window_->setPosition(win.width / 2, win.height / 2);
    addChild(window_);
    eng::Sprite* titleBack = eng::Sprite::create("img/result_title_background.png");
    titleBack->setAnchorPoint(eng::Vec2(0.5f, 1));
    titleBack->setPosition(kWindowWidth / 2, height + 5);
    window_->addChild(titleBack);
    // The title art hangs from 5 above the window's top edge, so its centre lies half its own
    // height below that. The tint, the text and the sparks are children of the window, not of the
    // art, and need this centre in window coordinates.
    const eng::Vec2 titleCentre(kWindowWidth / 2, height + 5 - titleBack->contentSize().height / 2);
    if (overlay) {
        eng::Sprite* tint = eng::Sprite::create(overlay);
        tint->setPosition(titleCentre + eng::Vec2(0, 1));
        window_->addChild(tint);
    }
    eng::Label* titleLabel = eng::Label::create(title, fontName(), kTitleSize);
    titleLabel->setColor(titleColor);
    titleLabel->setPosition(titleCentre + eng::Vec2(0, 1));
    window_->addChild(titleLabel, kTitleZ);
    UtilEx::createStroke(titleLabel, kOutlineWidth, outline);
    if (fireworks) {
        // The effect is optional: if it cannot be created, the window goes on without it.
        if (eng::ParticleSystem* sparks = eng::ParticleSystem::create("effects/pa_firework.plist")) {
            sparks->setPosition(titleCentre);
            sparks->setScale(1.4f);
            sparks->setPositionType(eng::ParticlePositionType::Grouped);
            sparks->setAutoRemoveOnFinish(true);
            window_->addChild(sparks, kFireworksZ);
        }
    }

    // The statistics and what each earned.
    const eng::Vec2 statAt(kFirstStatAt.x, height + kFirstStatAt.y);
    const float digitScale = gLanguage.getLanCode() == kLangEn ? 0.72f : 0.75f;
    char clock[32];
    // Minutes do not roll over into hours: 125 seconds reads 02:05 and 3725 reads 62:05.
    std::snprintf(clock, sizeof clock, "%02d:%02d", judge.battleTime / 60, judge.battleTime % 60);
    const struct {
        const char* key;
        std::string digits;
        int award;
    } stats[] = {
        {endless ? "keeping_time" : "battle_used_time", clock, judge.timeAward},
        {"battle_kill_count", number(static_cast<int>(judge.kills)), judge.killAward},
        {"battle_loss_fighter", number(static_cast<int>(judge.losses)), judge.lossAward},
    };
    // Rows hang from the window's top. In a lost battle's window, 650 high, the labels start at
    // 570, 520 and 470, and each award row 3 higher than its label.
    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 at = statAt - eng::Vec2(0, kRowStep * i);
        eng::Label* label = boxLabel(window_, gLanguage.getString(stats[i].key), B, kTextBox, at);
        CreaterEx::createAtlasText(window_, stats[i].digits.c_str(), eng::Vec2(0, 1), label->position() + kDigitsBeside,
                                   digitScale, 255, kStatDigits, true);
        awardRow(window_, eng::Vec2(statAt.x + kAwardRight, statAt.y + kAwardRaise - kRowStep * i), stats[i].award);
    }

    // The medal conditions, or the endless record and fragment.
    eng::Scale9Sprite* panel = eng::Scale9Sprite::create("img/blue_stroke.png");
    // The panel starts 240 below the window's top and the total 410 below it (80 + 330). The
    // finite panel, the taller one at 155, ends at 395 and leaves 15 between them; a higher panel
    // would run into the total.
    panel->setPreferredSize(eng::Size(kWindowWidth - 12, endless ? kEndlessPanelHeight : kFinitePanelHeight));
    panel->setColor(kPanelColor);
    panel->setOpacity(kPanelOpacity);
    panel->setAnchorPoint(eng::Vec2(0.5f, 1));
    panel->setPosition(kWindowWidth / 2, height - kPanelBelowTop);
    window_->addChild(panel);
    conditions_ = panel;
    LevelBonusGroup* bonuses = map->getLevelBonuses();
    if (endless) {
        eng::Label* record = boxLabel(panel, gLanguage.getString("record_bonus"), B, kTextBox, eng::Vec2(59, 98));
        eng::Label* extra = boxLabel(panel, gLanguage.getString("an_additional"), B, kTextBox,
                                     record->position() - eng::Vec2(0, kRowStep));
        // The cast drops any fraction, so a bonus below 1 counts as not won, and 12.7 would read
        // "+12%".
        const int e = static_cast<int>(judge.endlessBonus);
        if (e >= 1) {
            CreaterEx::createAtlasText(panel, ("+" + number(e) + "%").c_str(), eng::Vec2(0, 1),
                                       record->position() + eng::Vec2(292, -3), 0.75f, 255, kGreen, true);
            CreaterEx::createGemIcon(panel, eng::Vec2(330, 81), true, true);
        } else {
            boxLabel(panel, gLanguage.getString("not_get"), B - 2, kTextBox, record->position() + eng::Vec2(250, 0));
        }
        if (judge.fragmentCount >= 1) {
            const float nameSize = gLanguage.getLanCode() == kLangEn ? B - 7 : B - 2;
            eng::Label* name = boxLabel(panel, FragmentManager::getFragName(judge.fragmentId), nameSize, kTextBox,
                                        extra->position() + eng::Vec2(250, 0), UtilEx::getFragColor(judge.fragmentId),
                                        kTextZ);
            boxLabel(panel, "x" + number(judge.fragmentCount), B - 2, kCountBox, name->position() + eng::Vec2(140, 0),
                     eng::Color3B(255, 255, 255), kTextZ);
            // The fragments are granted while their row is built, under the same test that shows
            // it, so what is displayed and what is given stay equal.
            gDataManager.gainTatter(judge.fragmentId, judge.fragmentCount, false);
        } else {
            boxLabel(panel, gLanguage.getString("not_get"), B - 2, kTextBox, extra->position() + eng::Vec2(250, 0));
        }
    } else if (bonuses && bonuses->getCount() > 0) {
        for (int i = 0; i < bonuses->getCount(); ++i) {
            const LevelBonus* bonus = bonuses->getBonusAt(i);
            // A gap in the list leaves its row empty and does not move the others, because the row
            // and the payment are both looked up by i.
            if (!bonus) continue;
            // The medal follows what the judge paid; the condition is not tested again here. One
            // gem is enough to count as earned.
            const bool paid = bonusPayment(i) >= 1;
            const eng::Color3B color = paid ? kGreen : kRed;
            eng::Sprite* medal = eng::Sprite::create(paid ? "img/icons/icon_medal.png" : "img/icons/icon_medal_gray.png");
            medal->setPosition(74, medalRowY(i));
            panel->addChild(medal);
            // For the first bonus the medal's centre is (74, 125), so the text box starts at (107,
            // 144) and, being 40 high, centres on 124, level with the medal. It ends at x 387,
            // short of the gem at 409; a wider box would reach under the gem.
            eng::Label* text = boxLabel(panel, MapCondition::getConditionDesc(&bonus->condition), B - 2,
                                        kConditionBox, medal->position() + eng::Vec2(33, 19), color);
            CreaterEx::createGemIcon(panel, text->position() + kConditionGemBeside, false, false);
            std::string value = "0%";
            // The amount comes from the map's bonus, while the judge's payment only decides
            // whether it is shown: a percent bonus of 10 reads "+10%" when earned. An unearned one
            // reads "0%" whatever its unit.
            if (paid) value = "+" + number(bonus->amount) + (bonus->unit == LevelBonus::kUnitPercent ? "%" : " ");
            CreaterEx::createAtlasText(panel, value.c_str(), eng::Vec2(0, 1), text->position() + kConditionValueBeside,
                                       0.75f, 255, color, true);
        }
    }

    // The total, and the first clear's energy.
    eng::Label* total = boxLabel(window_, gLanguage.getString("eventually_won"), B, kTextBox,
                                 statAt - eng::Vec2(0, kTotalBelowStats));
    // The judge's total is shown as it stands; the awards above are not added up here, so a change
    // to the sum belongs with the judge.
    awardRow(window_, total->position() + eng::Vec2(kAwardRight, kAwardRaise), judge.gems);
    if (firstClear_) {
        eng::Label* first = boxLabel(window_, gLanguage.getString("first_pass"), B, kTextBox,
                                     total->position() - eng::Vec2(0, kFirstPassBelowTotal));
        eng::Sprite* energy = CreaterEx::createEnergyIcon(window_, first->position() + eng::Vec2(271, -12), true, true);
        eng::Label* plus = boxLabel(window_, "+1", B, kCountBox, energy->position() + eng::Vec2(kCostBeside, 0), kCyan, kTextZ);
        plus->setAnchorPoint(eng::Vec2(0, 0.5f));
        UtilEx::createStroke(plus, kOutlineWidth, kCostOutline);
    }

    // What the battle pays; a lost finite battle shows its total but pays nothing.
    if (endless) {
        // Endless maps are tested first, so they pay whether or not won is set.
        if (judge.gems > 0) gDataManager.gainGem(judge.gems, false);
    } else if (won) {
        gDataManager.gainGem(judge.gems, false);
        if (firstClear_) gDataManager.gainEnergy(1, false);
    }

    buildButtons(won, endless);
    return true;
}

// The menu in buttons_ must exist before the first call. The energy icon is remembered by tag as
// the goal of the flight in payAndFly; without a cost the member stays null, and a flight would
// aim at the middle of the button.
eng::MenuItemSprite* MissionResult::addButton(int tag, const char* key, float y, bool withCost, int cost) {
    eng::Label* caption = nullptr;
    eng::MenuItemSprite* button = CreaterEx::createS9ItemSprite(
        "img/buttons/bt_common.png", kButton, eng::Vec2(kWindowWidth * 0.5f, y), this, &MissionResult::onButtonPressed,
        gLanguage.getString(key), tag == kRestartTag ? kRestartCaption : kCaption, kCaptionSize, &caption);
    button->setTag(tag);
    buttons_->addChild(button);
    if (withCost) {
        eng::Sprite* icon = CreaterEx::createEnergyIcon(button, eng::Vec2(kCostX, kButton.height / 2), true, true);
        (tag == kNextTag ? nextEnergyIcon_ : restartEnergyIcon_) = icon;
        eng::Label* price = boxLabel(button, number(cost), baseSize(), kCountBox, icon->position() + eng::Vec2(kCostBeside, 0),
                                     kCyan, kTextZ);
        price->setAnchorPoint(eng::Vec2(0, 0.5f));
        UtilEx::createStroke(price, kOutlineWidth, kCostOutline);
    }
    return button;
}

void MissionResult::buildButtons(bool won, bool) {
    buttons_ = eng::Menu::create();
    buttons_->setPosition(0, 0);
    window_->addChild(buttons_);
    const float y = kButtonsY;
    // A price is shown for costs above 0, the exact opposite of the cost < 1 test in
    // onButtonPressed, so buttons without a price are the ones that act for free. Both tests must
    // change together.
    const int restartCost = gGame->getEnergyToRestart();
    const bool restartPriced = restartCost > 0;
    // This case comes before all others: while the setting is below 1 the way back is the sole
    // button, even if a fighter was unlocked.
    if (gCommonSave.getInt(kSettingTutorial2) < 1) {
        addButton(kBackTag, "back_to_spacestation", y - 140, false, 0);
    } else if (won && newFighter_) {
        // A new fighter replaces the usual choices with one button. It carries kBackTag, so
        // "check" leads to the space station just as the back button does.
        FighterType* type = gFighterManager.findFighterType(newFighter_);
        // The top of the caption. It starts at 212, where the icon's bottom edge would be, so the
        // caption takes that place when there is no type or icon; otherwise it moves below the
        // "new" badge.
        float below = y - 8;
        if (eng::Sprite* icon = type ? FighterType::genIcon(type, 1, true) : nullptr) {
            icon->setAnchorPoint(eng::Vec2(0.5f, 0));
            icon->setPosition(kWindowWidth * 0.5f, y - 8);
            window_->addChild(icon);
            eng::Sprite* fresh = eng::Sprite::create("img/icons/icon_new.png");
            fresh->setAnchorPoint(eng::Vec2(0.5f, 1));
            fresh->setPosition(icon->position().x, icon->position().y - 1);
            window_->addChild(fresh);
            below = fresh->position().y - fresh->contentSize().height;
        }
        eng::Label* news = eng::Label::create(gLanguage.getString("new_fighter_unlocked"), fontName(), baseSize(),
                                              kTextBox, eng::TextHAlign::Center, eng::TextVAlign::Center);
        news->setColor(kYellow);
        news->setAnchorPoint(eng::Vec2(0.5f, 1));
        news->setPosition(kWindowWidth * 0.5f, below);
        window_->addChild(news);
        addButton(kBackTag, "check", y - 154, false, 0);
    } else if (won && !(gGalaxyManager && gGalaxyManager->isLastStage(galaxy_, stage_))) {
        // A null gGalaxyManager also leads here, as the stage is then not known to be the last;
        // canStartNextStage still decides on the press. The buttons stand at 220, 143 and 66, a
        // step of 77 that leaves 15 between buttons 62 high.
        const int nextCost = gGame->getEnergyForNextStage();
        addButton(kNextTag, "next_battle", y, nextCost > 0, nextCost);
        addButton(kRestartTag, "restart", y - 77, restartPriced, restartCost);
        addButton(kBackTag, "back_to_spacestation", y - 154, false, 0);
    } else if (won) {
        addButton(kRestartTag, "restart", y - 53, restartPriced, restartCost);
        addButton(kBackTag, "back_to_spacestation", y - 130, false, 0);
    } else {
        // These are the two lower places of the three-button layout, 143 and 66.
        addButton(kRestartTag, "restart", y - 77, restartPriced, restartCost);
        addButton(kBackTag, "back_to_spacestation", y - 154, false, 0);
    }
}

eng::MenuItemSprite* MissionResult::getButton(int tag) const {
    return buttons_ ? buttons_->getChildByTagAs<eng::MenuItemSprite>(tag) : nullptr;
}

void MissionResult::onButtonPressed(eng::MenuItem* item) {
    playButtonSound();
    if (!item || !gGame) return;
    auto* button = dynamic_cast<eng::MenuItemSprite*>(item);
    switch (item->tag()) {
    case kBackTag:
        buttons_->setEnabled(false);   // one press: the director is already on its way
        gGameDirector.enterSpaceStation(3);
        break;
    case kRestartTag: {
        // The cost is asked for again at the press, so the charge follows the game's state now and
        // not the number drawn on the button.
        const int cost = gGame->getEnergyToRestart();
        if (cost < 1) {
            buttons_->setEnabled(false);
            gGameDirector.restartGame(3);
        } else {
            payAndFly(cost, restartEnergyIcon_, button, &MissionResult::onReadyToRestart);
        }
        break;
    }
    case kNextTag: {
        // Nothing is charged for a stage the director would not start.
        if (!gGameDirector.canStartNextStage(galaxy_, stage_)) {
            eng::log("MissionResult: no next stage after %d-%d", galaxy_, stage_);
            // The menu stays enabled, so the restart and the way back can still be used.
            break;
        }
        const int cost = gGame->getEnergyForNextStage();
        if (cost < 1) {
            buttons_->setEnabled(false);
            onReadyToNextStage();
        } else {
            payAndFly(cost, nextEnergyIcon_, button, &MissionResult::onReadyToNextStage);
        }
        break;
    }
    default:
        break;
    }
}

bool MissionResult::payAndFly(int cost, eng::Sprite* toIcon, eng::MenuItemSprite* button, void (MissionResult::*then)()) {
    // The energy is spent before the flight and not when the icon lands, so `then` must not charge
    // again. Both refusals below return with the menu still enabled.
    const int paid = gDataManager.spendEnergy(cost, true);
    if (paid == DataManager::kTooFew) {
        tipEnergyAlert();
        return false;
    }
    if (paid != DataManager::kDone) {
        eng::log("MissionResult: the energy could not be spent (%d)", paid);
        return false;
    }
    // Disabled once the payment has gone through and before the 1.2 second flight; a second press
    // during it would charge again.
    buttons_->setEnabled(false);
    // With no running scene there is nothing to fly across, but the energy is already spent, so
    // the paid action runs at once.
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) {
        (this->*then)();
        return true;
    }
    if (TouchesSwallower* swallower = TouchesSwallower::create()) scene->addChild(swallower, kSwallowerZ);
    const eng::Size size = scene->contentSize();
    eng::Sprite* flying = CreaterEx::createEnergyIcon(scene, eng::Vec2(size.width * 0.5f, size.height), false, true);
    // The icon flies to the button's energy icon if there is one, else to the button's middle,
    // else to the centre of the scene. Each position is local to its own parent, so it goes
    // through world space into the scene's coordinates, where the flying icon lives.
    eng::Vec2 to(size.width * 0.5f, size.height * 0.5f);
    if (toIcon && toIcon->parent()) to = scene->convertToNodeSpace(toIcon->parent()->convertToWorldSpace(toIcon->position()));
    else if (button) to = scene->convertToNodeSpace(button->convertToWorldSpace(eng::Vec2(kButton.width / 2, kButton.height / 2)));
    flying->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kEnergyFlySeconds, to)),
        eng::CallFunc::create(eng::Callback<>(
            [this, flying, then] {
                // This callback belongs to an action running on the flying icon. Removing the icon
                // could drop its last reference, and with it the captured `this` and `then`, so it
                // is held until the callback has returned.
                eng::Retained<eng::Node> keep(flying);
                flying->removeFromParent();
                (this->*then)();
            },
            this)),
    }));
    return true;
}

void MissionResult::tipEnergyAlert() {
    // The box is added to the running scene and not to this window. Nothing has been spent at this
    // point, and its action is onEnergyNotEnough, which leaves for the station.
    eng::Scene* scene = eng::Director::instance().runningScene();
    NormalTip* tip = NormalTip::initLayer(langText("not_enough_energy_tip2").c_str(), false, this,
                                          &MissionResult::onEnergyNotEnough);
    if (scene && tip) scene->addChild(tip, kAlertZ);
}

void MissionResult::onEnergyNotEnough() {
    if (buttons_) buttons_->setEnabled(false);
    gGameDirector.enterSpaceStation(3);
}

// Reached when the flight ends, with the energy already spent; a free restart calls the director
// directly from onButtonPressed.
void MissionResult::onReadyToRestart() { gGameDirector.restartGame(3); }

// Serves both the free and the paid path. The director is given the stage just fought, not the one
// to start.
void MissionResult::onReadyToNextStage() { gGameDirector.startNextStage(galaxy_, stage_); }
