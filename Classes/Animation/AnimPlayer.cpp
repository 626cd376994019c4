/*
 * Runs frame animations on sprites and keeps the record of those still playing. A play looks up
 * the catalogue entry and its cached frames, lists a new VDAnimation under the next id and runs a
 * frame action on the sprite. It ends either through the relay, which leads to onAnimationFinished
 * and tells the observers, or through a stop, which does not. Both ways unlist the instance first,
 * then give a pool sprite back and delete the VDAnimation, so callers must drop their pointer once
 * a play has ended.
 */
#include "Animation/AnimPlayer.h"

#include <uthash.h>

#include <vector>

#include "Animation/AnimConfig.h"
#include "Animation/AnimManager.h"
#include "Animation/AnimationObserver.h"
#include "Animation/VDAnimation.h"
#include "Game/BattleAssert.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

// The same node sits in the hash table and in byId_, so it has to leave both before it is deleted.
// The id is repeated here because uthash needs the key inside the node.
struct tAnimInstanceElement {
    int id;
    VDAnimation* animation;   // owned by the player
    UT_hash_handle hh;
};

namespace {

constexpr const char* kSource = "jni/../../Classes/Animation/AnimPlayer";

bool isFrameAnimation(const AnimConfig* config) {
    return config && (config->type == kAnimSprites || config->type == kAnimSpriteFrames);
}

} // namespace

AnimPlayer::AnimPlayer(AnimManager* catalogue) : catalogue_(catalogue), relay_(new AnimationObserver(this)) {}

// Stopping comes first because it moves playing pool sprites into freePool_, which would otherwise
// fill again after being cleared.
AnimPlayer::~AnimPlayer() {
    stopAllAnimation();
    freePool_.clear();
    busy_.clear();
    relay_->detach();
    relay_->release();
}

// Reaches a pool sprite when newSprite next hands it out; those already playing keep the scheduler
// they have.
void AnimPlayer::setScheduler(eng::Scheduler* scheduler) { scheduler_ = scheduler; }

// Plays on the caller's own sprite. Its parent and position are left alone, but its frame, z order
// and, if the entry has one, blend function are changed and not restored at the end.
VDAnimation* AnimPlayer::playAnimation(const char* name, eng::Node* node, int z) {
    BATTLE_ASSERT(kSource, node, "");
    if (!node || !name) return nullptr;
    AnimConfig* config = catalogue_ ? catalogue_->getAnimation(name) : nullptr;
    if (!config) {
        BATTLE_ASSERT(kSource, false, "Can't find animation");
        return nullptr;
    }
    if (!isFrameAnimation(config)) return nullptr;
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    eng::Animation* frames = eng::AnimationCache::instance().get(name);
    if (!sprite || !frames) {
        // Frames play only on sprites, and only once the catalogue put them in the cache.
        BATTLE_ASSERT(kSource, false, "Can't find animation");
        return nullptr;
    }
    if (findAnimation(nextId_)) return nullptr;

    VDAnimation* animation = allocAnimation();
    animation->id = nextId_++;
    animation->ownSprite = false;
    animation->node = node;
    animation->config = config;
    // Listed before the action runs, because onAnimationFinished ignores an instance it cannot
    // find by id.
    listInstance(new tAnimInstanceElement{animation->id, animation, {}});

    if (frames->frameCount() > 0) sprite->setSpriteFrame(frames->frames()[0]);
    if (config->frames && config->frames->hasBlend) sprite->setBlendFunc(config->frames->blend);
    startFrames(animation, frames);
    node->setZOrder(z);
    return animation;
}

// Plays on a pool sprite added to parent at point; the sprite returns to the pool when the play
// ends.
VDAnimation* AnimPlayer::playAnimation(const char* name, eng::Node* parent, eng::Vec2 point, int z) {
    BATTLE_ASSERT(kSource, catalogue_, "");
    BATTLE_ASSERT(kSource, parent, "");
    if (!catalogue_ || !parent || !name) return nullptr;
    AnimConfig* config = catalogue_->getAnimation(name);
    if (!config) {
        BATTLE_ASSERT(kSource, false, "No such animation");
        return nullptr;
    }
    if (!isFrameAnimation(config)) return nullptr;
    eng::Animation* frames = eng::AnimationCache::instance().get(name);
    if (!frames) {
        BATTLE_ASSERT(kSource, false, "No such animation");
        return nullptr;
    }
    if (findAnimation(nextId_)) {
        BATTLE_ASSERT(kSource, false, "animation id used up");
        return nullptr;
    }

    VDAnimation* animation = allocAnimation();
    animation->id = nextId_++;
    eng::Sprite* sprite = newSprite();
    animation->ownSprite = true;
    animation->node = sprite;
    animation->config = config;
    listInstance(new tAnimInstanceElement{animation->id, animation, {}});

    // Comes after newSprite, which puts a recycled sprite back to normal blending.
    if (config->frames && config->frames->hasBlend) sprite->setBlendFunc(config->frames->blend);
    // newSprite does not reset the picture, so this replaces what a recycled sprite showed last.
    if (frames->frameCount() > 0) sprite->setSpriteFrame(frames->frames()[0]);
    sprite->setPosition(point);
    parent->addChild(sprite, z);
    startFrames(animation, frames);
    return animation;
}

