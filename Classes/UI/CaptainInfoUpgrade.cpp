// The captain screen's refresh and its hold-to-upgrade: a diamond a frame into the shown
// captain's experience, a level when the experience reaches the level's cost.
#include "UI/CaptainInfo.h"

#include <algorithm>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "Model/DataManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/ButtonSound.h"
#include "UI/NormalTip.h"
#include "UI/TextFormat.h"
#include "UI/UtilEx.h"
#include "Utils/Pay.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr float kFillMin = 10;
constexpr float kFillSpan = 180;
constexpr float kFillMax = 190;
constexpr float kFillHeight = 23;
constexpr float kFillX = 14;   // the fill's left end inside the bar
constexpr uint8_t kDisabledOpacity = 120;
// With experience 0 it draws the shortest fill; a 0 here would fall under the full-bar rule of
// setCaptainExpProgress.
constexpr int kTopLevelNeeded = 100;
const eng::Color3B kHeldTint(155, 155, 155);
const eng::Color3B kWhite(255, 255, 255);
constexpr int kEffectEvery = 9;   // the counter restarts above this
constexpr float kEffectSeconds = 1.4f;
constexpr float kEffectScale = 0.7f;
constexpr int kEffectZ = 10000;
constexpr float kLightRight = 160;
constexpr float kTipRise = 30;
constexpr float kTipRiseSeconds = 1.2f;
constexpr float kTipFadeSeconds = 0.3f;
constexpr int kTipZ = 10001;
constexpr int kNewSkillBoxZ = 999;

} // namespace

// ---------------------------------------------------------------- refresh

void CaptainInfo::setCaptainExpProgress() {
    if (!fill_) return;
    // A level that costs nothing (a missing level record) shows a full bar.
    float width = needed_ <= 0 ? kFillMax : kFillMin + kFillSpan * static_cast<float>(experience_) / needed_;
    // The width is the minimum plus the paid share of the span: 30 of 120 gives 10 + 180 * 30 /
    // 120 = 55. The clamp keeps it between 10 and 190.
    width = std::min(kFillMax, std::max(kFillMin, width));
    fill_->setPreferredSize(eng::Size(width, kFillHeight));
}

// A null labelKey keeps the present title. An open hold is ended before setEnabled because
// finishHold calls enableAllButton(true), which must not have the last word on a button being
// disabled.
void CaptainInfo::setUpgradeEnabled(bool enabled, const char* labelKey) {
    // Disabling a held button would swallow its release, and the hold would never end.
    if (!enabled && holding_) finishHold();
    upgradeButton_->setEnabled(enabled);
    upgradeButton_->setOpacity(enabled ? 255 : kDisabledOpacity);
    if (labelKey) upgradeButton_->setTitleForState(gLanguage.getString(labelKey), eng::ControlState::Normal);
}

// Slot 1 has no level condition, while slots 2 and 3 also wait for the captain's level. If a skill
// wants level 10 and the captain is at 7, its status shows 10 with the unlock text; from 10 on it
// reads unlocked.
void CaptainInfo::setSkillTexts(Captain* captain, int level, bool unlocked) {
    for (int slot = 1; slot <= 3; ++slot) {
        Skill* skill = captain->getSkill(slot);
        SkillType* type = skill ? skill->getSkillType() : nullptr;
        const char* name = type ? gLanguage.getString(type->getName().c_str()) : "";
        skillCaptions_[slot - 1]->setString(formatText("%s LV%d", name, skill ? skill->getLevel() : 0));
        eng::Label* status = skillStatus_[slot - 1];
        if (!unlocked) {
            status->setString(gLanguage.getString("locked"));
            continue;
        }
        status->setString(gLanguage.getString("unlocked"));
        // Enabled even below the skill's level, since the skill window has its own layout that
        // names the level wanted.
        skillButtons_[slot - 1]->setEnabled(true);
        skillButtons_[slot - 1]->setOpacity(255);
        if (slot == 1 || !skill) continue;
        if (level < skill->getValue()) {
            status->setString(formatText("%d %s", skill->getValue(), gLanguage.getString("xx_level_unlock")));
        } else if (skill->getLevel() > 0 && getCaptainSkillTip(shown_, slot) == 0) {
            // Written before the tip is built, so that the next refresh does not announce the same
            // skill again.
            setCaptainSkillTip(shown_, slot, 1);
            enableAllButton(false);
            const std::string text =
                formatText("%s %s %s", gLanguage.getString("new_skill"), name, gLanguage.getString("unlocked"));
            NormalTip* tip = NormalTip::initLayer(text.c_str(), false, this, &CaptainInfo::enableMyButton,
                                                  &CaptainInfo::enableMyButton);
            eng::Scene* scene = eng::Director::instance().runningScene();
            if (tip && scene) scene->addChild(tip, kNewSkillBoxZ);
        }
    }
}

