// The animation player on a running scene with a scheduler of its own: explosions played at
// a point and returned to the pool, loops that run until stopped, animations on a node the
// caller owns, and who hears of an end.
#include <vector>

#include "Animation/AnimPlayer.h"
#include "Animation/VDAnimation.h"
#include "AnimationFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::BlendFactor;
using eng::BlendFunc;

// Hears the end of animations.
class Listener : public eng::Object {
public:
    // Keeps the id and not the pointer, so the record can still be compared after the play is
    // over.
    void heard(VDAnimation* animation) { ids.push_back(animation->id); }
    eng::Callback<VDAnimation*> callback() { return eng::Callback<VDAnimation*>(this, &Listener::heard); }
    // One entry for each time the listener was told, so the size also shows a double call or a
    // missing one.
    std::vector<int> ids;
};

// Gives the player a scheduler that moves when run() updates it, so each test decides exactly how
// much time passes.
class AnimPlayerTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        d.attachView(eng::Size(640, 960));
        d.setRenderer(&renderer);
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(1.0f / 32);
        ASSERT_EQ(1, loadShipped());
        scheduler = eng::Scheduler::create();
        player = std::make_unique<AnimPlayer>(catalogue.get());
        player->setScheduler(scheduler);
        layer = eng::Node::create();
        scene->addChild(layer);
        // The test holds the one reference that comes with new. A count of 1 therefore means no
        // one else holds the listener, and 2 means an observer entry does.
        listener = new Listener();
    }
    void TearDown() override {
        // The player goes first: its end stops what still plays and lets go of nodes and
        // observers, which must happen while the scene and the listener still exist.
        player.reset();
        listener->release();
        d.end();
        eng::AutoreleasePool::instance().drain();
        AnimationFixture::TearDown();
    }

    // Time advances in whole steps and may overshoot: 0.1 s takes four steps of 1/32, which is
    // 0.125 s, and 0.3 s takes ten, which is 0.3125 s. A step of 1/32 is exact in binary, so the
    // sum gathers no rounding error.
    void run(float seconds, float step = 1.0f / 32) {
        for (float t = 0; t < seconds; t += step) scheduler->update(step);
    }
    // The cast is unchecked, so use it for plays whose node is known to be a sprite.
    eng::Sprite* spriteOf(VDAnimation* animation) { return static_cast<eng::Sprite*>(animation->node.get()); }
    // Needs a cached animation and an index within its frames; neither is checked here.
    eng::SpriteFrame* frame(const char* animation, size_t index) {
        return eng::AnimationCache::instance().get(animation)->frames()[index];
    }

    eng::Director& d = eng::Director::instance();
    // The director is given this object's address. As a member it outlives the d.end() call in
    // TearDown.
    eng::NullRenderer renderer;
    eng::Scene* scene = nullptr;
    eng::Scheduler* scheduler = nullptr;
    eng::Node* layer = nullptr;
    std::unique_ptr<AnimPlayer> player;
    Listener* listener = nullptr;
};

