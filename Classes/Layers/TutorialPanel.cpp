/*
 * Shows one guide step at a time: a layer with a captain's portrait, a text box and, depending on
 * the step, a hand, a continue label and a highlight slides in, waits and slides out. That layer
 * is added to the panel's parent, not to the panel, so the panel must have a parent before a step
 * is shown, and the getters find the pieces again by tag. A tap on the step's area and the end of
 * the slide-out both lead to displayAnimate, which performs the step's action, removes the layer
 * and posts the step number. The current step number is the state these stages share.
 */
#include "Layers/TutorialPanel.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Layers/CaptainPanel.h"
#include "Layers/GameLayer.h"
#include "UI/LangText.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Values.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Layers/TutorialPanel";

// Children of the panel layer and the text box that have no tag of their own elsewhere.
constexpr int kHandTag = 1003;
// The label with this tag hangs on the panel layer in some steps and on the text box in others, so
// getContinueLabel looks in both.
constexpr int kContinueTag = 1004;
constexpr int kPointerLineTag = 1005;
constexpr int kPortraitTag = 1006;

constexpr int kPanelLayerZ = 999;
constexpr float kPortraitY = 620;
constexpr float kBattlePortraitX = 45;
constexpr int kBattlePortraitZ = 0, kStationPortraitZ = 10;
constexpr float kLeftBustBelow = 160;   // a bust left of this puts the text box at kLeftBoxX
constexpr float kLeftBoxX = -140, kBoxLeftOfBust = 300;
constexpr float kBattleBoxBelow = 120, kStationBoxBelow = 316;
const eng::Size kTextBox(440, 200);
// Two separate orders. In the panel layer the highlight (9) lies under the text box (10), then
// come the hand (11) and the continue label (12). Inside the box the text (9) lies under the
// pointer line (12).
constexpr int kTextBoxZ = 10, kTextZ = 9, kHandZ = 11, kContinueZ = 12, kHighlightZ = 9, kLineZ = 12;
const eng::Size kTextArea(400, 160);
constexpr float kTextRight = 214, kTextBelowTop = 110;   // the text's centre, from the box's right and top
const eng::Color3B kTextColor(225, 225, 225);
constexpr float kHandFrameSeconds = 0.6f;
constexpr float kContinueSize = 28;
const eng::Color3B kContinueColor(255, 255, 0);
constexpr float kOutlineWidth = 2.4f;
constexpr float kLineWidth = 5;
constexpr int kSkillMenuTag = 1200;
constexpr int kSkillButtonTagBase = 1001;   // skill i is 1001 + i on the captain panel
constexpr int kGuidedSkill = 3;
constexpr float kDegreesPerRadian = 57.29577951308232f;

const char* fontName() { return gLanguage.getString("font_name"); }

// The captain panel's skill button 3 of the running battle, or null.
eng::MenuItem* guidedSkillButton() {
    // A missing link anywhere in the chain makes the rest null. The last lookup uses tag 1001 + 3
    // = 1004. Callers must still test the result, because a null item is returned after the
    // assertion.
    GameLayer* layer = gGame ? gGame->getGameLayer() : nullptr;
    CaptainPanel* panel = layer ? layer->getCaptainPanel() : nullptr;
    eng::Node* menu = panel ? panel->getChildByTag(kSkillMenuTag) : nullptr;
    eng::MenuItem* item = menu ? menu->getChildByTagAs<eng::MenuItem>(kSkillButtonTagBase + kGuidedSkill) : nullptr;
    BATTLE_ASSERT(kSource, item, "firstSkillItem is null!");
    return item;
}

eng::Vec2 worldCentre(const eng::Node* node) {
    // Half the content size is the centre in the node's own space; converting it to world space
    // takes in where the sliding layer stands at that moment.
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

} // namespace

// What differs between a battle step and a station step.
struct TutorialPanel::Showing {
    bool battle;
    // Counted from the start of the slide-in to the start of the slide-out, so it must not be less
    // than kSlideSeconds.
    float shownSeconds;
};

