#pragma once
// Plays the catalogue's frame animations during a battle: on a node the caller owns, or
// on a pooled sprite placed at a map point (explosions, hits, thrusters, the heal glow).
// Each play is a VDAnimation with an id; callers stop it by pointer or id and may ask to
// be told when it ends. Owned by the battle world; its pool sprites run on the battle
// scheduler once the battle starts.

#include <cstddef>
#include <deque>

#include "engine/base/Array.h"
#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"

namespace eng {
class Animation;
class Node;
class Scheduler;
class Sprite;
} // namespace eng

class AnimManager;
class AnimationObserver;
class VDAnimation;
struct tAnimInstanceElement;

class AnimPlayer {
public:
    explicit AnimPlayer(AnimManager* catalogue);
    ~AnimPlayer();   // stops everything, frees both sprite lists, releases the relay
    AnimPlayer(const AnimPlayer&) = delete;
    AnimPlayer& operator=(const AnimPlayer&) = delete;

    void setScheduler(eng::Scheduler* scheduler);
    eng::Scheduler* getScheduler() const { return scheduler_.get(); }

    // Null when the entry is missing, is no frame animation, or the id is in use.
    VDAnimation* playAnimation(const char* name, eng::Node* node, int z);
    VDAnimation* playAnimation(const char* name, eng::Node* parent, eng::Vec2 point, int z);
    void stopAnimation(VDAnimation* animation);
    // 0 when stopped; non-zero when no instance has the id.
    int stopAnimation(int id);
    void stopAllAnimation();
    // The playing instance with that id, or null.
    VDAnimation* findAnimation(int id) const;
    size_t playingCount() const;

    void addAnimationObserver(VDAnimation* animation, eng::Object* target, eng::Callback<VDAnimation*> callback);
    void removeAnimationObserver(VDAnimation* animation, eng::Object* target);

    // Internal steps, public for the relay.
    eng::Sprite* newSprite();
    VDAnimation* allocAnimation();
    void releaseAnimation(VDAnimation* animation);
    void onAnimationFinished(eng::Node* node, VDAnimation* animation);

    size_t freeSprites() const { return freePool_.size(); }
    size_t busySprites() const { return busy_.size(); }

private:
    void startFrames(VDAnimation* animation, eng::Animation* frames);
    void stopInstance(tAnimInstanceElement* element);
    // Back to the free pool and out of its parent, which ends its actions.
    void recycleSprite(eng::Sprite* sprite);
    // The table by id keeps the order of play for iteration; the window by id answers
    // look-ups, which thrusters make for every moving unit every frame.
    void listInstance(tAnimInstanceElement* element);
    void unlistInstance(tAnimInstanceElement* element);   // and deletes it
    tAnimInstanceElement* instanceById(int id) const;

    AnimManager* catalogue_;
    AnimationObserver* relay_ = nullptr;        // owned reference
    eng::RefArray<eng::Sprite> freePool_{16};
    eng::RefArray<eng::Sprite> busy_{16};
    tAnimInstanceElement* instances_ = nullptr;   // uthash by id; the instances are owned
    std::deque<tAnimInstanceElement*> byId_;      // the instances with ids from firstId_ on
    int firstId_ = 0;
    eng::Retained<eng::Scheduler> scheduler_;
    int nextId_ = 0;
};