// Follows one pool sprite through three plays: the first alters everything a caller can reach, the
// second must find it as new, and the third must get its entry's own blend.
TEST_F(AnimPlayerTest, AnExplosionPlaysOnceThenItsSpriteIsReusedAsNew) {
    VDAnimation* blast = player->playAnimation("bullet", layer, eng::Vec2(100, 200), 145);
    ASSERT_NE(nullptr, blast);
    eng::Sprite* sprite = spriteOf(blast);
    EXPECT_TRUE(blast->ownSprite);
    EXPECT_EQ(layer, sprite->parent());
    EXPECT_EQ(eng::Vec2(100, 200), sprite->position());
    EXPECT_EQ(145, sprite->zOrder());
    EXPECT_EQ(scheduler, sprite->scheduler());
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("bullet", 0)));
    EXPECT_EQ(blast, player->findAnimation(blast->id));
    EXPECT_EQ(1u, player->busySprites());
    player->addAnimationObserver(blast, listener, listener->callback());
    // The id is copied now because the animation must not be read once its play has ended.
    const int id = blast->id;

    // The caller dresses it up; the next user must not see any of that.
    sprite->setScale(3);
    sprite->setRotation(40);
    sprite->setOpacity(10);
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setBlendFunc(BlendFunc::additive());
    run(0.1f);
    // The four steps so far make 0.125 s, and at 0.05 s a frame that falls in the third one, index
    // 2.
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("bullet", 2)));
    EXPECT_TRUE(listener->ids.empty());

    run(0.2f);   // four frames of 0.05 s, and more
    // The run goes on well past the end at 0.2 s, so a player that kept reporting a finished play
    // would show up here.
    EXPECT_EQ(std::vector<int>{id}, listener->ids) << "told once";
    EXPECT_EQ(nullptr, sprite->parent());
    EXPECT_EQ(0u, player->playingCount());
    EXPECT_EQ(nullptr, player->findAnimation(id));
    EXPECT_EQ(1u, player->freeSprites());
    EXPECT_EQ(0u, player->busySprites());
    EXPECT_EQ(1u, listener->refCount()) << "the observer is let go";

    VDAnimation* next = player->playAnimation("bullet", layer, eng::Vec2(5, 6), 46);
    ASSERT_NE(nullptr, next);
    // The sprite comes back but the id doesn't, so an id kept from the first play can't reach the
    // second by mistake.
    EXPECT_NE(id, next->id);
    EXPECT_EQ(sprite, spriteOf(next)) << "the pool's sprite";
    EXPECT_EQ(0u, player->freeSprites());
    EXPECT_FLOAT_EQ(1, sprite->scaleX());
    EXPECT_FLOAT_EQ(1, sprite->scaleY());
    EXPECT_FLOAT_EQ(0, sprite->rotation());
    EXPECT_EQ(255, sprite->opacity());
    EXPECT_EQ(eng::Vec2(0.5f, 0.5f), sprite->anchorPoint());
    EXPECT_EQ(BlendFunc::normal(), sprite->blendFunc());
    run(0.3f);
    // Observers belong to a play, not to its sprite; reusing the sprite must not bring the old
    // listener along.
    EXPECT_EQ(1u, listener->ids.size()) << "nobody listened to the second play";

    // An entry with its own blend keeps it on the reused sprite.
    VDAnimation* glow = player->playAnimation("heal", layer, eng::Vec2(), 46);
    ASSERT_NE(nullptr, glow);
    EXPECT_EQ(sprite, spriteOf(glow));
    // The reset to the normal blend must come before the entry's blend is applied, or "heal" would
    // lose its glow.
    EXPECT_EQ(BlendFunc(BlendFactor::SrcAlpha, BlendFactor::One), sprite->blendFunc());
}

TEST_F(AnimPlayerTest, ALoopRunsUntilStoppedByItsId) {
    eng::Node* thrusters = eng::Node::create();
    layer->addChild(thrusters);
    VDAnimation* flame = player->playAnimation("thruster", thrusters, eng::Vec2(0, -20), 3);
    ASSERT_NE(nullptr, flame);
    player->addAnimationObserver(flame, listener, listener->callback());
    eng::Sprite* sprite = spriteOf(flame);
    const int id = flame->id;
    // Two seconds, far longer than an explosion, with no sign of an end.
    run(2.0f);
    EXPECT_EQ(flame, player->findAnimation(id)) << "still playing";
    EXPECT_EQ(thrusters, sprite->parent());

    eng::LogCapture log;
    // Here 0 means success and anything else means no such play, the reverse of the catalogue's
    // load calls.
    EXPECT_EQ(0, player->stopAnimation(id));
    EXPECT_TRUE(listener->ids.empty()) << "a stop tells no one";
    EXPECT_EQ(1u, listener->refCount());
    EXPECT_EQ(nullptr, sprite->parent());
    // An action left running would go on changing the frames of a sprite that already waits in the
    // pool.
    EXPECT_EQ(0u, sprite->runningActionCount());
    EXPECT_EQ(1u, player->freeSprites());
    EXPECT_TRUE(log.containsSubstring("Delete Animation Instance: "));
    EXPECT_NE(0, player->stopAnimation(id)) << "gone already";
    EXPECT_NE(0, player->stopAnimation(12345));
    // The failed stops must not return the sprite again; listed twice, it could be given to two
    // plays at once.
    EXPECT_EQ(1u, player->freeSprites());
}

