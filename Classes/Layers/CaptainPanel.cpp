/*
 * Runs the captain's panel in battle: it slides up to show the skill buttons and down again, and
 * shows skill energy, the mineral count, a target tip and short messages. Presses arrive in
 * onMenuPressed, which asks the game to launch a skill and uses the result to lower the panel or
 * keep it up. Energy events arrive in onEvent and update the bar, the buttons and the glow.
 * motion_ and tipMotion_ record slides in progress, and a slide's closing callback settles them.
 * Children are found again by tag, so the tags given in init must match the lookups.
 */
#include "Layers/CaptainPanel.h"

#include <cstdio>
#include <cstdlib>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/DropTipList.h"
#include "UI/LangText.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Layers/CaptainPanel";
constexpr const char* kBoxImage = "img/battle_ui/captain_box.png";
constexpr const char* kBarImage = "img/battle_ui/captain_skil_cooldown_progress_box.png";
constexpr const char* kSegmentImage = "img/battle_ui/captain_skil_cooldown_progress_upside.png";
constexpr const char* kTipImage = "img/blue_stroke_6px.png";
constexpr const char* kMoveSound = "Sounds/sound_ready_skill.mp3";
constexpr int kBoxZ = 10;
constexpr int kTipActionTag = 101;
constexpr int kSkillTargetsPoint = 2;   // the skill type's target kind that waits for a map point
constexpr float kMotionTime = 0.25f;
constexpr float kTipTime = 0.1f;
const eng::Size kTipSize(360, 64);
const eng::Color3B kCounterColor(0, 255, 255);
const eng::Color3B kRed(255, 0, 0);
const eng::Color3B kBlack(0, 0, 0);

bool chinese() { return gLanguage.getLanCode() == kLangZh; }

// A tip or message box: the stroke frame with a centred text.
eng::Scale9Sprite* textBox(const std::string& text, eng::Color3B color, int labelTag) {
    eng::Scale9Sprite* box = eng::Scale9Sprite::create(kTipImage);
    box->setPreferredSize(kTipSize);
    // Lets a fade on the box reach its label, which displayMessage relies on.
    box->setCascadeOpacity(true);
    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), chinese() ? 28 : 24, kTipSize,
                                           eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->setColor(color);
    label->setPosition(kTipSize.width / 2, kTipSize.height / 2);
    box->addChild(label, 1, labelTag);
    return box;
}

} // namespace