TutorialPanel* TutorialPanel::create(Captain* captain) {
    auto* panel = new TutorialPanel();
    if (!panel->init(captain)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool TutorialPanel::init(Captain* captain) {
    BATTLE_ASSERT(kSource, captain, "Null Captain!");
    if (!captain) return false;
    // The captain's id is all that is kept of him; show builds the portrait's file name from it.
    portrait_ = captain->getId();
    setTouchEnabled(true);
    setSwallowsTouches(false);
    return true;
}

void TutorialPanel::showTutorialCaptain(const std::string& text, int step, eng::Node* target, eng::Vec2 point) {
    // Battle step 7 stands apart in more than its time: show gives it no hand and no continue
    // label, and acknowledgeRect accepts a tap over the whole panel.
    show(Showing{true, step == 7 ? kShortStepShownSeconds : kBattleShownSeconds}, text, step, target, point);
}

void TutorialPanel::showTutorialCaptainOnMenu(const std::string& text, int step, eng::Node* target, eng::Vec2 point) {
    show(Showing{false, kStationShownSeconds}, text, step, target, point);
}

// Builds the layer in stages: portrait, text box, hand and label first, then the step's case fills
// the local placement values, and these are applied after the switches. Positions are in the panel
// layer's space unless noted.
void TutorialPanel::show(const Showing& how, const std::string& text, int step, eng::Node* target, eng::Vec2 p) {
    eng::Node* parent = this->parent();
    if (!parent) {
        BATTLE_ASSERT(kSource, false, "Tutorial panel has no parent!");
        return;
    }
    // A step still showing gives way: there is only one panel layer to acknowledge.
    if (eng::Node* old = getPanelLayer()) old->removeFromParent();
    // Kept past this call: the pointer line, the tap area, the step's action and the notification
    // read it later.
    step_ = step;
    const eng::Size win = eng::Director::instance().winSize();
    const float W = win.width, H = win.height;

    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(W, 0);
    parent->addChild(layer, kPanelLayerZ, kPanelLayerTag);

    char path[64];
    std::snprintf(path, sizeof path, "img/captains/captain_%d.ccbi", portrait_);
    eng::Node* portrait = eng::SceneReader::load(path);
    float portraitY = kPortraitY;
    float bustX = 0;
    // These defaults stand when the portrait fails to load or has no children, and send the text
    // box to kLeftBoxX.
    bool bustLeft = true;
    if (portrait) {
        portrait->setPosition(how.battle ? kBattlePortraitX : portrait->position().x, kPortraitY);
        layer->addChild(portrait, how.battle ? kBattlePortraitZ : kStationPortraitZ, kPortraitTag);
        if (portrait->childCount() > 0) {
            // The bust is the portrait's first child and its x is taken within the portrait. A
            // bust at 200 is not below 160, so the text box goes to 200 - 300 = -100; a bust at
            // 100 sends it to -140.
            bustX = portrait->children()[0]->position().x;
            bustLeft = bustX < kLeftBustBelow;
        }
    }

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/guide_txt_box.png");
    box->setPreferredSize(kTextBox);
    // The y comes to 620 - 120 = 500 for a battle step and 620 - 316 = 304 for a station step.
    box->setPosition(bustLeft ? kLeftBoxX : bustX - kBoxLeftOfBust,
                     portraitY - (how.battle ? kBattleBoxBelow : kStationBoxBelow));
    layer->addChild(box, kTextBoxZ, kTextBoxTag);
    const bool chinese = gLanguage.getLanCode() == kLangZh;
    eng::Label* label = eng::Label::create(text, fontName(), chinese ? 28 : 23, kTextArea, eng::TextHAlign::Left,
                                           eng::TextVAlign::Top);
    label->setColor(kTextColor);
    // This is (226, 90) in the 440 by 200 box.
    label->setPosition(kTextBox.width - kTextRight, kTextBox.height - kTextBelowTop);
    box->addChild(label, kTextZ);

    eng::Sprite* hand = nullptr;
    eng::Label* more = nullptr;
    // For battle step 7 hand and more stay null, which is why their later uses are guarded.
    if (how.battle ? step != 7 : true) {
        hand = eng::Sprite::create();
        eng::Animation* frames = eng::Animation::create();
        frames->addFrameWithFile("img/guide_hand_1.png");
        frames->addFrameWithFile("img/guide_hand_2.png");
        frames->setDelayPerFrame(kHandFrameSeconds);
        frames->setRestoreOriginalFrame(true);
        hand->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
        layer->addChild(hand, kHandZ, kHandTag);
        more = eng::Label::create(langText("guide_continue"), fontName(), kContinueSize);
        more->setColor(kContinueColor);
        UtilEx::createStroke(more, kOutlineWidth, eng::Color3B(0, 0, 0));
    }
    // A copy that does not follow the box when a case below moves it. The cases that do so (2, 9,
    // 10 and 16) therefore set their own hand and label places.
    const eng::Vec2 boxAt = box->position();
    const eng::Vec2 handDefault = how.battle ? boxAt + eng::Vec2(210, -120) : boxAt + eng::Vec2(210, -100);
    // Comes to (330, -10) in the box's space, just below its bottom edge.
    const eng::Vec2 continueInBox(kTextBox.width * 0.75f, kTextBox.height - 210);
    if (hand) hand->setPosition(handDefault);

    // The highlight of a step with a target; a step whose target is missing shows none.
    const eng::Size t = target ? target->contentSize() : eng::Size();
    eng::Size size;
    eng::Vec2 at;
    bool lit = false;
    // Also decides how continueAt is read: in the layer's space when true, in the text box's space
    // when false.
    bool continueOnLayer = false;
    eng::Vec2 continueAt = continueInBox;
    eng::Vec2 handAt = handDefault;
    bool continueHidden = false;
    if (how.battle && target) {
        lit = true;
        continueOnLayer = true;
        continueAt = boxAt + eng::Vec2(110, -120);
        switch (step) {
        case 2:
            // A fixed frame placed from the point alone; the target just has to exist. For a point
            // of (500, 300) the frame is at (130, 310), the label at (130, 240) and the hand at
            // (230, 240).
            size = eng::Size(100, 100);
            at = eng::Vec2(p.x - 370, p.y + 10);
            continueAt = eng::Vec2(at.x, at.y - 70);
            handAt = eng::Vec2(at.x + 100, at.y - 70);
            box->setPositionY(portraitY);
            break;
        case 3:
            size = eng::Size(W - 2, t.height + 140);
            at = eng::Vec2(p.x - 53, p.y - 150);
            break;
        case 4:
        case 5:
        case 6:
        case 11:
            // With a target of 100 by 80 and a point of (900, 40) the highlight is at (571, 110),
            // the label at (571, 55), 15 below the target-sized frame, and the hand at (671, 55).
            size = t;
            at = eng::Vec2(p.x - t.width - 229, p.y + t.height - 10);
            continueAt = eng::Vec2(at.x, at.y - t.height / 2 - 15);
            handAt = continueAt + eng::Vec2(100, 0);
            if (step == 11 && portrait) portrait->setVisible(false);
            break;
        case 8:
            size = eng::Size(t.width + 10, t.height + 10);
            at = eng::Vec2(p.x - t.width - 248, p.y);
            continueAt = eng::Vec2(at.x, at.y - t.height / 2 - 20);
            handAt = continueAt + eng::Vec2(100, 0);
            break;
        case 9:
            size = eng::Size(t.width + 5, t.height + 5);
            at = eng::Vec2(p.x - t.width - 238, p.y);
            continueAt = eng::Vec2(at.x, at.y - t.height / 2 + 25);
            // The label is hidden, yet its place still matters: the hand is set from it. Step 10
            // does the same.
            continueHidden = true;
            handAt = continueAt + eng::Vec2(100, 0);
            box->setPositionY(portraitY - 60);
            break;
        case 10:
            size = eng::Size(t.width + 5, t.height + 5);
            at = eng::Vec2(p.x - t.width - 286, p.y);
            continueAt = eng::Vec2(at.x - t.width * 0.6f, at.y - t.height / 2 - 30);
            continueHidden = true;
            handAt = continueAt + eng::Vec2(100, 10);
            box->setPositionY(box->position().y - 200);
            break;
        default:   // steps without a target of their own
            // Undoes the three values set ahead of the switch, so the label goes back into the
            // text box and no highlight or pointer line is made.
            lit = false;
            continueOnLayer = false;
            continueAt = continueInBox;
            break;
        }
    } else if (!how.battle) {
        // Step 13 can do without a target because its frame has a fixed size, but it needs a
        // point, and (0, 0) counts as none. Its y hangs from the window's top: 640 - 318 = 322 for
        // a height of 640.
        const bool pointGiven = target || p != eng::Vec2();
        switch (step) {
        case 13:
            if (!pointGiven) break;
            lit = true;
            size = eng::Size(530, 336);
            at = eng::Vec2(p.x - 92, H - 318);
            break;
        case 14:
            if (!target) break;
            lit = true;
            size = eng::Size(t.width + 10, t.height + 10);
            at = eng::Vec2(p.x - t.width - 186, p.y + t.height - 50);
            break;
        case 16:
            if (!target) break;
            lit = true;
            box->setPositionY(box->position().y + 280);
            size = eng::Size(t.width + 10, t.height + 10);
            at = eng::Vec2(p.x - t.width + 160, p.y + t.height - 60);
            // Station steps keep the label in the text box, so continueAt is in the box's space
            // while handAt is in the layer's; the offsets -255 and 486 carry one over to the
            // other. A label at (610, -298) gives a hand at (355, 188).
            continueAt = eng::Vec2(at.x + 350, at.y - 538);
            handAt = eng::Vec2(continueAt.x - 255, continueAt.y + 486);
            break;
        default:
            break;
        }
    }
    if (hand) hand->setPosition(handAt);
    if (more) {
        // Set before the label has a parent; the position takes its meaning from the parent chosen
        // below.
        more->setPosition(continueAt);
        more->setVisible(!continueHidden);
        if (continueOnLayer) layer->addChild(more, kContinueZ, kContinueTag);
        else box->addChild(more, kTextZ + 1, kContinueTag);
    }
    if (lit) {
        eng::Scale9Sprite* highlight = eng::Scale9Sprite::create("img/guide_img_box.png");
        highlight->setPreferredSize(size);
        highlight->setPosition(at);
        layer->addChild(highlight, kHighlightZ, kHighlightTag);
    }

    std::vector<eng::FiniteAction*> slide;
    // The layer rests at W / 2 + 50. In a window 960 wide that is 530, so a text box at -140
    // stands at 390 in the parent's space.
    slide.push_back(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(W / 2 + 50, 0))));
    // Added for lit steps alone, as the line needs a highlight to point at; it appears once the
    // layer has come to rest.
    if (lit) slide.push_back(eng::CallFunc::create(this, &TutorialPanel::drawPointerLine));
    slide.push_back(eng::DelayTime::create(how.shownSeconds - kSlideSeconds));
    slide.push_back(eng::EaseExponentialIn::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(-(W + 50), 0))));
    // A step nobody taps ends here by itself, with the same action and notification as a tapped
    // one.
    slide.push_back(eng::CallFunc::create(this, &TutorialPanel::slideOutFinished));
    layer->runAction(eng::Sequence::create(slide));
}