// Ids are looked up every frame for every moving unit: the newest, the oldest and those
// between must be found while they play, and none once stopped or finished, whatever the
// order in which plays end.
TEST_F(AnimPlayerTest, EveryPlayIsFoundByItsIdUntilItEndsInAnyOrder) {
    std::vector<VDAnimation*> loops;
    for (int i = 0; i < 8; ++i) loops.push_back(player->playAnimation("thruster", layer, eng::Vec2(), 3));
    // Played last, so it holds the newest id while the loops hold the older ones.
    VDAnimation* blast = player->playAnimation("bullet", layer, eng::Vec2(), 3);
    ASSERT_NE(nullptr, blast);
    for (VDAnimation* a : loops) ASSERT_NE(nullptr, a);
    std::vector<int> ids;
    for (VDAnimation* a : loops) ids.push_back(a->id);
    const int blastId = blast->id;

    std::vector<bool> playing(ids.size(), true);
    // Captures by reference, so a single lambda sees each change to playing. It checks stopped ids
    // as well as live ones, so a lookup that lands on a neighbour is caught too.
    auto expectFound = [&](const char* when) {
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(playing[i] ? loops[i] : nullptr, player->findAnimation(ids[i])) << when << ", loop " << i;
    };
    // The oldest, one in the middle, the newest loop, then the rest around the gaps.
    for (size_t i : {size_t(0), size_t(4), size_t(7), size_t(1), size_t(6)}) {
        // After the five stops, loops 2, 3 and 5 remain, with gaps before, between and after them.
        EXPECT_EQ(0, player->stopAnimation(ids[i]));
        playing[i] = false;
        expectFound("after a stop");
    }
    // No time has passed yet, so the explosion is still playing and must have survived the stops
    // around it.
    EXPECT_EQ(blast, player->findAnimation(blastId));
    run(0.3f);
    EXPECT_EQ(nullptr, player->findAnimation(blastId)) << "finished";
    expectFound("after the explosion ended");
    EXPECT_EQ(nullptr, player->findAnimation(-1));
    // One past the newest id hasn't been given out yet.
    EXPECT_EQ(nullptr, player->findAnimation(blastId + 1));

    // Plays made after the gaps are found beside the survivors.
    VDAnimation* later = player->playAnimation("thruster", layer, eng::Vec2(), 3);
    ASSERT_NE(nullptr, later);
    const int laterId = later->id;
    EXPECT_EQ(later, player->findAnimation(laterId));
    expectFound("after a new play");
    for (size_t i = 0; i < ids.size(); ++i)
        if (playing[i]) {
            EXPECT_EQ(0, player->stopAnimation(ids[i]));
        }
    EXPECT_EQ(0, player->stopAnimation(laterId));
    EXPECT_EQ(0u, player->playingCount());
    EXPECT_EQ(nullptr, player->findAnimation(laterId));
    // Starting again from no plays at all is a case of its own for the lookup.
    VDAnimation* again = player->playAnimation("thruster", layer, eng::Vec2(), 3);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(again, player->findAnimation(again->id)) << "after every play had ended";
}