void AnimPlayer::startFrames(VDAnimation* animation, eng::Animation* frames) {
    eng::Animate* animate = eng::Animate::create(frames);
    eng::Action* action = nullptr;
    // An endless animation gets no closing callback: it ends only by a stop, and its observers are
    // not told.
    if (animation->config->frames && animation->config->frames->forever) {
        action = eng::RepeatForever::create(animate);
    } else {
        eng::Callback<eng::Node*, void*> relay(relay_, &AnimationObserver::onAnimationFinished);
        // The callback carries the bare instance pointer, so a stop must end this action before
        // the instance is deleted.
        action = eng::Sequence::create({animate, eng::CallFuncND::create(relay, animation)});
    }
    animation->action = action;
    animation->node->runAction(action);
}

void AnimPlayer::stopAnimation(VDAnimation* animation) {
    BATTLE_ASSERT(kSource, animation, "");
    if (!animation) return;
    // By pointer: an instance that is no longer listed (stopped or finished already) is
    // left alone rather than freed twice.
    tAnimInstanceElement* element = nullptr;
    tAnimInstanceElement* next = nullptr;
    HASH_ITER(hh, instances_, element, next) {
        if (element->animation == animation) {
            // The element is deleted in here, so the walk must not go on from it.
            stopInstance(element);
            return;
        }
    }
    BATTLE_ASSERT(kSource, false, "no such animation instance");
}

int AnimPlayer::stopAnimation(int id) {
    tAnimInstanceElement* element = instanceById(id);
    if (!element) return 1;
    stopInstance(element);
    return 0;
}

void AnimPlayer::stopAllAnimation() {
    tAnimInstanceElement* element = nullptr;
    tAnimInstanceElement* next = nullptr;
    // The next node is fetched before each stop, which deletes the current one. A stop calls no
    // observer, so none can start a new play during the walk.
    HASH_ITER(hh, instances_, element, next) stopInstance(element);
    BATTLE_ASSERT(kSource, instances_ == nullptr, "test if null when all deled");
}

void AnimPlayer::stopInstance(tAnimInstanceElement* element) {
    VDAnimation* animation = element->animation;
    // Deletes the element, which is why the animation pointer is read from it beforehand.
    unlistInstance(element);
    if (animation->ownSprite) {
        // The cast holds because ownSprite is set only for nodes that came from newSprite.
        recycleSprite(static_cast<eng::Sprite*>(animation->node.get()));
    } else if (animation->node && animation->action) {
        // The node stays where its owner put it; only the frames stop.
        animation->node->stopAction(animation->action.get());
    }
    // Stopped observers are not told.
    animation->observers.clear();
    releaseAnimation(animation);
}

void AnimPlayer::recycleSprite(eng::Sprite* sprite) {
    if (!sprite) return;
    // Holds the sprite while it changes lists and leaves its parent, each of which may drop a
    // reference.
    eng::Retained<eng::Sprite> keep(sprite);
    freePool_.push(sprite);
    long at = busy_.lastIndexOf(sprite);   // short plays end first: look among the newest
    if (at >= 0) busy_.removeAt(static_cast<size_t>(at));
    sprite->removeFromParent();
}

VDAnimation* AnimPlayer::findAnimation(int id) const {
    tAnimInstanceElement* element = instanceById(id);
    return element ? element->animation : nullptr;
}

void AnimPlayer::listInstance(tAnimInstanceElement* element) {
    HASH_ADD_INT(instances_, id, element);
    // An emptied window starts again at the new id, so the ids skipped in between take no slots.
    if (byId_.empty()) firstId_ = element->id;
    if (element->id < firstId_) {
        byId_.insert(byId_.begin(), static_cast<size_t>(firstId_ - element->id), nullptr);
        firstId_ = element->id;
    }
    size_t at = static_cast<size_t>(element->id - firstId_);
    // Ids with no live instance get null slots: with firstId_ 5 and one slot, listing id 8 gives
    // at = 3 and grows the window to four, the middle two null.
    if (at >= byId_.size()) byId_.resize(at + 1, nullptr);
    byId_[at] = element;
}