void TutorialPanel::drawPointerLine() {
    eng::Node* box = getTextBox();
    eng::Node* highlight = getHighlight();
    BATTLE_ASSERT(kSource, box, "No text box!");
    BATTLE_ASSERT(kSource, highlight, "No highlight!");
    if (!box || !highlight) return;
    const float b = box->position().x;
    const float h = box->contentSize().height;
    const eng::Vec2 c = worldCentre(highlight);
    const float k = highlight->contentSize().height;
    eng::Vec2 start, end;
    // The start is in the text box's space and the end in world space. Subtracting b cancels the
    // box's own offset: with b = -140, step 3 starts at x 190. Steps 3, 10, 13 and 14 end 4 inside
    // the highlight's lower edge, the others 6 inside its upper edge.
    switch (step_) {
    case 3:
        start = eng::Vec2(50 - b, h - 10);
        end = eng::Vec2(c.x - 60, c.y - k / 2 + 4);
        break;
    case 4:
    case 5:
    case 6:
    case 11:
        start = eng::Vec2(10 - b, 10);
        end = eng::Vec2(c.x, c.y + k / 2 - 6);
        break;
    case 10:
        start = eng::Vec2(box->contentSize().width / 2 - b + 70, h / 2);
        end = eng::Vec2(c.x, c.y - k / 2 + 4);
        break;
    case 13:
        start = eng::Vec2(10 - b, h - 10);
        end = eng::Vec2(c.x - 110, c.y - k / 2 + 4);
        break;
    case 14:
        start = eng::Vec2(50 - b, h - 10);
        end = eng::Vec2(c.x, c.y - k / 2 + 4);
        break;
    case 16:
        start = eng::Vec2(100 - b, 10);
        end = eng::Vec2(c.x - 50, c.y + k / 2 - 6);
        break;
    default:   // 8, 9 and every other step
        start = eng::Vec2(50 - b, 10);
        end = eng::Vec2(c.x, c.y + k / 2 - 6);
        break;
    }
    // Brings the end into the box's space, where the start already is and where the line will be a
    // child.
    const eng::Vec2 to = box->convertToNodeSpace(end);
    // For dx 30 and dy 40 the length is 50 and the angle about 53.1 degrees, which gives a
    // rotation of about 36.9.
    const float dx = to.x - start.x, dy = to.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;   // nothing to point along
    eng::Scale9Sprite* line = eng::Scale9Sprite::create("img/blue.png");
    // Anchored at the middle of its foot, the line stands on start and turns about that point, so
    // its far end lands on the target point.
    line->setAnchorPoint(eng::Vec2(0.5f, 0));
    line->setPreferredSize(eng::Size(kLineWidth, length));
    line->setPosition(start);
    // A rotation of 0 points up and rotations turn clockwise.
    line->setRotation(90 - std::atan2(dy, dx) * kDegreesPerRadian);
    box->addChild(line, kLineZ, kPointerLineTag);
}