// On a node the caller owns, the player may set the frames, the order and the blend, but has to
// leave the parent and the node's other actions alone, both when a play finishes and when it is
// stopped.
TEST_F(AnimPlayerTest, OnACallersNodeOnlyTheFramesAreItsOwn) {
    eng::Sprite* body = eng::Sprite::create();
    body->setScheduler(scheduler);
    layer->addChild(body, 3);
    // Ten seconds is longer than the whole test, so this action must still be running at every
    // check below.
    body->runAction(eng::RotateBy::create(10, 360));
    // Taken after the parent and the action have their references, so any later difference comes
    // from the player.
    const unsigned held = body->refCount();
    VDAnimation* once = player->playAnimation("magnetic", body, 44);
    ASSERT_NE(nullptr, once);
    EXPECT_FALSE(once->ownSprite);
    EXPECT_EQ(44, body->zOrder());
    EXPECT_TRUE(body->isFrameDisplayed(frame("magnetic", 0)));
    EXPECT_EQ(BlendFunc(BlendFactor::SrcAlpha, BlendFactor::One), body->blendFunc());
    EXPECT_EQ(held + 1, body->refCount()) << "held while it plays";
    player->addAnimationObserver(once, listener, listener->callback());
    run(0.3f);
    EXPECT_EQ(1u, listener->ids.size());
    EXPECT_EQ(layer, body->parent()) << "the node stays where its owner put it";
    EXPECT_EQ(held, body->refCount());
    EXPECT_EQ(1u, body->runningActionCount()) << "its own action goes on";
    // Both counts are unsigned, so a sum of 0 means that each is 0.
    EXPECT_EQ(0u, player->freeSprites() + player->busySprites()) << "no pool sprite was used";

    VDAnimation* again = player->playAnimation("bullet", body, 44);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(2u, body->runningActionCount());
    // Stops by pointer instead of by id. It must remove its own action and not clear all the
    // actions on the node.
    player->stopAnimation(again);
    EXPECT_EQ(1u, body->runningActionCount());
    EXPECT_EQ(layer, body->parent());
    EXPECT_EQ(0u, player->playingCount());
}

TEST_F(AnimPlayerTest, OnlyFrameAnimationsPlay) {
    ASSERT_EQ(1, load("<glow type=\"single_sprite\" file=\"img/Bullet/shield01.png\"/>"
                      "<ray type=\"beam\" file=\"img/anim/ring.png\" light=\"ring_01.png\"/>"));
    eng::Sprite* body = eng::Sprite::create();
    layer->addChild(body);
    eng::LogCapture log;
    // These names are listed in the catalogue but have no frames to play, so they fail differently
    // from "nothing", which isn't listed.
    EXPECT_EQ(nullptr, player->playAnimation("glow", layer, eng::Vec2(), 1));
    EXPECT_EQ(nullptr, player->playAnimation("ray", layer, eng::Vec2(), 1));
    EXPECT_EQ(nullptr, player->playAnimation("glow", body, 1));
    // A refused play must not leave behind a sprite that was taken from the pool or made for it.
    EXPECT_EQ(0u, player->freeSprites() + player->busySprites()) << "the pool is left as it was";
    EXPECT_EQ(nullptr, player->playAnimation("nothing", layer, eng::Vec2(), 1));
    // The two ways of playing, at a point and on a node, report an unknown name with different
    // texts, so each is checked on its own.
    EXPECT_TRUE(log.contains("Assert failed: No such animation"));
    EXPECT_EQ(nullptr, player->playAnimation("nothing", body, 1));
    EXPECT_TRUE(log.contains("Assert failed: Can't find animation"));
    EXPECT_EQ(nullptr, player->playAnimation("bullet", static_cast<eng::Node*>(nullptr), 1));
    EXPECT_EQ(nullptr, player->playAnimation("bullet", nullptr, eng::Vec2(), 1));
    // The layer is a plain node and has no frame to set, even though "bullet" itself could be
    // played.
    EXPECT_EQ(nullptr, player->playAnimation("bullet", layer, 1)) << "frames play on sprites only";
    EXPECT_EQ(0u, player->playingCount());

    // Without a catalogue, playing gives null instead of reaching through the missing pointer.
    AnimPlayer orphan(nullptr);
    EXPECT_EQ(nullptr, orphan.playAnimation("bullet", layer, eng::Vec2(), 1));
}

