/*
 * Steps the director one mainLoop call at a time and checks what happened through a journal of
 * strings that scenes and probes write to. A scene request only fills nextScene; the switch comes
 * later, inside a frame, after input, tasks and timers and before drawing. The autorelease pool is
 * drained at the end of the frame, which is when a scene nobody took is freed. The fixture
 * compares live object counts before and after, so a missing release in a test or in the engine
 * fails it.
 */
#include <gtest/gtest.h>

#include "RecordingScene.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/InputEvent.h"
#include "engine/render/NullRenderer.h"
#include "engine/scheduler/Scheduler.h"

using namespace eng;
using apptest::entriesOf;
using apptest::Journal;
using apptest::RecordingScene;

namespace {

constexpr float kFrame = 1.0f / 30;

class DirectorSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ending first clears what an earlier test left in the director, so those objects are not
        // counted in the baseline.
        d.end();
        baseline = Object::liveCount();
    }
    void TearDown() override {
        // The scenes must be gone before the count is compared, since the director still holds the
        // running one. Their destructors write to the journal, which is a member of the fixture
        // and still alive here.
        d.end();
        BackKeyDispatcher::instance().removeAll();
        EXPECT_EQ(Object::liveCount(), baseline) << "objects left alive after the director ended";
    }
    Director& d = Director::instance();
    long baseline = 0;
    Journal journal;
};

