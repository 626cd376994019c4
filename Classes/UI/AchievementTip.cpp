/*
 * Builds the toast beyond the right edge, slides it in when it first enters a parent and takes it
 * out again on a timer. init arms the timer, onEnter settles the height and starts the slide,
 * timeOver slides the toast out, and anmEnd removes it. Toasts keep no common list: a new one
 * finds its predecessor among the parent's children by tag.
 */
#include "UI/AchievementTip.h"

#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr const char* kSound = "Sounds/sound_get_achievement.mp3";
const eng::Size kBox(455, 80);
constexpr float kBoxRight = 25;              // of the window's centre
constexpr float kStartHeight = 0.9f;         // of the window height
constexpr float kSlideSeconds = 0.5f;
constexpr float kOutPastWidth = 0.9f;        // of the window width, plus the toast's width
const eng::Size kCaptionBox(200, 34);
constexpr float kCaptionX = 50;
const eng::Color3B kCaptionColor(50, 50, 50);
const eng::Size kNameBox(300, 34);
constexpr float kNameX = 290;
const eng::Color3B kNameColor(110, 45, 0);

} // namespace

AchievementTip* AchievementTip::initLayer(const char* text) {
    auto* tip = new AchievementTip();
    if (!tip->init(text)) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool AchievementTip::init(const char* text) {
    const eng::Size win = eng::Director::instance().winSize();
    const bool chinese = gLanguage.getLanCode() == kLangZh;
    const char* font = gLanguage.getString("font_name");

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/new_achievement_box.png");
    box->setPreferredSize(kBox);
    box->setPosition(win.width / 2 + kBoxRight, 0);
    addChild(box);
    box_ = box;

    eng::Sprite* icon = eng::Sprite::create("img/icons/icon_new_achievement.png");
    icon->setPosition(0, kBox.height / 2);
    box->addChild(icon);

    eng::Label* caption = eng::Label::create(gLanguage.getString("new_achievement"), font, chinese ? 22 : 18,
                                             kCaptionBox, eng::TextHAlign::Left, eng::TextVAlign::Center);
    caption->setAnchorPoint(eng::Vec2(0, 0.5f));
    caption->setPosition(kCaptionX, kBox.height / 2);
    caption->setColor(kCaptionColor);
    box->addChild(caption);

    name_ = eng::Label::create(text ? text : "", font, chinese ? 24 : 20, kNameBox, eng::TextHAlign::Center,
                               eng::TextVAlign::Center);
    name_->setPosition(kNameX, kBox.height / 2);
    name_->setColor(kNameColor);
    box->addChild(name_);

    // The whole layer starts one window width to the right, so moving it to x 0 brings the box to
    // rest 25 right of the window's centre.
    setPosition(win.width, win.height * kStartHeight);
    setTag(kTag);
    // The half-second slide in is not added to this delay, so the toast rests for less than the
    // full two seconds.
    scheduleOnce(&AchievementTip::timeOver, kShowSeconds);
    return true;
}

void AchievementTip::onEnter() {
    Layer::onEnter();
    if (placed_) return;
    placed_ = true;
    // The toast shown until now moves out of the way of the newest one's tag.
    if (eng::Node* parentNode = parent()) {
        // Retagging leaves kTag on the newest toast, so the search can stop at its first match. In
        // a window 960 high the first toast sits at 864, the next at 784, and a third at 704 if
        // the second is still there.
        for (eng::Node* other : parentNode->children()) {
            if (other == this || other->tag() != kTag) continue;
            other->setTag(kOlderTag);
            setPositionY(other->position().y - kStackStep);
            break;
        }
    }
    setTag(kTag);
    // The height must be settled before this, since the target takes its y from the current
    // position.
    runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, position().y))));
    playButtonSound(kSound);
}

void AchievementTip::timeOver(float) {
    const eng::Size win = eng::Director::instance().winSize();
    const float outX = win.width * kOutPastWidth + contentSize().width;
    // The current y is kept, so a stacked toast leaves at its own height. The removal comes last
    // in the sequence, once the slide has ended.
    runAction(eng::Sequence::create({
        eng::EaseExponentialIn::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(outX, position().y))),
        eng::CallFunc::create(this, &AchievementTip::anmEnd),
    }));
}

void AchievementTip::anmEnd() { removeFromParent(); }
