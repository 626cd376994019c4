/*
 * Runs fades from one recording scene to another and checks hooks, drawing, ownership and touch
 * input frame by frame. While it runs, the fade is itself the director's running scene and holds
 * both the outgoing and the incoming one. The frame that starts it tells the old scene to begin
 * leaving and enters the new one; later frames raise the cover over the old scene and lower it
 * over the new. At the end the old scene is freed and the new one takes the stage. Interrupting
 * the fade or ending the director has to take down both scenes and let touches through again.
 */
#include <gtest/gtest.h>

#include "RecordingScene.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/NullRenderer.h"

using namespace eng;
using apptest::entriesOf;
using apptest::Journal;
using apptest::RecordingScene;

namespace {

constexpr float kFrame = 1.0f / 30;

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.end();
        baseline = Object::liveCount();
    }
    void TearDown() override {
        // The scenes and the fade are released here, so the count that follows catches a reference
        // held too long by any of them.
        d.end();
        EXPECT_EQ(Object::liveCount(), baseline) << "objects left alive after the director ended";
    }
    // A runs, then a 0.4 s fade to B has been asked for and the frame that starts it has run.
    TransitionFade* startFadeFromAToB() {
        a = RecordingScene::create("A", &journal);
        d.runWithScene(a);
        d.mainLoop(kFrame);
        b = RecordingScene::create("B", &journal);
        auto* fade = TransitionFade::create(0.4f, b, Color3B(10, 20, 30));
        d.replaceScene(fade);
        // Cleared after A's own entry, so the journal a test sees starts with the frame that
        // begins the fade.
        journal.clear();
        // This frame only puts the fade on stage, with the cover still at opacity 0. Its time
        // starts with the next frame, so tests count frames from there.
        d.mainLoop(kFrame);
        return fade;
    }
    Director& d = Director::instance();
    long baseline = 0;
    Journal journal;
    // Plain pointers that own nothing. A is freed when the fade ends, so it must not be read after
    // that frame.
    RecordingScene* a = nullptr;
    RecordingScene* b = nullptr;
};

TEST_F(TransitionTest, FadeCallsHooksInOrderAndFinishesOnFrameTwelve) {
    TransitionFade* fade = startFadeFromAToB();
    // The tag shows that runningScene returns the fade itself during the transition and not one of
    // the scenes inside it.
    fade->setTag(77);
    EXPECT_EQ(journal, (Journal{"A.onExitTransitionStart", "B.onEnter"}));
    EXPECT_EQ(d.runningScene(), fade);
    EXPECT_EQ(d.runningScene()->tag(), 77);
    EXPECT_EQ(fade->outScene(), a);
    EXPECT_EQ(fade->inScene(), b);
    journal.clear();

    // 0.4 s at 30 frames a second is 12 frames, so after 11 of them, about 0.367 s, the fade must
    // still be running.
    for (int frame = 1; frame <= 11; ++frame) {
        d.mainLoop(kFrame);
        EXPECT_FALSE(fade->isFinished()) << "frame " << frame;
        EXPECT_EQ(d.runningScene(), fade) << "frame " << frame;
    }
    EXPECT_TRUE(journal.empty());
    // Taken one frame before the end, so the difference below is exactly what finishing sets free.
    long withFade = Object::liveCount();

    d.mainLoop(kFrame);   // frame 12
    EXPECT_EQ(journal, (Journal{"A.onExit", "A.cleanup", "A.freed", "B.onEnterTransitionFinished"}));
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_TRUE(b->isRunning());
    // A, the fade and its cover are gone.
    EXPECT_EQ(Object::liveCount(), withFade - 3);

    journal.clear();
    d.mainLoop(kFrame);
    // B already had onEnter when the fade began, so taking over as the running scene must not call
    // it again. The prefix matches each of B's on... hooks.
    EXPECT_EQ(entriesOf(journal, "B.o"), Journal{});   // B is not entered twice
}

TEST_F(TransitionTest, CoverFadesInOverTheOldSceneThenOutOverTheNew) {
    NullRenderer renderer;
    d.setRenderer(&renderer);
    d.attachView(Size(320, 480));
    d.setDesignResolution(Size(320, 480), ResolutionPolicy::ShowAll);
    TransitionFade* fade = startFadeFromAToB();
    EXPECT_EQ(fade->coverColor(), Color3B(10, 20, 30));
    EXPECT_EQ(fade->coverOpacity(), 0);

    std::vector<int> opacity;
    std::string shown;
    for (int frame = 1; frame <= 11; ++frame) {
        // The draw counters keep rising, so the difference over one frame tells which scene was
        // visited in it.
        int drawsA = a->draws, drawsB = b->draws;
        d.mainLoop(kFrame);
        opacity.push_back(fade->coverOpacity());
        ASSERT_EQ(a->draws - drawsA + b->draws - drawsB, 1) << "one scene shows per frame";
        shown += a->draws > drawsA ? 'A' : 'B';
    }
    // The scenes change places at frame 6 of 12, the very frame in which the cover is opaque, so
    // the swap itself cannot be seen.
    EXPECT_EQ(shown, "AAAAABBBBBB");
    // Index i holds frame i + 1, so this covers the rise over frames 2 to 5.
    for (int i = 1; i < 5; ++i) EXPECT_GT(opacity[i], opacity[i - 1]) << "frame " << i + 1;
    EXPECT_EQ(opacity[5], 255);   // halfway: fully covered, the new scene underneath
    for (int i = 6; i < 11; ++i) EXPECT_LT(opacity[i], opacity[i - 1]) << "frame " << i + 1;
    // Frame 11 still has some cover left; it goes away with the fade in frame 12.
    EXPECT_GT(opacity[10], 0);
    // Each transition frame drew one scene and the cover's two triangles of its colour.
    EXPECT_EQ(renderer.lastFrameDrawCount(), 1u);
    EXPECT_EQ(renderer.lastFrameStats().triangles, 2u);
    ASSERT_NE(fade->cover(), nullptr);
    EXPECT_EQ(fade->cover()->contentSize(), Size(320, 480)) << "the cover fills the screen";
}