// Redraws what depends on the captain's level and reloads experience_ and needed_, the pair that
// update counts with. It has to follow a change of level or of shown captain, or a hold would go
// on with the old cost.
void CaptainInfo::flushCaptainInfo() {
    Captain* captain = shownCaptain();
    if (!captain) {
        eng::log("CaptainInfo: captain %d is not loaded", shown_);
        return;
    }
    const int level = captain->getCaptainCurrentLevelIndex();
    eng::log("Captain Code : %d, Captain level: %d", shown_, level);
    setOutlinedText(levelLabel_, formatText("LEVEL %d", level), 2, eng::Color3B(10, 30, 40));
    nameLabel_->setString(gLanguage.getString(captain->getName().c_str()));
    const bool unlocked = !captain->getCaptainLock();
    setSkillTexts(captain, level, unlocked);

    // A missing record shows +0 in each row and, below the top level, leaves needed_ at 0, which
    // update refuses to sell.
    const CaptainLevel* record = captain->findCaptainLevel(level);
    const int bonuses[kBonusRows] = {record ? record->vitality : 0, record ? record->collect : 0,
                                     record ? record->attack : 0, record ? record->heal : 0,
                                     record ? record->armor : 0};
    for (int row = 0; row < kBonusRows; ++row) bonusNumbers_[row]->setString(formatText("+%d", bonuses[row]));

    if (level == captain->getLevelCount()) {
        setUpgradeEnabled(false, "max");
        experience_ = 0;
        needed_ = kTopLevelNeeded;
    } else {
        experience_ = captain->getCaptainExperience();
        eng::log("current exp: %d", experience_);
        needed_ = record ? record->upgrade : 0;
        // For a locked captain the title is left to flushButtonStatus, which sets the locked text.
        if (unlocked) upgradeButton_->setTitleForState(gLanguage.getString("hold_down_to_upgrade"),
                                                       eng::ControlState::Normal);
    }
    setCaptainExpProgress();
}