CaptainPanel* CaptainPanel::create(Captain* captain) {
    auto* panel = new CaptainPanel();
    if (!panel->init(captain)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CaptainPanel::init(Captain* captain) {
    BATTLE_ASSERT(kSource, captain, "Null Captain!");
    if (!captain) return false;
    captain_ = captain;

    eng::Sprite* box = eng::Sprite::create(kBoxImage);
    box->setAnchorPoint(eng::Vec2(0, 0));
    box->setPosition(0, 0);
    addChild(box, kBoxZ);
    const eng::Size size = box->contentSize();
    const float w = size.width, h = size.height;
    // This size is the touch area in onTouchBegan and the base for the tip and message positions.
    setContentSize(size);

    dropList_ = DropTipList::create();
    dropList_->setAnchorPoint(eng::Vec2(0, 0));
    dropList_->setPosition(2, h + 2);
    addChild(dropList_, kBoxZ);

    eng::Sprite* icon = eng::Sprite::create("img/icons/icon_spar.png");
    icon->setPosition(26, h - 22);
    addChild(icon, kBoxZ);
    const eng::Vec2 counterAt(50, icon->position().y - 1);
    if (eng::DigitLabel* backdrop =
            CreaterEx::createAtlasText(nullptr, "888888", eng::Vec2(0, 0.5f), counterAt, 0.64f, 55, kBlack, true))
        addChild(backdrop, kBoxZ);
    // Starts as an empty text, which updateSparNum reads back as 0.
    spar_ = CreaterEx::createAtlasText(nullptr, "", eng::Vec2(0, 0.5f), counterAt, 0.64f, 255, kCounterColor, true);
    if (spar_) addChild(spar_, kBoxZ + 1);

    eng::Sprite* face = eng::Sprite::create(captain->getIcon());
    eng::Sprite* pressed = eng::Sprite::create(captain->getIcon());
    pressed->setColor(CreaterEx::kPressedTint);
    eng::MenuItemSprite* portrait = eng::MenuItemSprite::create(face, pressed, this, &CaptainPanel::onMenuPressed);
    portrait->setTag(kPortraitTag);
    portrait->setPosition(w / 2, kPortraitY);
    portrait_ = portrait;
    eng::Menu* portraitMenu = eng::Menu::create({portrait});
    portraitMenu->setPosition(0, 0);
    addChild(portraitMenu, kBoxZ, kPortraitMenuTag);

    eng::Sprite* bar = eng::Sprite::create(kBarImage);
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    bar->setPosition(w / 2, kPortraitY - 84);
    box->addChild(bar);
    eng::Scheduler* battle = gGame ? gGame->getScheduler() : nullptr;
    for (int i = 0; i < kSegments; ++i) {
        eng::Sprite* segment = eng::Sprite::create(kSegmentImage);
        segment->setPosition(13 + 11.0f * i, 14);
        // The bar fills and drains with the battle: it stands still while the battle is paused.
        if (battle) segment->setScheduler(battle);
        bar->addChild(segment);
        segments_[i] = segment;
    }

    eng::Menu* skillMenu = eng::Menu::create();
    skillMenu->setPosition(0, 0);
    // Stops at the captain's skill count or at kMaxSkills, whichever is smaller. Index i counts
    // from 1 and gives the tag kSkillTagBase + i and the heights 200, 135, 70 and so on.
    for (int i = 1; i <= captain->getTotalSkills() && i <= Captain::kMaxSkills; ++i) {
        eng::MenuItemImage* button =
            eng::MenuItemImage::create("img/buttons/bt_use_capain_skill_normal.png",
                                       "img/buttons/bt_use_capain_skill_down.png",
                                       "img/buttons/bt_use_capain_skill_disabled.png");
        button->setCallback(this, &CaptainPanel::onMenuPressed);
        button->setTag(kSkillTagBase + i);
        button->setPosition(w / 2, 200 - 65.0f * (i - 1));
        const eng::Size b = button->contentSize();
        const Skill* skill = captain->getSkill(i);
        const SkillType* type = skill ? skill->getSkillType() : nullptr;
        char name[256];
        std::snprintf(name, sizeof name, "%s", type ? langText(type->getName().c_str()).c_str() : "");
        eng::Label* label = eng::Label::create(name, gLanguage.getString("font_name"), chinese() ? 22 : 16, b,
                                               eng::TextHAlign::Center, eng::TextVAlign::Center);
        label->setPosition(b.width / 2, b.height / 2);
        // Level 0 means locked. The colours and the lock icon are settled here once;
        // refreshSkillButton later changes just whether the button can be pressed.
        const bool unlocked = captain->getSkillLevel(i) > 0;
        label->setColor(unlocked ? eng::Color3B(255, 188, 70) : eng::Color3B(200, 200, 200));
        UtilEx::createStroke(label, 2.4f, unlocked ? eng::Color3B(53, 21, 0) : eng::Color3B(30, 30, 30));
        button->addChild(label, 10);
        if (!unlocked) {
            eng::Sprite* lock = eng::Sprite::create("img/icons/icon_lock_skill.png");
            lock->setPosition(7, b.height - 9);
            button->addChild(lock, 99);
        }
        skillMenu->addChild(button);
    }
    addChild(skillMenu, kBoxZ, kSkillMenuTag);

    eng::Scale9Sprite* tip = textBox(langText("choose_a_point"), kBlack, 1);
    tip->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The tip's right edge lines up with the panel's and z 2 puts it behind the box at z 10, so it
    // waits tucked away until showSkillTip slides it out.
    tip->setPosition(w - kTipSize.width, kPortraitY);
    addChild(tip, 2, kSkillTipTag);
    tipMotion_ = kTipResting;

    setTouchEnabled(true);
    // Touches claimed by onTouchBegan go no further, so a tap on the panel does not also act on
    // what lies under it.
    setSwallowsTouches(true);
    return true;
}

void CaptainPanel::onEnter() {
    eng::Layer::onEnter();
    // Position and motion_ are reset as a pair, so the panel starts lowered whenever it enters,
    // even if it left in the middle of a slide.
    setPosition(kPanelX, kDownY);
    motion_ = kDown;
    gEventDispatcher.registerHandler(kEventSkillEnergyFull, this, &CaptainPanel::onEvent);
    gEventDispatcher.registerHandler(kEventSkillEnergyChanged, this, &CaptainPanel::onEvent);
    // Events sent while the panel was off the stage did not reach it, so the bar and buttons are
    // read afresh from the captain.
    setEnergyState(captain_->getSkillEnergy() / 100.0f);
    refreshSkillButton();
}

// Undoes the registrations of onEnter; without this the dispatcher would go on calling a panel
// that has left the stage or been freed.
void CaptainPanel::onExit() {
    gEventDispatcher.removeHandler(kEventSkillEnergyFull, this);
    gEventDispatcher.removeHandler(kEventSkillEnergyChanged, this);
    eng::Layer::onExit();
}

bool CaptainPanel::onTouchBegan(eng::Touch* touch) {
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    const eng::Size s = contentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// --- Raising and lowering ---

void CaptainPanel::runMotion(float y, void (CaptainPanel::*done)()) {
    // The callback is part of the sequence, so motion_ changes to its resting value after the move
    // has ended and not before.
    eng::Action* move = eng::Sequence::create(
        {eng::EaseExponentialOut::create(eng::MoveTo::create(kMotionTime, eng::Vec2(kPanelX, y))),
         eng::CallFunc::create(this, done)});
    // The tag lets popUp and backToNormal stop a running slide with its callback, which would
    // otherwise report the old direction as finished while the panel moves the other way.
    move->setTag(kMotionActionTag);
    runAction(move);
    playButtonSound(kMoveSound);
}

void CaptainPanel::popUp() {
    eng::log("CaptainPanel::popUp");
    if (motion_ == kRising || motion_ == kUp) return;
    // A panel on its way down turns round from where it is; one already rising or up was dealt
    // with above.
    if (motion_ == kGoingDown) stopActionByTag(kMotionActionTag);
    motion_ = kRising;
    runMotion(kUpY, &CaptainPanel::onRisen);
}

void CaptainPanel::backToNormal() {
    eng::log("CaptainPanel::backToNormal");
    if (motion_ == kDown || motion_ == kGoingDown) return;
    if (motion_ == kRising) stopActionByTag(kMotionActionTag);
    motion_ = kGoingDown;
    runMotion(kDownY, &CaptainPanel::onLowered);
}

void CaptainPanel::onRisen() { motion_ = kUp; }
void CaptainPanel::onLowered() { motion_ = kDown; }

// --- Presses ---

void CaptainPanel::onMenuPressed(eng::MenuItem* item) {
    // While the panel slides, presses are dropped, so the choice below is between the two resting
    // states alone.
    if (!item || motion_ == kRising || motion_ == kGoingDown) return;
    const int tag = item->tag();
    if (tag == kPortraitTag) {
        if (motion_ == kDown) popUp();
        else if (motion_ == kUp) backToNormal();
        return;
    }
    const int index = tag - kSkillTagBase;
    if (index < 1 || index > Captain::kMaxSkills) return;
    unselectSkillButton();
    const int result = gGame ? gGame->onLaunchSkill(index) : 0;
    bool stayUp = false;
    switch (result) {
    case 1: onSkillLaunched(index); break;
    // The skill still waits for a point: any old message makes way for the tip, as both use the
    // place beside the panel, and the panel stays up.
    case 2:
        cancleMessage();
        showSkillTip(true);
        stayUp = true;
        break;
    case 4:
        showSkillTip(false);
        displayMessage(langText("tip_charm_not_target"), 1.6f);
        stayUp = true;
        break;
    default: break;
    }
    // onSkillLaunched may have started the way down already. The second call then returns at once,
    // because motion_ is kGoingDown.
    if (!stayUp && position().y == kUpY) backToNormal();
}

void CaptainPanel::onSkillLaunched(int skillIndex) {
    const Skill* skill = captain_ ? captain_->getSkill(skillIndex) : nullptr;
    const SkillType* type = skill ? skill->getSkillType() : nullptr;
    if (!type) return;
    showCaptain(captain_->getId(), langText(type->getName().c_str()));
    // A skill of this kind leaves the tip out and the panel raised while it waits for its point,
    // so its launch has to clear both away.
    if (type->getTarget() == kSkillTargetsPoint) {
        showSkillTip(false);
        backToNormal();
        refreshSkillButton();
    }
}

void CaptainPanel::cancelSkill() { showSkillTip(false); }

// --- Skill tip and message ---

void CaptainPanel::onTipRested() { tipMotion_ = kTipResting; }

void CaptainPanel::showSkillTip(bool show) {
    eng::Node* tip = getChildByTag(kSkillTipTag);
    const float w = contentSize().width;
    if (show) {
        // tipMotion_ tells of a slide in progress, not of where the tip rests: kTipResting follows
        // both directions.
        if (!tip || tipMotion_ == kTipOut) return;
        if (tipMotion_ == kTipBack) tip->stopActionByTag(kTipActionTag);
        tipMotion_ = kTipOut;
        eng::Action* out = eng::Sequence::create(
            {eng::EaseSineInOut::create(eng::MoveTo::create(kTipTime, eng::Vec2(w + 2, tip->position().y))),
             eng::CallFunc::create(this, &CaptainPanel::onTipRested)});
        out->setTag(kTipActionTag);
        tip->runAction(out);
        return;
    }
    if (tip) {
        if (tipMotion_ == kTipOut) tip->stopActionByTag(kTipActionTag);
        tipMotion_ = kTipBack;
        // With a panel 200 wide and the tip 360 wide, the tip moves back from x 202 to -160,
        // behind the box.
        eng::Action* back = eng::Sequence::create(
            {eng::EaseSineInOut::create(
                 eng::MoveTo::create(kTipTime, eng::Vec2(w - tip->contentSize().width, tip->position().y))),
             eng::CallFunc::create(this, &CaptainPanel::onTipRested)});
        back->setTag(kTipActionTag);
        tip->runAction(back);
    }
    // Runs even when there is no tip, so hiding it is also the way to drop a button's highlight.
    unselectSkillButton();
}

void CaptainPanel::displayMessage(const std::string& text, float seconds) {
    eng::Node* message = getChildByTag(kMessageTag);
    if (!message) {
        eng::Scale9Sprite* box = textBox(text, kRed, kMessageLabelTag);
        box->setAnchorPoint(eng::Vec2(0, 0.5f));
        box->setPosition(contentSize().width + 2, kPortraitY);
        addChild(box, 4, kMessageTag);
        message = box;
    } else {
        if (auto* label = message->getChildByTagAs<eng::Label>(kMessageLabelTag)) label->setString(text);
        // Stops the earlier countdown; its RemoveSelf would otherwise take the box away while the
        // new text is showing.
        message->stopAllActions();
    }
    message->setOpacity(0);
    // With 1.6 s the box lives for 0.2 + 1.6 + 0.2 = 2 s; it fades to opacity 100, not to 0, and
    // is then removed at once.
    message->runAction(eng::Sequence::create({eng::FadeTo::create(0.2f, 255), eng::DelayTime::create(seconds),
                                              eng::FadeTo::create(0.2f, 100), eng::RemoveSelf::create()}));
}

void CaptainPanel::cancleMessage() { removeChildByTag(kMessageTag); }

// --- Skill buttons ---

eng::MenuItem* CaptainPanel::getMenuItem(int index) const {
    eng::Node* menu = getChildByTag(kSkillMenuTag);
    auto* item = menu ? menu->getChildByTagAs<eng::MenuItem>(kSkillTagBase + index) : nullptr;
    BATTLE_ASSERT(kSource, item, "");
    return item;
}

void CaptainPanel::enableSkillButton(int index, bool enable) {
    eng::log("enableSkillButton: %d %s", index, enable ? "true" : "false");
    eng::MenuItem* item = getMenuItem(index);
    if (item && item->isEnabled() != enable) item->setEnabled(enable);
}

void CaptainPanel::refreshSkillButton() {
    if (!captain_) return;
    // One store of energy serves the whole set of skills: when it is full the unlocked ones are
    // enabled together, below that none is.
    const bool full = captain_->getSkillEnergy() == Captain::kMaxSkillEnergy;
    for (int i = 1; i <= captain_->getTotalSkills() && i <= Captain::kMaxSkills; ++i) {
        const int level = captain_->getSkillLevel(i);
        eng::log("skill unlocked: %d %d", i, level);
        enableSkillButton(i, full && level > 0);
    }
}

void CaptainPanel::unselectSkillButton() {
    for (int i = 1; i <= Captain::kMaxSkills; ++i)
        if (eng::MenuItem* item = getMenuItem(i)) item->unselected();
}

void CaptainPanel::disableSkillButtons() {
    for (int i = 1; i <= Captain::kMaxSkills; ++i) {
        eng::MenuItem* item = getMenuItem(i);
        if (!item) continue;
        item->setEnabled(false);
        BATTLE_ASSERT(kSource, !item->isEnabled(), "");
    }
}

// --- Energy, minerals, glow ---

void CaptainPanel::setEnergyState(float fraction) {
    // Truncates to whole segments: 0.37 gives 3, so segments 0 to 2 end up lit.
    const int b = static_cast<int>(fraction * 10);
    eng::log("Visible To: %d", b);
    const int s = lastShown_;
    // An unchanged count returns before stopAllActions, so fades under way are left to finish.
    if (b == s) return;
    float delay = 0;
    // Rising from 3 to 6: segments 0 to 3 are lit at once, 4 and 5 fade in after 0 and 0.1 s, and
    // 6 to 9 are hidden.
    if (b > s) {
        for (int i = 0; i < kSegments; ++i) {
            eng::Sprite* segment = segments_[i];
            segment->stopAllActions();
            if (i <= s) {
                segment->setVisible(true);
                segment->setOpacity(255);
            } else if (i < b) {
                segment->setVisible(true);
                segment->setOpacity(0);
                segment->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeTo::create(0.2f, 255)}));
                delay += 0.1f;
            } else {
                segment->setVisible(false);
            }
        }
    } else {
        // Falling from 6 to 3 works from the top: 9 to 7 are hidden, 6 to 3 fade out after 0, 0.1,
        // 0.2 and 0.3 s, and 2 to 0 stay lit.
        for (int i = kSegments - 1; i >= 0; --i) {
            eng::Sprite* segment = segments_[i];
            segment->stopAllActions();
            if (i > s) {
                segment->setVisible(false);
            } else if (i < b) {
                segment->setVisible(true);
                segment->setOpacity(255);
            } else {
                // Hide follows the fade because visibility and opacity are separate; the rising
                // branch sets both again.
                segment->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(delay), eng::FadeTo::create(0.2f, 0), eng::Hide::create()}));
                delay += 0.1f;
            }
        }
    }
    lastShown_ = b;
}