TEST_F(TransitionTest, FadeAsTheFirstSceneHasNothingToLeave) {
    b = RecordingScene::create("B", &journal);
    // 0.1 s is three frames, and one more is needed before them to put the fade on stage, which
    // makes the four below.
    d.runWithScene(TransitionFade::create(0.1f, b));
    for (int i = 0; i < 4; ++i) d.mainLoop(kFrame);
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_EQ(journal, (Journal{"B.onEnter", "B.onEnterTransitionFinished"}));
}

TEST_F(TransitionTest, ReplacingDuringTheFadeTakesBothScenesDown) {
    startFadeFromAToB();
    for (int i = 0; i < 3; ++i) d.mainLoop(kFrame);
    auto* c = RecordingScene::create("C", &journal);
    d.replaceScene(c);
    journal.clear();
    d.mainLoop(kFrame);
    // A heard onExitTransitionStart when the fade began, so it gets just the rest of its exit. B
    // had entered but not taken over, so it goes through the full set, after A and before C
    // enters.
    EXPECT_EQ(journal, (Journal{"A.onExit", "A.cleanup", "A.freed", "B.onExitTransitionStart", "B.onExit",
                                "B.cleanup", "B.freed", "C.onEnter", "C.onEnterTransitionFinished"}));
    EXPECT_EQ(d.runningScene(), c);
}

TEST_F(TransitionTest, FadeIntoAFadeFreezesTheFirstAndEndsOnTheLast) {
    TransitionFade* first = startFadeFromAToB();
    for (int i = 0; i < 3; ++i) d.mainLoop(kFrame);
    auto* c = RecordingScene::create("C", &journal);
    auto* second = TransitionFade::create(0.2f, c);
    d.replaceScene(second);
    journal.clear();
    d.mainLoop(kFrame);
    // The second fade takes the whole first fade as its outgoing scene, with A and B still inside
    // it.
    EXPECT_EQ(second->outScene(), first);
    // A and B hear nothing yet: they leave only when the fade that holds them does.
    EXPECT_EQ(journal, (Journal{"C.onEnter"}));
    // The first fade no longer steps, so it never hands B over.
    for (int i = 0; i < 5; ++i) d.mainLoop(kFrame);
    EXPECT_FALSE(first->isFinished());
    EXPECT_EQ(entriesOf(journal, "B."), Journal{});
    d.mainLoop(kFrame);   // the second fade's sixth frame: it ends, the first goes with it
    EXPECT_EQ(d.runningScene(), c);
    EXPECT_EQ(journal, (Journal{"C.onEnter", "A.onExit", "A.cleanup", "A.freed", "B.onExitTransitionStart",
                                "B.onExit", "B.cleanup", "B.freed", "C.onEnterTransitionFinished"}));
}

// A scene asked for in the frame the fade ends wins, whether asked before or after.
TEST_F(TransitionTest, SceneAskedForAsTheFadeEndsWins) {
    // The task runs before the fade's last step and the timer after it, so the request meets the
    // handover to B from both sides.
    for (bool askBeforeTheFadeSteps : {true, false}) {
        SCOPED_TRACE(askBeforeTheFadeSteps ? "asked from a task" : "asked from a timer");
        startFadeFromAToB();
        // Leaves the fade one step from its end, so the next frame both finishes it and handles
        // the request for C.
        for (int i = 0; i < 11; ++i) d.mainLoop(kFrame);
        auto* c = RecordingScene::create("C", &journal);
        // C is captured as a raw pointer by whichever callback is used, so the test keeps a
        // reference of its own until the checks are done.
        c->retain();
        Node* asker = Node::create();
        asker->retain();
        asker->onEnter();
        if (askBeforeTheFadeSteps)
            MainThreadQueue::instance().post([c] { Director::instance().replaceScene(c); });
        else   // timers run after per-frame updates, so after the fade's last step
            asker->scheduleTimer(SelectorKey(), [c](float) { Director::instance().replaceScene(c); }, 0, 0, 0);
        journal.clear();
        d.mainLoop(kFrame);
        EXPECT_EQ(d.runningScene(), c);
        // B is still told that the transition finished, and leaves in the same frame. The hooks
        // stay in pairs even for a scene that is replaced at once.
        EXPECT_EQ(entriesOf(journal, "B."), (Journal{"B.onEnterTransitionFinished", "B.onExitTransitionStart",
                                                     "B.onExit", "B.cleanup", "B.freed"}));
        EXPECT_EQ(entriesOf(journal, "C."), (Journal{"C.onEnter", "C.onEnterTransitionFinished"}));
        asker->onExit();
        asker->release();
        c->release();
        // Clears the stage, so the second round starts from an empty director like the first.
        d.end();
    }
}