// Null without a parent or when no step is showing; the other methods take null as the sign that
// there is nothing to act on.
eng::Node* TutorialPanel::getPanelLayer() const { return parent() ? parent()->getChildByTag(kPanelLayerTag) : nullptr; }

eng::Node* TutorialPanel::getTextBox() const {
    eng::Node* layer = getPanelLayer();
    return layer ? layer->getChildByTag(kTextBoxTag) : nullptr;
}

eng::Node* TutorialPanel::getHighlight() const {
    eng::Node* layer = getPanelLayer();
    return layer ? layer->getChildByTag(kHighlightTag) : nullptr;
}

eng::Node* TutorialPanel::getHand() const {
    eng::Node* layer = getPanelLayer();
    return layer ? layer->getChildByTag(kHandTag) : nullptr;
}

eng::Node* TutorialPanel::getContinueLabel() const {
    eng::Node* layer = getPanelLayer();
    if (!layer) return nullptr;
    if (eng::Node* onLayer = layer->getChildByTag(kContinueTag)) return onLayer;
    eng::Node* box = getTextBox();
    return box ? box->getChildByTag(kContinueTag) : nullptr;
}

eng::Node* TutorialPanel::getPointerLine() const {
    eng::Node* box = getTextBox();
    return box ? box->getChildByTag(kPointerLineTag) : nullptr;
}