void CaptainPanel::updateSparNum(int amount) {
    if (!spar_) return;
    const int previous = std::atoi(spar_->string().c_str());
    char text[24];
    std::snprintf(text, sizeof text, "%d", amount);
    spar_->setString(text);
    // A smaller amount flashes red and returns to the counter's colour. An equal or larger one
    // gets the particle effect, so a repeated value plays it too.
    if (amount < previous) {
        spar_->runAction(eng::Sequence::create({eng::TintTo::create(0.05f, kRed), eng::TintTo::create(0.2f, kCounterColor)}));
        return;
    }
    if (eng::ParticleSystem* ore = eng::ParticleSystem::create("effects/get_ore_effect.plist")) {
        ore->setPosition(spar_->position().x + 45, spar_->position().y);
        ore->setScale(0.5f);
        ore->setPositionType(eng::ParticlePositionType::Grouped);
        ore->setAutoRemoveOnFinish(true);
        addChild(ore, 999);
    }
}

void CaptainPanel::startRechargeAttention() {
    eng::Node* host = parent();
    // The glow hangs on the parent so that it stays put while the panel slides. The tag check
    // keeps a repeated full event from adding a second one.
    if (!host || host->getChildByTag(kGlowTag)) return;
    eng::ParticleSystem* glow = eng::ParticleSystem::create("effects/skill_max_effect.plist");
    if (!glow) return;
    glow->setPosition(portrait_ ? portrait_->position().x : contentSize().width / 2, 0);
    glow->setScale(0.4f, 0.3f);
    glow->setPositionType(eng::ParticlePositionType::Grouped);
    host->addChild(glow, 100, kGlowTag);
}