void AnimPlayer::unlistInstance(tAnimInstanceElement* element) {
    HASH_DEL(instances_, element);
    // Done before the delete, since the slot is worked out from the element's id.
    if (instanceById(element->id) == element) byId_[static_cast<size_t>(element->id - firstId_)] = nullptr;
    delete element;
    // Ids only grow: the window starts at the oldest instance still playing.
    while (!byId_.empty() && !byId_.front()) {
        // With ids 5 and 8 playing, the end of 5 drops its slot and the two null ones after it,
        // and firstId_ becomes 8.
        byId_.pop_front();
        ++firstId_;
    }
    while (!byId_.empty() && !byId_.back()) byId_.pop_back();
}

tAnimInstanceElement* AnimPlayer::instanceById(int id) const {
    // The lower bound is tested first, because a negative difference would turn into a huge
    // size_t. An id inside the window may still give null if its instance has ended.
    if (id < firstId_ || static_cast<size_t>(id - firstId_) >= byId_.size()) return nullptr;
    return byId_[static_cast<size_t>(id - firstId_)];
}

size_t AnimPlayer::playingCount() const { return HASH_COUNT(instances_); }

// A target is registered once per animation: a second call with the same target keeps the first
// callback. The target stays retained until it is removed or the play ends.
void AnimPlayer::addAnimationObserver(VDAnimation* animation, eng::Object* target,
                                      eng::Callback<VDAnimation*> callback) {
    BATTLE_ASSERT(kSource, animation && target && callback, "");
    if (!animation || !target || !callback) return;
    for (const AnimationObserverRecord& record : animation->observers)
        if (record.target.get() == target) return;
    if (animation->observers.empty()) animation->observers.reserve(1);
    animation->observers.push_back(AnimationObserverRecord{eng::Retained<eng::Object>(target), std::move(callback)});
}

void AnimPlayer::removeAnimationObserver(VDAnimation* animation, eng::Object* target) {
    if (!animation) return;
    for (auto it = animation->observers.begin(); it != animation->observers.end(); ++it) {
        if (it->target.get() == target) {
            // Erasing invalidates the iterator, so the loop ends here; one match is enough, as a
            // target is listed once.
            animation->observers.erase(it);
            return;
        }
    }
}

// Hands out the sprite recycled last, or a new one when the pool is empty, and enters it in busy_.
// Position, frame and parent are left to the caller.
eng::Sprite* AnimPlayer::newSprite() {
    if (freePool_.empty()) {
        eng::Sprite* sprite = eng::Sprite::create();
        if (scheduler_) sprite->setScheduler(scheduler_.get());
        busy_.push(sprite);
        return sprite;
    }
    // Keeps the sprite alive while it moves from one list to the other.
    eng::Retained<eng::Sprite> sprite(freePool_.last());
    busy_.push(sprite.get());
    freePool_.removeAt(freePool_.size() - 1);
    // The sprite may have been made before the current scheduler was set.
    if (scheduler_ && sprite->scheduler() != scheduler_.get()) sprite->setScheduler(scheduler_.get());
    // An earlier user may have changed these properties, and they would otherwise show in the next
    // play.
    sprite->setScale(1);
    sprite->setRotation(0);
    sprite->setOpacity(255);
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The sprite's own default; textures hold straight alpha.
    sprite->setBlendFunc(eng::BlendFunc::normal());
    return sprite.get();
}

VDAnimation* AnimPlayer::allocAnimation() { return new VDAnimation(); }

// Frees the instance but does not unlist it; callers take it out of the table first, or the table
// would keep a dangling pointer.
void AnimPlayer::releaseAnimation(VDAnimation* animation) {
    if (!animation) return;
    animation->observers.clear();
    animation->node.reset();
    animation->action.reset();
    eng::log("Delete Animation Instance: %p", static_cast<void*>(animation));
    delete animation;
}

void AnimPlayer::onAnimationFinished(eng::Node*, VDAnimation* animation) {
    if (!animation) return;
    tAnimInstanceElement* element = instanceById(animation->id);
    if (!element || element->animation != animation) return;
    // Unlisted before the observers run, so one that stops this id gets 1 back instead of deleting
    // the instance a second time.
    unlistInstance(element);
    // The observers may stop, play or unregister while they are told.
    std::vector<AnimationObserverRecord> observers = animation->observers;
    // The loop runs over a copy, so an observer removed by an earlier callback is still told. The
    // instance is valid during the call and deleted soon after.
    for (const AnimationObserverRecord& record : observers) record.callback(animation);
    // Recycled after the callbacks: they can still use the node, and a play they start cannot be
    // given this sprite.
    if (animation->ownSprite) recycleSprite(static_cast<eng::Sprite*>(animation->node.get()));
    releaseAnimation(animation);
}