TEST_F(DirectorSceneTest, RunWithSceneEntersOnTheFirstFrame) {
    auto* a = RecordingScene::create("A", &journal);
    d.runWithScene(a);
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.nextScene(), a);
    d.mainLoop(kFrame);
    EXPECT_EQ(d.runningScene(), a);
    EXPECT_EQ(d.nextScene(), nullptr);
    EXPECT_EQ(journal, (Journal{"A.onEnter", "A.onEnterTransitionFinished"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(d.frameCount(), 1u);
}

TEST_F(DirectorSceneTest, ReplacedSceneLeavesInOrderAndIsFreed) {
    d.runWithScene(RecordingScene::create("A", &journal));
    d.mainLoop(kFrame);
    // Taken after a full frame, when the pool has been drained, so the count holds A and no
    // temporary objects.
    long withA = Object::liveCount();

    auto* b = RecordingScene::create("B", &journal);
    d.replaceScene(b);
    // Nothing changes until the next frame's scene step.
    EXPECT_EQ(entriesOf(journal, "A.").size(), 2u);
    EXPECT_NE(d.runningScene(), b);
    journal.clear();

    d.mainLoop(kFrame);
    // A is torn down and freed before B enters, so the two are never on stage together. By now the
    // pool has let go of A, and the director's reference is the last one.
    EXPECT_EQ(journal, (Journal{"A.onExitTransitionStart", "A.onExit", "A.cleanup", "A.freed", "B.onEnter",
                                "B.onEnterTransitionFinished"}));
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_EQ(Object::liveCount(), withA);   // A gone, B in its place

    journal.clear();
    d.end();
    // Ending the director takes the running scene through the same exit hooks as a replacement
    // does.
    EXPECT_EQ(journal, (Journal{"B.onExitTransitionStart", "B.onExit", "B.cleanup", "B.freed"}));
    EXPECT_EQ(d.runningScene(), nullptr);
}

TEST_F(DirectorSceneTest, ChangeAskedForDuringUpdateShowsInTheSameFrame) {
    auto* a = RecordingScene::create("A", &journal);
    d.runWithScene(a);
    d.mainLoop(kFrame);
    auto* b = RecordingScene::create("B", &journal);
    // The timer's lambda and the checks below use b as a raw pointer. This reference keeps it
    // alive whatever the pool and the director do, and is given back at the end of the test.
    b->retain();
    a->scheduleTimer(SelectorKey(), [b](float) { Director::instance().replaceScene(b); }, 0, 0, 0);
    d.mainLoop(kFrame);
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_EQ(b->draws, 1);   // the frame that switched drew the new scene
    b->release();
}

TEST_F(DirectorSceneTest, LastRequestInAFrameWins) {
    d.runWithScene(RecordingScene::create("A", &journal));
    d.mainLoop(kFrame);
    auto* b = RecordingScene::create("B", &journal);
    auto* c = RecordingScene::create("C", &journal);
    d.replaceScene(b);
    // There is one pending slot, so this request pushes B out of it before any frame has run.
    d.replaceScene(c);
    journal.clear();
    d.mainLoop(kFrame);
    EXPECT_EQ(d.runningScene(), c);
    // B never went on stage: no hooks, just freed with the frame pool.
    EXPECT_EQ(entriesOf(journal, "B."), (Journal{"B.freed"}));
    EXPECT_EQ(entriesOf(journal, "C."), (Journal{"C.onEnter", "C.onEnterTransitionFinished"}));

    // Asking for the running scene again cancels a pending change.
    auto* e = RecordingScene::create("E", &journal);
    d.replaceScene(e);
    d.replaceScene(c);
    d.mainLoop(kFrame);
    EXPECT_EQ(d.runningScene(), c);
    EXPECT_EQ(entriesOf(journal, "E."), (Journal{"E.freed"}));
}

TEST_F(DirectorSceneTest, BadScenesAreRefused) {
    LogCapture capture;
    d.replaceScene(nullptr);
    EXPECT_TRUE(capture.containsSubstring("replaceScene: scene is null"));
    // The parent makes K an unsuitable scene: a scene has to be the root of its tree.
    auto* parent = Node::create();
    auto* child = RecordingScene::create("K", &journal);
    parent->addChild(child);
    d.replaceScene(child);
    EXPECT_TRUE(capture.containsSubstring("child of another node"));
    EXPECT_EQ(d.nextScene(), nullptr);
    // With no scene accepted, the frame still runs without one.
    d.mainLoop(kFrame);
}

// Records which step of the frame ran, and in which order.
struct OrderProbe : BackKeyHandler {
    Journal* j;
    explicit OrderProbe(Journal* journal) : j(journal) {}
    void onBackKey() override { j->push_back("input"); }
};

class PoolProbe : public Object {
public:
    explicit PoolProbe(Journal* j) : j_(j) {}
    // The destructor writes the entry, so the journal shows the moment the pool gives up its
    // reference.
    ~PoolProbe() override { j_->push_back("pool drained"); }
private:
    Journal* j_;
};

class OrderScene : public Scene {
public:
    explicit OrderScene(Journal* j) : j_(j) {}
    void onEnter() override { Scene::onEnter(); j_->push_back("scene change"); }
    void draw(VisitContext&) override {
        j_->push_back("visit");
        // Created while drawing and held by the pool alone, so its end marks the drain, which has
        // to come after the visit.
        makeAutoreleased<PoolProbe>(j_);
    }
private:
    Journal* j_;
};

TEST_F(DirectorSceneTest, MainLoopRunsItsStepsInOrder) {
    OrderProbe probe(&journal);
    BackKeyDispatcher::instance().enable(&probe);
    Node* ticker = Node::create();
    // Without this reference the pool would be the only owner and would free the ticker at the end
    // of the frame, before the onExit call below.
    ticker->retain();
    ticker->onEnter();   // so its timer is not paused
    ticker->scheduleTimer(SelectorKey(), [this](float) { journal.push_back("scheduler"); }, 0, 0, 0);

    // The scene, the task and the input are asked for in the reverse of the order in which they
    // are expected to run, so the journal shows the order of the frame's steps and not that of the
    // requests.
    d.replaceScene(makeAutoreleased<OrderScene>(&journal));
    MainThreadQueue::instance().post([this] { journal.push_back("task"); });
    InputEvent back;
    back.kind = InputEvent::Kind::BackKey;
    InputQueue::instance().post(back);
    d.mainLoop(kFrame);

    EXPECT_EQ(journal, (Journal{"input", "task", "scheduler", "scene change", "visit", "pool drained"}));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);

    // The probe is on the stack, so the dispatcher has to forget its address before the test
    // returns.
    BackKeyDispatcher::instance().disable(&probe);
    ticker->onExit();
    ticker->release();
}

TEST_F(DirectorSceneTest, StoppedDirectorRunsNothingUntilStarted) {
    auto* a = RecordingScene::create("A", &journal);
    d.runWithScene(a);
    d.mainLoop(kFrame);
    int updates = 0;
    // Repeats on every frame, so any frame that runs the scheduler while the director is stopped
    // would raise the count.
    a->scheduleTimer(SelectorKey(), [&updates](float) { ++updates; }, 0, kRepeatForever, 0);
    d.mainLoop(kFrame);
    ASSERT_EQ(updates, 1);

    d.stopAnimation();
    EXPECT_FALSE(d.isAnimating());
    int tasks = 0;
    MainThreadQueue::instance().post([&tasks] { ++tasks; });
    auto* b = RecordingScene::create("B", &journal);
    d.replaceScene(b);
    uint64_t frames = d.frameCount();
    int draws = a->draws;
    for (int i = 0; i < 5; ++i) d.mainLoop(kFrame);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(a->draws, draws);
    EXPECT_EQ(d.runningScene(), a);
    EXPECT_EQ(d.frameCount(), frames);
    // The task is kept, not dropped, while the director is stopped.
    EXPECT_EQ(MainThreadQueue::instance().pending(), 1u);

    d.startAnimation();
    d.mainLoop(kFrame);
    // The first frame after the start does the work that piled up: the waiting task runs and the
    // pending scene goes on stage.
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(d.runningScene(), b);
    EXPECT_EQ(d.frameCount(), frames + 1);
}

TEST_F(DirectorSceneTest, RendererFramesWrapTheVisitAndSeeTheViewport) {
    NullRenderer r;
    d.attachView(Size(720, 1600));
    d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
    d.setRenderer(&r);
    auto* a = RecordingScene::create("A", &journal);
    d.runWithScene(a);
    d.mainLoop(kFrame);   // a frame is drawn even before anything runs
    d.mainLoop(kFrame);
    d.mainLoop(kFrame);
    EXPECT_EQ(r.framesBegun(), 3u);
    EXPECT_EQ(r.framesEnded(), 3u);
    EXPECT_FALSE(r.inFrame());
    EXPECT_EQ(r.drawCount(), 3u);
    // drawCount adds up over all frames, one draw in each of three, while the lastFrame readings
    // cover the latest frame alone.
    EXPECT_EQ(r.lastFrameDrawCount(), 1u);
    EXPECT_EQ(r.lastFrameSize(), Size(720, 1600));
    // The width fits at scale 1, so the picture is 1280 high in a 1600 frame and each bar is (1600
    // - 1280) / 2 = 160.
    EXPECT_EQ(r.lastViewport(), Rect(0, 160, 720, 1280));

    // Headless (no renderer), the draw hooks still run.
    d.setRenderer(nullptr);
    d.mainLoop(kFrame);
    // The fourth draw had no renderer to go to. RecordingScene counts the call before it looks at
    // ctx.renderer, which may be null.
    EXPECT_EQ(a->draws, 4);
    EXPECT_EQ(r.framesBegun(), 3u);
    // The director is shared by the whole process, so the taller frame is not left behind for
    // other tests.
    d.setFrameSize(Size(720, 1280));
}

TEST_F(DirectorSceneTest, EndClearsSchedulerQueuesAndPool) {
    auto* a = RecordingScene::create("A", &journal);
    d.runWithScene(a);
    d.mainLoop(kFrame);
    Node* loose = Node::create();   // only the pool holds it
    loose->onEnter();
    bool fired = false, ran = false;
    // The lambdas here and in the task below refer to locals of this test, so end() has to discard
    // them and not merely put them off.
    loose->scheduleTimer(SelectorKey(), [&fired](float) { fired = true; }, 0, 0, 0);
    MainThreadQueue::instance().post([&ran] { ran = true; });
    InputEvent e;
    e.kind = InputEvent::Kind::BackKey;
    InputQueue::instance().post(e);
    // Stopped on purpose, so that the isAnimating check below shows end() switching animation back
    // on.
    d.stopAnimation();

    d.end();
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(Scheduler::main()->timerCount(), 0u);
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);
    EXPECT_TRUE(InputQueue::instance().take().empty());
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(d.frameCount(), 0u);
    EXPECT_TRUE(d.isAnimating());
    // A frame after the end shows that the timer and the task are really gone, beyond what the
    // counters say.
    d.mainLoop(kFrame);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(ran);
}

} // namespace