TEST_F(TransitionTest, EndingDuringTheFadeFreesEverything) {
    startFadeFromAToB();
    d.mainLoop(kFrame);
    journal.clear();
    d.end();
    // B leaves without ever having heard onEnterTransitionFinished, so a scene's exit code cannot
    // count on that hook having run.
    EXPECT_EQ(journal, (Journal{"A.onExit", "A.cleanup", "A.freed", "B.onExitTransitionStart", "B.onExit",
                                "B.cleanup", "B.freed"}));
}

// Notes what reaches it and claims every touch.
class TouchNotes : public TouchHandler {
public:
    explicit TouchNotes(Journal& journal) : journal_(journal) {}
    // Returning true claims the touch, so that its later moves and its end are reported here as
    // well.
    bool onTouchBegan(Touch* t) override { return note("began", t), true; }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }

private:
    void note(const char* what, Touch* t) { journal_.push_back(std::string(what) + " " + std::to_string(t->id())); }
    Journal& journal_;
};

// Only queues the event; it reaches the handlers in the input step of the next mainLoop.
void post(InputEvent::Kind kind, int id) {
    InputEvent e;
    e.kind = kind;
    e.touchId = id;
    e.point = Vec2(10, 10);
    InputQueue::instance().post(e);
}

// Nothing acts on a screen that is fading in or out: no touch begins, and one already
// down when the fade starts is cancelled when it lifts. From the frame the fade ends
// in, touches come through again.
TEST_F(TransitionTest, TouchesAreHeldWhileAFadeRuns) {
    Journal touches;
    TouchNotes notes(touches);
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    dispatcher.addHandler(&notes, 0, false);
    a = RecordingScene::create("A", &journal);
    d.runWithScene(a);
    post(InputEvent::Kind::TouchBegan, 1);   // down before the fade
    d.mainLoop(kFrame);
    b = RecordingScene::create("B", &journal);
    d.replaceScene(TransitionFade::create(0.4f, b));
    // The hold begins in the frame that puts the fade on stage, before its first step.
    d.mainLoop(kFrame);
    EXPECT_TRUE(dispatcher.isHeld());

    // The four events meet the hold in one frame. The move of touch 1 is dropped, touch 2 never
    // begins and so its end is not reported either, and the end of touch 1 arrives as a cancel.
    post(InputEvent::Kind::TouchMoved, 1);
    post(InputEvent::Kind::TouchBegan, 2);
    post(InputEvent::Kind::TouchEnded, 2);
    post(InputEvent::Kind::TouchEnded, 1);
    // This is frame 1 of the fade, which is why the loop below starts at 2.
    d.mainLoop(kFrame);
    for (int frame = 2; frame <= 11; ++frame) d.mainLoop(kFrame);
    EXPECT_TRUE(dispatcher.isHeld());
    d.mainLoop(kFrame);   // frame 12: the fade ends
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_FALSE(dispatcher.isHeld());

    post(InputEvent::Kind::TouchBegan, 3);
    post(InputEvent::Kind::TouchEnded, 3);
    d.mainLoop(kFrame);
    EXPECT_EQ(touches, (Journal{"began 1", "cancelled 1", "began 3", "ended 3"}));
    // The held touches leave nothing behind in the dispatcher that could block later ones.
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
    // The handler and its journal are locals, so the dispatcher must drop the pointer before they
    // go.
    dispatcher.removeHandler(&notes);
}

TEST_F(TransitionTest, EndingDuringTheFadeLetsTouchesThroughAgain) {
    startFadeFromAToB();
    // Without a hold in place first, the check after end() would pass without showing anything.
    ASSERT_TRUE(TouchDispatcher::instance().isHeld());
    d.end();
    EXPECT_FALSE(TouchDispatcher::instance().isHeld());
}

TEST_F(TransitionTest, BadIncomingScenesAreRefused) {
    LogCapture capture;
    EXPECT_EQ(TransitionFade::create(0.4f, nullptr), nullptr);
    EXPECT_TRUE(capture.containsSubstring("no incoming scene"));
    // This fade is valid by itself; it is refused below only as the incoming scene of another.
    auto* inner = TransitionFade::create(0.4f, Scene::create());
    EXPECT_EQ(TransitionFade::create(0.4f, inner), nullptr);
    EXPECT_TRUE(capture.containsSubstring("itself a transition"));
    // The inner fade and its scene were never put on stage. The frame drains the pool that holds
    // them.
    d.mainLoop(kFrame);
}

} // namespace