eng::Node* TutorialPanel::getPortraitNode() const {
    eng::Node* layer = getPanelLayer();
    return layer ? layer->getChildByTag(kPortraitTag) : nullptr;
}

// The world area where a tap counts: empty with no step showing, the whole panel for step 7, the
// text box for steps 3, 13 and 14 and for steps without a highlight, and otherwise the highlight.
eng::Rect TutorialPanel::acknowledgeRect() const {
    if (!getPanelLayer()) return eng::Rect();
    if (step_ == 7) return eng::Rect(eng::Vec2(0, 0), contentSize());
    eng::Node* box = getTextBox();
    eng::Node* highlight = getHighlight();
    const bool onBox = step_ == 3 || step_ == 13 || step_ == 14 || !highlight;
    eng::Node* area = onBox ? box : highlight;
    BATTLE_ASSERT(kSource, area, "No text box!");
    return area ? area->worldBoundingBox() : eng::Rect();
}

bool TutorialPanel::onTouchBegan(eng::Touch* touch) {
    if (!getPanelLayer()) return false;
    const eng::Rect area = acknowledgeRect();
    // The width test turns away the empty rectangle. The area is worked out at each touch, so it
    // follows the layer while it slides.
    if (area.size.width <= 0 || !area.contains(touch->location())) return false;
    if (step_ == 9) {
        if (eng::MenuItem* skill = guidedSkillButton()) skill->selected();
    }
    return true;
}

// Where the finger lifts is not checked; the touch was accepted by its starting point. The delay
// leaves the step on screen until displayAnimate runs.
void TutorialPanel::onTouchEnded(eng::Touch*) { scheduleOnce(&TutorialPanel::displayAnimate, kTapDelay); }

void TutorialPanel::slideOutFinished() { displayAnimate(0); }

void TutorialPanel::performStepAction() {
    switch (step_) {
    case 4:
    case 5:
    case 6:
        // Steps 4, 5 and 6 order fighter slots 1, 2 and 3.
        if (gGame) gGame->getBuilder().tryScheduleBuild(gGame->getFighterSlot(step_ - 3));
        break;
    case 9:
        // Also reached when the step runs out untapped, where onTouchBegan has not selected the
        // button.
        if (eng::MenuItem* skill = guidedSkillButton()) skill->selected();
        break;
    case 11:
        if (gGame) gGame->popGuardBuild();
        break;
    default:
        break;
    }
}

void TutorialPanel::displayAnimate(float) {
    // The slide-out may finish while a tap's delay is still running. Cancelling the pending call
    // keeps it from ending the next step, and the layer test below stops a second run for the same
    // step.
    unschedule(&TutorialPanel::displayAnimate);
    eng::Node* layer = getPanelLayer();
    if (!layer) return;
    // The notification may take the panel off the stage for good (the guide ends).
    eng::Retained<TutorialPanel> keep(this);
    performStepAction();
    layer->removeAllChildren();
    layer->removeFromParent();
    // Posted last, with the old layer already gone, so a listener may show the next step from
    // inside this call without that new layer being removed here.
    eng::NotificationCenter::instance().post(kNotification, eng::IntValue::create(step_));
}
