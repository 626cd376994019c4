#include "engine/app/Director.h"

#include <algorithm>

#include "engine/app/Clock.h"
#include "engine/app/Transition.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed: scenes left at exit must not be torn down after the pool and scheduler.
    static Director* d = new Director();
    return *d;
}

void Director::attachView(Size framePixels) {
    hasView_ = true;
    setFrameSize(framePixels);
}

void Director::setFrameSize(Size framePixels) {
    if (framePixels.width <= 0 || framePixels.height <= 0) {
        log("Director: frame size %gx%g ignored; both sides must be positive", framePixels.width,
            framePixels.height);
        return;
    }
    frameSize_ = framePixels;
    if (!designSet_) designSize_ = framePixels;
    updateViewport();
}

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    if (design.width <= 0 || design.height <= 0) {
        log("Director: design resolution %gx%g ignored; both sides must be positive", design.width, design.height);
        return;
    }
    designSize_ = design;
    designSet_ = true;
    updateViewport();
}

void Director::updateViewport() {
    if (frameSize_.width <= 0 || designSize_.width <= 0) {
        viewScale_ = 1;
        viewOffset_ = Vec2();
        return;
    }
    // Show-all: the whole design fits, bars fill the rest on the longer side.
    viewScale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    viewOffset_ = Vec2((frameSize_.width - designSize_.width * viewScale_) * 0.5f,
                       (frameSize_.height - designSize_.height * viewScale_) * 0.5f);
}

Vec2 Director::frameToDesign(Vec2 p) const {
    float yUp = frameSize_.height - p.y;
    return Vec2((p.x - viewOffset_.x) / viewScale_, (yUp - viewOffset_.y) / viewScale_);
}

Rect Director::viewportPixels() const { return Rect(viewOffset_, designSize_ * viewScale_); }

Scheduler* Director::scheduler() const { return Scheduler::main(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_ASSERT(false, "runWithScene: scene is null");
        return;
    }
    ENG_ASSERT(!running_ && !next_, "runWithScene: a scene is already running; replacing it");
    replaceScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_ASSERT(false, "replaceScene: scene is null");
        return;
    }
    if (scene->parent()) {
        ENG_ASSERT(false, "replaceScene: the scene is a child of another node");
        return;
    }
    if (scene == running_.get()) {
        // Asking for what already runs cancels a change asked for earlier in the frame.
        next_.reset();
        return;
    }
    next_ = scene;
}

void Director::setNextScene() {
    Retained<Scene> incoming = next_;
    Retained<Scene> outgoing = running_;
    next_.reset();

    auto* fromTransition = dynamic_cast<Transition*>(outgoing.get());
    auto* toTransition = dynamic_cast<Transition*>(incoming.get());
    // A finished transition hands over its incoming scene, which has had its hooks already.
    bool handOver = fromTransition && fromTransition->handOverTo(incoming.get());

    if (toTransition) {
        // The transition runs the old scene's exit itself, once it is done showing it.
        toTransition->takeOutgoing(outgoing.get());
    } else if (outgoing) {
        outgoing->onExitTransitionStart();
        outgoing->onExit();
        outgoing->cleanup();
    }

    running_ = incoming;
    // A screen that is still fading in or out takes no touches.
    TouchDispatcher::instance().setHeld(toTransition != nullptr);
    outgoing.reset();   // the old scene is freed here unless someone else holds it

    if (!handOver) {
        incoming->onEnter();
        incoming->onEnterTransitionFinished();
    }
}

void Director::visitScene() {
    if (renderer_) renderer_->beginFrame(frameSize_, viewportPixels());
    if (running_) {
        Retained<Scene> scene = running_;   // a draw hook may ask for another scene
        VisitContext ctx;
        ctx.renderer = renderer_;
        scene->visit(ctx);
    }
    if (renderer_) renderer_->endFrame();
}

void Director::mainLoop(float dt) {
    if (inMainLoop_) {
        ENG_ASSERT(false, "mainLoop called from inside a frame");
        return;
    }
    // Time goes on while frames are stopped, as it does for a phone in the background.
    if (Clock::isManual()) Clock::advanceMs(static_cast<double>(dt) * 1000.0);
    if (!animating_) return;
    inMainLoop_ = true;

    for (const InputEvent& e : InputQueue::instance().take()) deliverInput(e);
    MainThreadQueue::instance().runPending();
    Scheduler::main()->update(dt);
    if (next_) setNextScene();
    visitScene();
    AutoreleasePool::instance().drain();

    ++frames_;
    inMainLoop_ = false;
}

void Director::end() {
    Retained<Scene> leaving = running_;
    running_.reset();
    next_.reset();
    TouchDispatcher::instance().setHeld(false);
    if (leaving) {
        leaving->onExitTransitionStart();
        leaving->onExit();
        leaving->cleanup();
    }
    leaving.reset();

    Scheduler::main()->unscheduleEverything();
    InputQueue::instance().clear();
    MainThreadQueue::instance().clear();
    AutoreleasePool::instance().drain();

    frames_ = 0;
    animating_ = true;
    renderer_ = nullptr;   // not owned, and likely gone after a test
}

} // namespace eng
