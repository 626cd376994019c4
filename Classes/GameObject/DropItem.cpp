/*
 * Carries a reward through three states: scattering, flying and arrived. onEnter starts a short
 * random move, and update counts down the wait, stops that move and then closes in on the target
 * node a step at a time. On arrival the drop goes to gGame->onDropTipOk, or just leaves its parent
 * when there is no game.
 */
#include "GameObject/DropItem.h"

#include <cstdlib>
#include <string>

#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "Model/FragmentManager.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace {
constexpr float kScatterSeconds = 1;
constexpr int kScatterSpread = 120;    // the scatter lands within +-60 of the kill
// The step ignores dt: a drop 100 away is 86 away after one update and about 74 after two.
constexpr float kFlyShare = 0.14f;     // of the remaining distance per update
// Compared with a squared distance, so a drop has arrived at about 5.7 units from its goal.
constexpr float kArrivedSq = 32;
const eng::Vec2 kAbovePortrait(0, 75);

std::string iconOf(int kind, int id) {
    switch (kind) {
        case DropItem::kKindArticle: return _getArticleIcon(id);
        case DropItem::kKindFragment: {
            const char* icon = FragmentManager::getFragIcon(id);
            return icon ? icon : "";
        }
        case DropItem::kKindGems: return "img/icons/icon_gem.png";
        case DropItem::kKindOre: return "img/icons/icon_spar.png";
        case DropItem::kKindDiamonds: return "img/icons/icon_diamond.png";
        default: return "";
    }
}
} // namespace

DropItem::~DropItem() { eng::log("DropTip Released ."); }

DropItem* DropItem::create(int kind, int id, int amount, eng::Node* target, float wait) {
    auto* drop = new DropItem();
    if (!drop->init(kind, id, amount, target, wait)) {
        delete drop;
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

bool DropItem::init(int kind, int id, int amount, eng::Node* target, float wait) {
    if (kind < kKindArticle || kind > kKindDiamonds) return false;
    std::string icon = iconOf(kind, id);
    if (!icon.empty()) setTexture(eng::TextureCache::instance().addImage(icon));
    kind_ = kind;
    id_ = id;
    amount_ = amount;
    target_ = target;
    wait_ = wait;
    scatter_ = true;
    state_ = kScattering;
    return true;
}

void DropItem::onEnter() {
    eng::Sprite::onEnter();
    state_ = kScattering;
    // The remainder is 0 to 119, so each offset runs from -60 to 59.
    float dx = static_cast<float>(lrand48() % kScatterSpread - kScatterSpread / 2);
    float dy = static_cast<float>(lrand48() % kScatterSpread - kScatterSpread / 2);
    eng::Action* scatter =
        eng::EaseExponentialOut::create(eng::MoveTo::create(kScatterSeconds, position() + eng::Vec2(dx, dy)));
    scatter->setTag(kScatterTag);
    runAction(scatter);
}

eng::Vec2 DropItem::goal() const {
    eng::Node* target = target_.get();
    eng::Node* parent = this->parent();
    // Without a portrait to fly to (no captain panel) the drop has arrived where it is.
    if (!target || !target->parent() || !parent) return position();
    // The two nodes may have different parents, so the point goes through world space. It is
    // worked out anew on each flying update, so a moving portrait is still met.
    eng::Vec2 world = target->parent()->convertToWorldSpace(target->position() + kAbovePortrait);
    return parent->convertToNodeSpace(world);
}

void DropItem::update(float dt) {
    setRotation(rotation() + dt * spin_);
    if (state_ == kScattering) {
        wait_ -= dt;
        if (wait_ > 0) return;
        // A wait shorter than the one-second scatter would otherwise leave that move changing the
        // position during the flight.
        stopActionByTag(kScatterTag);
        state_ = kFlying;
        return;
    }
    if (state_ != kFlying) return;
    eng::Vec2 to = goal();
    eng::Vec2 at = position();
    at = at + (to - at) * kFlyShare;
    setPosition(at);
    if (distSq(at, to) > kArrivedSq) return;
    // Later updates now stop at the state check above, so the drop is handed over once.
    state_ = kArrived;
    if (gGame) gGame->onDropTipOk(this);
    else removeFromParent();
}