void CaptainPanel::stopRechargeAttention() {
    if (eng::Node* host = parent()) host->removeChildByTag(kGlowTag);
}

void CaptainPanel::onEvent(int eventId, const void*) {
    if (!captain_) return;
    if (eventId == kEventSkillEnergyChanged) {
        const int energy = captain_->getSkillEnergy();
        setEnergyState(energy / 100.0f);
        refreshSkillButton();
        // A change that leaves the energy at its maximum keeps the glow, so the order in which the
        // two events arrive does not matter.
        if (energy != Captain::kMaxSkillEnergy) stopRechargeAttention();
    } else if (eventId == kEventSkillEnergyFull) {
        startRechargeAttention();
        refreshSkillButton();
    }
}

// --- The captain overlay ---

void CaptainPanel::showCaptain(int portrait, const std::string& text) {
    // The overlay goes on the parent, so lowering the panel does not move it.
    eng::Node* host = parent();
    if (!host) return;
    const eng::Size win = eng::Director::instance().winSize();
    eng::Layer* overlay = eng::Layer::create();
    // It slides with the battle: pause holds it where it is.
    if (gGame && gGame->getScheduler()) overlay->setScheduler(gGame->getScheduler());
    overlay->setPosition(win.width, 0);
    char path[64];
    std::snprintf(path, sizeof path, "img/captains/captain_%d.ccbi", portrait);
    // If the scene cannot be loaded, no name is shown either; the empty overlay still runs its
    // course and removes itself.
    if (eng::Node* scene = eng::SceneReader::load(path)) {
        scene->setPositionY(620);
        scene->setScale(0.88f);
        overlay->addChild(scene);
        // The name box is lined up with the scene's first child, at y 620 + 50 = 670.
        const float x = scene->childCount() ? scene->children()[0]->position().x : 0;
        eng::Scale9Sprite* nameBox = eng::Scale9Sprite::create("img/battle_ui/skill_name_box.png");
        nameBox->setPreferredSize(eng::Size(380, 42));
        nameBox->setPosition(x, scene->position().y + 50);
        eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), 28);
        label->setColor(eng::Color3B(110, 15, 0));
        label->setPosition(190, 21);
        nameBox->addChild(label, 9);
        overlay->addChild(nameBox);
    }
    host->addChild(overlay);
    // Enters from the right edge in 0.5 s, stands for 1.8 s and leaves to the left in 0.5 s: 2.8 s
    // in all, after which it removes itself.
    overlay->runAction(eng::Sequence::create(
        {eng::EaseExponentialOut::create(eng::MoveTo::create(0.5f, eng::Vec2(0, 0))), eng::DelayTime::create(1.8f),
         eng::EaseExponentialIn::create(eng::MoveTo::create(0.5f, eng::Vec2(-win.width, 0))),
         eng::RemoveSelf::create()}));
}