TEST_F(AnimPlayerTest, AnObserverIsListedOnceAndCanLeave) {
    VDAnimation* blast = player->playAnimation("bullet", layer, eng::Vec2(), 1);
    ASSERT_NE(nullptr, blast);
    player->addAnimationObserver(blast, listener, listener->callback());
    // The same listener a second time is ignored: one entry, one extra reference, and so one call
    // at the end.
    player->addAnimationObserver(blast, listener, listener->callback());
    EXPECT_EQ(1u, blast->observers.size());
    EXPECT_EQ(2u, listener->refCount());
    auto* other = new Listener();
    player->addAnimationObserver(blast, other, other->callback());
    // Leaving gives the reference back at once, without waiting for the play to end.
    player->removeAnimationObserver(blast, listener);
    EXPECT_EQ(1u, listener->refCount());
    eng::LogCapture log;
    // A missing observer or a missing animation is logged and otherwise ignored, so the list stays
    // as it was.
    player->addAnimationObserver(blast, nullptr, listener->callback());
    player->addAnimationObserver(nullptr, listener, listener->callback());
    EXPECT_TRUE(log.containsSubstring("function:addAnimationObserver"));
    run(0.3f);
    EXPECT_TRUE(listener->ids.empty());
    EXPECT_EQ(1u, other->ids.size());
    // By now the play has ended and let go of it, so this gives up the reference that came with
    // new.
    other->release();
}

TEST_F(AnimPlayerTest, StopAllEndsEveryPlayWithoutTellingAnyone) {
    eng::Sprite* body = eng::Sprite::create();
    body->setScheduler(scheduler);
    layer->addChild(body);
    const unsigned held = body->refCount();
    // Two plays on pool sprites and one on the caller's node, so that stopping has to deal with
    // both kinds together.
    std::vector<VDAnimation*> plays = {
        player->playAnimation("bullet", layer, eng::Vec2(1, 1), 1),
        player->playAnimation("thruster", layer, eng::Vec2(2, 2), 1),
        player->playAnimation("heal", body, 1),
    };
    for (VDAnimation* play : plays) {
        ASSERT_NE(nullptr, play);
        player->addAnimationObserver(play, listener, listener->callback());
    }
    EXPECT_EQ(3u, player->playingCount());
    eng::LogCapture log;
    player->stopAllAnimation();
    EXPECT_EQ(0u, player->playingCount());
    EXPECT_FALSE(log.containsSubstring("test if null when all deled"));
    // "bullet" and "thruster" played at the same time and needed a sprite each; "heal" used the
    // body and adds none.
    EXPECT_EQ(2u, player->freeSprites());
    EXPECT_EQ(0u, player->busySprites());
    EXPECT_EQ(held, body->refCount());
    EXPECT_EQ(0u, body->runningActionCount());
    // Lets time pass after the stop, to show that no end is reported late.
    run(1.0f);
    EXPECT_TRUE(listener->ids.empty());
    // One listener watched all three plays, and each of them has to give its reference back.
    EXPECT_EQ(1u, listener->refCount());

    // The player's end stops what still plays.
    player->playAnimation("thruster", layer, eng::Vec2(), 1);
    player->playAnimation("heal", body, 1);
    EXPECT_EQ(held + 1, body->refCount());
    // TearDown resets the player again, which does nothing on an empty pointer.
    player.reset();
    EXPECT_EQ(held, body->refCount());
    // The thruster's sprite has been taken off the layer, while the body, which its caller added,
    // stays.
    EXPECT_EQ(1u, layer->childCount()) << "only the caller's node is left";
}

} // namespace
