/*
 * Keeps one build button in step with its slot. initWithSlot creates the sprites and reads the
 * slot's state once; after that, onSlotEvent applies each change to the light, the cost colour and
 * the free-build label. The pressed look is separate: touchState and normalState animate the
 * icon's scale and a glow without touching the slot's state. The light and the free label come and
 * go during the view's life, so their pointers are replaced or cleared together with the nodes.
 */
#include "Layers/FighterSlotView.h"

#include <cstdio>

#include "Game/Game.h"
#include "Game/FighterSlot.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "UI/CreaterEx.h"
#include "UI/LangText.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr const char* kCostBoxImage = "img/battle_ui/plain_spar_box.png";
constexpr const char* kDarkLight = "img/battle_ui/plain_light_disabled.png";
constexpr const char* kGlowImage = "img/main_under.png";
const eng::Vec2 kIconPosition(47.5f, 72);
const eng::Vec2 kCostBoxPosition(47.5f, 34);
const eng::Vec2 kLightPosition(47.5f, 87);
// The icon draws over the light, and both draw over the cost box and the glow, which are added at
// 0. kCostZ orders labels inside the cost box, so it does not compete with the other two.
constexpr int kIconZ = 101;
constexpr int kLightZ = 100;
constexpr int kCostZ = 200;
const eng::Color3B kCostColor(0, 215, 215);
const eng::Color3B kShortColor(255, 0, 0);
const eng::Color3B kFreeColor(0, 255, 0);

// A count of 3 gives the translated word followed by " x3". A text longer than the buffer is cut
// short.
std::string freeText(int count) {
    char text[128];
    std::snprintf(text, sizeof text, "%s x%d", langText("free").c_str(), count);
    return text;
}

} // namespace

FighterSlotView* FighterSlotView::create(FighterSlot* slot) {
    auto* view = new FighterSlotView();
    if (!view->initWithSlot(slot)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool FighterSlotView::initWithSlot(FighterSlot* slot) {
    // slot_ is still null on this path, so when create deletes the view the destructor has nothing
    // to unregister.
    if (!slot) return false;
    slot_ = slot;
    setContentSize(getSlotViewSize());
    FighterType* type = slot->getType();

    // A fighter whose icon cannot be made gets a button without one.
    icon_ = type ? FighterType::genIcon(type, slot->getLevel(), true) : nullptr;
    if (icon_) {
        icon_->setAnchorPoint(eng::Vec2(0.5f, 0));
        icon_->setPosition(kIconPosition);
        if (gGame && gGame->getScheduler()) icon_->setScheduler(gGame->getScheduler());
        addChild(icon_, kIconZ, kIconTag);
    }

    costBox_ = eng::Sprite::create(kCostBoxImage);
    costBox_->setPosition(kCostBoxPosition);
    addChild(costBox_, 0);
    const FighterLevel* level = slot->getFLevel();
    char cost[24];
    // A slot without level data shows a cost of 0. The label itself may fail to be created, which
    // is why later uses of cost_ check it first.
    std::snprintf(cost, sizeof cost, "%d", level ? level->buildCost : 0);
    const eng::Size box = costBox_->contentSize();
    cost_ = CreaterEx::createAtlasText(nullptr, cost, eng::Vec2(0.5f, 0.5f), eng::Vec2(box.width / 2, box.height / 2),
                                       0.6f, 255, kCostColor, true);
    if (cost_) costBox_->addChild(cost_, kCostZ);

    slot->addObserver(this);
    // Events only report later changes, so the starting light, colour and free builds are read
    // from the slot here.
    enableBuild(slot->readyForNextBuild());
    setCostRed(slot->hasFlag(kSlotFlagNoMoney));
    if (slot->getFreeBuilds() > 0) showFreeBuilds(slot->getFreeBuilds());
    return true;
}

FighterSlotView::~FighterSlotView() {
    // The slot may be gone with its world: only one the world still lists is told.
    if (!slot_ || !gGame) return;
    // Only pointer values are compared until a match is found, so a slot that has already been
    // destroyed is never dereferenced.
    for (int i = 1; i <= gGame->fighterSlotCount(); ++i)
        if (gGame->getFighterSlot(i) == slot_) {
            slot_->removeObserver(this);
            break;
        }
}

bool FighterSlotView::isGuardian() const {
    const FighterType* type = slot_ ? slot_->getType() : nullptr;
    return type && type->type == kFighterGuardian;
}

void FighterSlotView::enableBuild(bool on) {
    // The test of light_ lets the first call create a sprite even when on is false, the value
    // lightOn_ starts with.
    if (light_ && on == lightOn_) return;
    if (light_) light_->removeFromParent();
    const FighterType* type = slot_ ? slot_->getType() : nullptr;
    const char* lit = type ? FighterType::getLightIcon(type->type) : nullptr;
    // A type without a light image gets the dark one even when on is true. lightOn_ still becomes
    // true, so the build bar can pick the button.
    light_ = eng::Sprite::create(on && lit ? lit : kDarkLight);
    light_->setPosition(kLightPosition);
    addChild(light_, kLightZ, kLightTag);
    lightOn_ = on;
}

void FighterSlotView::setCostRed(bool red) {
    if (cost_) cost_->setColor(red ? kShortColor : kCostColor);
}

void FighterSlotView::showFreeBuilds(int count) {
    if (!free_) {
        free_ = eng::Label::create(freeText(count), "Helvetica", 16);
        free_->setColor(kFreeColor);
        // The free text takes the cost's place inside the cost box. The cost is hidden rather than
        // removed, since it returns when the free builds run out.
        if (cost_) {
            free_->setAnchorPoint(cost_->anchorPoint());
            free_->setPosition(cost_->position());
        }
        costBox_->addChild(free_, kCostZ);
    } else {
        free_->setString(freeText(count));
    }
    if (cost_) cost_->setVisible(false);
}

void FighterSlotView::touchState() {
    if (icon_) {
        // Press and release share one action tag, so each stops the other first; otherwise two
        // scale actions would pull the icon to different sizes. The press overshoots to 1.3,
        // settles at 1.2 and holds there until normalState brings it back to 1.
        icon_->stopActionByTag(kLookActionTag);
        eng::Action* press = eng::Sequence::create({eng::EaseSineOut::create(eng::ScaleTo::create(0.04f, 1.3f)),
                                                    eng::EaseSineIn::create(eng::ScaleTo::create(0.02f, 1.2f))});
        press->setTag(kLookActionTag);
        icon_->runAction(press);
    }
    // A glow from an earlier press may still be fading out. Removing it leaves one node under the
    // tag, the one normalState will look up.
    removeChildByTag(kGlowTag);
    eng::Sprite* glow = eng::Sprite::create(kGlowImage);
    glow->setBlendFunc(eng::BlendFunc::additive());
    glow->setPosition((icon_ ? icon_->position() : kIconPosition) + eng::Vec2(0, 10));
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.3f));
    // The glow starts invisible at five times its size, then shrinks and brightens together over
    // 0.3 seconds.
    glow->setOpacity(0);
    glow->setScale(5);
    addChild(glow, 0, kGlowTag);
    glow->runAction(eng::Spawn::create({eng::EaseExponentialOut::create(eng::ScaleTo::create(0.3f, 0.9f, 0.7f)),
                                        eng::FadeTo::create(0.3f, 235)}));
}