// Shows at most one of four things: the plate for the captain on duty, the replace button for
// another unlocked captain, or the gem or money button for a locked one. Hiding all four first
// clears what the previous captain left.
void CaptainInfo::flushButtonStatus() {
    Captain* captain = shownCaptain();
    if (!captain) return;
    const bool unlocked = !captain->getCaptainLock();
    if (buyMenu_) {
        plate_->setVisible(false);
        replaceButton_->setVisible(false);
        gemBuyButton_->setVisible(false);
        moneyBuyButton_->setVisible(false);
        if (unlocked) {
            if (Captain::getCaptainOnDuty() == shown_) plate_->setVisible(true);
            else replaceButton_->setVisible(true);
        } else if (captain->getPurchaseType() == Captain::kPurchaseGems) {
            gemBuyButton_->setVisible(true);
            gemPrice_->setString(UtilEx::addCommaToNumber(std::to_string(captain->getPrice())));
        } else if (captain->getPurchaseType() == Captain::kPurchaseShop) {
            moneyBuyButton_->setVisible(true);
            const double price = Pay::getCaptainPrice(shown_);
            // A price of 30 reads ¥30.0 outside English, and 4.99 reads $4.99 in English. The two
            // escaped bytes are the yen sign in UTF-8.
            setOutlinedText(moneyPrice_,
                            gLanguage.getLanCode() != kLangEn ? formatText("\xc2\xa5%3.1f", price)
                                                              : formatText("$%3.2f", price),
                            2, eng::Color3B(40, 30, 0));
        }
    }
    // The buy buttons come 0.4 s after the screen, the upgrade button with it: a locked
    // captain must not take diamonds in between.
    if (unlocked) setUpgradeEnabled(true, nullptr);
    else setUpgradeEnabled(false, "locked");
    // Checked last so that the top level overrides both branches above, whether they enabled the
    // button or labelled it locked.
    if (captain->getCaptainCurrentLevelIndex() == captain->getLevelCount()) {
        setUpgradeEnabled(false, "max");
        experience_ = 0;
        needed_ = kTopLevelNeeded;
        setCaptainExpProgress();
    }
}

// ---------------------------------------------------------------- holding

void CaptainInfo::upgradeButtonTouchDown() {
    scheduleUpdate();
    upgradeButton_->setColor(kHeldTint);
    // Starting above kEffectEvery makes the first diamond play the sound and the effect at once:
    // 10 becomes 11, the counter restarts at 0, and the next effect comes ten diamonds later.
    holdCounter_ = 10;
    ready_ = false;
    holding_ = true;
    noDiamonShown_ = false;
    enableAllButton(false);
}

void CaptainInfo::upgradeButtonTouchEnd() {
    if (holding_) finishHold();
}

void CaptainInfo::upgradeButtonTouchCancle() {
    if (holding_) finishHold();
}

// holding_ goes false before the buttons and the save, so a release or a setUpgradeEnabled reached
// from those calls does not end the hold twice. Apart from level-ups, the save waits until here
// and is not made for each diamond.
void CaptainInfo::finishHold() {
    unscheduleUpdate();
    holding_ = false;
    upgradeButton_->setColor(kWhite);
    ready_ = true;
    enableAllButton(true);
    saveStatus();
}

// The captain's rows are updated before the event, so a save made in answer to it finds the new
// values. The event goes out for a locked captain too.
void CaptainInfo::saveStatus() {
    Captain* captain = shownCaptain();
    if (!captain) {
        eng::log("CaptainInfo: captain %d is not loaded; nothing saved", shown_);
        return;
    }
    // The save's captain rows are the unlocked captains: writing a locked one would unlock it.
    if (!captain->getCaptainLock()) {
        captain->updateCaptainExperience();
        captain->updateCaptainLevel();
    }
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
}

// Runs once a frame during a hold and ignores the elapsed time, so a level costing 50 takes 50
// paid frames at any frame rate.
void CaptainInfo::update(float) {
    Captain* captain = shownCaptain();
    // A level that costs nothing cannot be bought.
    if (!holding_ || !captain || needed_ <= 0) return;
    // A refused diamond adds no experience. The hold goes on and tries again next frame, while the
    // tip shows once.
    if (gDataManager.spendDiamon(1, false) != DataManager::kDone) {
        showNoDiamonTip();
        return;
    }
    setCaptainExpProgress();
    ++experience_;
    captain->setCaptainExperience(experience_);
    if (experience_ < needed_) {
        if (++holdCounter_ > kEffectEvery) {
            holdCounter_ = 0;
            playButtonSound("Sounds/sound_cut_diamon.mp3");
            flyDiamond();
        }
        return;
    }
    levelUp(captain);
}