// Also works on a button that is not pressed: the icon scales to the size it already has and no
// glow is found. The build bar relies on this when touches outside it reach a waiting guardian
// again.
void FighterSlotView::normalState() {
    if (icon_) {
        icon_->stopActionByTag(kLookActionTag);
        eng::Action* release = eng::EaseSineInOut::create(eng::ScaleTo::create(0.02f, 1));
        release->setTag(kLookActionTag);
        icon_->runAction(release);
    }
    if (eng::Node* glow = getChildByTag(kGlowTag))
        glow->runAction(eng::Sequence::create({eng::FadeTo::create(0.3f, 0), eng::RemoveSelf::create()}));
}

bool FighterSlotView::hitTest(eng::Vec2 worldPoint) const {
    const eng::Vec2 p = convertToNodeSpace(worldPoint);
    const eng::Size s = contentSize();
    // Points on the edge miss: in a view 95 wide, x = 94 hits and x = 95 does not.
    return p.x > 0 && p.y > 0 && p.x < s.width && p.y < s.height;
}

void FighterSlotView::onSlotEvent(FighterSlot* slot, int event, const void*) {
    if (slot != slot_ || !slot_) return;
    switch (event) {
    case kSlotEventReady:
        enableBuild(true);
        setCostRed(false);
        break;
    case kSlotEventBlocked:
        // Only money darkens the button; a cooldown or a cap leaves it as it is.
        if (slot_->hasFlag(kSlotFlagNoMoney)) {
            enableBuild(false);
            setCostRed(true);
        }
        break;
    case kSlotEventFreeBuild: {
        const int count = slot_->getFreeBuilds();
        if (count > 0) {
            // While free builds remain, only the number changes and the cost stays hidden.
            if (free_) free_->setString(freeText(count));
            break;
        }
        if (free_) {
            free_->removeFromParent();
            free_ = nullptr;
        }
        // The cost is about to show again, so its colour is worked out afresh. It turns red only
        // when the slot cannot build and money is a reason; a cooldown alone leaves it in the
        // normal colour.
        setCostRed(!slot_->readyForNextBuild() && slot_->hasFlag(kSlotFlagNoMoney));
        if (cost_) cost_->setVisible(true);
        break;
    }
    default: break;
    }
}