// The new level and the zeroed experience go into the captain first, because the save and the
// refreshes read them from there.
void CaptainInfo::levelUp(Captain* captain) {
    const int level = captain->getCaptainCurrentLevelIndex() + 1;
    captain->setCaptainLevelIndex(level);
    captain->setCaptainExperience(0);
    experience_ = 0;
    // One hold buys one level at most: the counting stops here but holding_ is left alone, so the
    // release can still run finishHold and free the buttons.
    unscheduleUpdate();
    for (eng::Label* text : bonusTexts_) {
        eng::ParticleSystem* light = eng::ParticleSystem::create("effects/pa_captainupdatelight.plist");
        if (!light) continue;
        light->setPosition(text->position().x + kLightRight, text->position().y);
        light->setAutoRemoveOnFinish(true);
        text->parent()->addChild(light, 10);
    }
    saveStatus();
    const CaptainLevel* next = captain->findCaptainLevel(level);
    needed_ = next ? next->upgrade : 0;
    flushCaptainInfo();
    flushButtonStatus();

    bool learned = false;
    for (int slot = 1; slot <= captain->getTotalSkills(); ++slot) {
        Skill* skill = captain->getSkill(slot);
        // A skill still at level 0 is learned when the captain reaches its level: one that wants 5
        // is passed over at 4 and set to 1 at 5.
        if (!skill || skill->getLevel() != 0 || level < skill->getValue()) continue;
        skill->setLevel(1);
        captain->setCaptainSkillsExperience(slot, 0);
        learned = true;
    }
    // The refresh above ran with the skill still at 0. This second one shows LV1 and, for slots 2
    // and 3, can bring up the new-skill tip, which needs a level above 0.
    if (learned) {
        captain->updateCaptainSkills();
        captain->updateCaptainSkillsExperience();
        saveStatus();
        flushCaptainInfo();
        flushButtonStatus();
    }
    if (Captain::getCaptainOnDuty() == shown_) {
        // The event carries a pointer to this local array, valid only until the method returns.
        const int data[2] = {shown_, level};
        gEventDispatcher.dispatchEvent(kEventCapUpgrade, data);
    }
}

void CaptainInfo::showNoDiamonTip() {
    if (noDiamonShown_) return;
    noDiamonShown_ = true;
    eng::Label* tip = eng::Label::create(gLanguage.getString("no_diamon"), gLanguage.getString("font_name"), 28);
    UtilEx::createStroke(tip, 2, eng::Color3B(40, 10, 10));
    const eng::Vec2 at = convertToNodeSpace(bar_->convertToWorldSpaceAR(eng::Vec2(0, 0)));
    tip->setPosition(at);
    addChild(tip, kTipZ);
    tip->runAction(eng::Sequence::create({
        eng::EaseExponentialIn::create(eng::MoveBy::create(kTipRiseSeconds, eng::Vec2(0, kTipRise))),
        eng::FadeOut::create(kTipFadeSeconds),
        eng::CallFuncN::create(this, &CaptainInfo::noDiamonTipCallBack),
    }));
}

void CaptainInfo::noDiamonTipCallBack(eng::Node* tip) {
    if (tip) tip->removeFromParent();
}

// The effect flies to the right tip of the fill as it stands at launch: a fill 100 wide gives x =
// 114 inside the bar. Later diamonds do not move the target of one already flying.
void CaptainInfo::flyDiamond() {
    eng::ParticleSystem* effect = eng::ParticleSystem::create("effects/upgrade_captain_effect.plist");
    if (!effect) return;
    effect->setScale(kEffectScale);
    const eng::Vec2 from = convertToNodeSpace(diamondIcon_->convertToWorldSpaceAR(eng::Vec2(0, 0)));
    const float end = kFillX + std::min(kFillMax, fill_->contentSize().width);
    const eng::Vec2 to = convertToNodeSpace(bar_->convertToWorldSpace(eng::Vec2(end, bar_->contentSize().height / 2)));
    effect->setPosition(from);
    addChild(effect, kEffectZ);
    effect->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kEffectSeconds, to)),
        eng::RemoveSelf::create(),
    }));
}
