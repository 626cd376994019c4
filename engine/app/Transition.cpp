/*
 * Runs the change from one scene to the next as a scene of its own. takeOutgoing has to come
 * before onEnter, which starts the clock; update then adds up frame time and passes the progress
 * to the subclass until the duration is reached, and finish lets the old scene go and asks the
 * director for the incoming one. If another scene replaces the transition early,
 * onExitTransitionStart freezes it and onExit takes down the inner scenes it still holds.
 */
#include "engine/app/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"

namespace eng {

Transition::Transition() { setTraceName(kTraceName); }

Transition::~Transition() = default;

bool Transition::initWith(float duration, Scene* in) {
    if (!in) {
        log("Transition: no incoming scene");
        return false;
    }
    if (dynamic_cast<Transition*>(in)) {
        log("Transition: the incoming scene is itself a transition");
        return false;
    }
    if (in->parent()) {
        log("Transition: the incoming scene is a child of another node");
        return false;
    }
    // Written as a negation so that NaN, which fails the comparison, also becomes 0.
    if (!(duration >= 0)) {
        log("Transition: duration %g taken as 0", duration);
        duration = 0;
    }
    in_ = in;
    duration_ = duration;
    return true;
}

float Transition::progress() const {
    if (finished_) return 1;
    // A zero duration would divide by zero; progress stays 0 until the first update finishes the
    // transition.
    if (duration_ <= 0) return 0;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void Transition::takeOutgoing(Scene* out) {
    if (out && out == in_.get()) {
        // Fading to the scene already shown: it stays on stage, nothing leaves.
        ENG_ASSERT(false, "Transition: the incoming scene is already running");
        out = nullptr;
    }
    out_ = out;
}

void Transition::onEnter() {
    Scene::onEnter();
    started_ = true;
    elapsed_ = 0;
    if (out_) out_->onExitTransitionStart();
    if (!in_->isRunning()) in_->onEnter();
    progressed(0);
    scheduleUpdate();
}

void Transition::update(float dt) {
    if (!started_ || finished_ || frozen_) return;
    elapsed_ += dt;
    // The tolerance accepts a sum of frame times that rounding left just short of the duration.
    // The subclass then gets exactly 1, however far the last frame overshot.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        progressed(1);
        finish();
        return;
    }
    progressed(progress());
}

void Transition::finish() {
    finished_ = true;
    unscheduleUpdate();

    // The local reference keeps the scene alive through its exit calls, while outScene() already
    // returns null.
    Retained<Scene> out = out_;
    out_.reset();
    if (out) {
        out->onExit();
        out->cleanup();
    }
    out.reset();

    in_->onEnterTransitionFinished();
    // A scene someone asked for meanwhile wins; this transition then takes the incoming one down.
    Director& d = Director::instance();
    if (d.runningScene() == this && !d.nextScene()) d.replaceScene(in_.get());
}

bool Transition::handOverTo(Scene* next) {
    // Succeeds once, for the incoming scene after finish. Clearing in_ and setting the flag keep
    // leaveInnerScenes from exiting a scene that goes on running.
    if (!finished_ || handedOver_ || !next || next != in_.get()) return false;
    handedOver_ = true;
    in_.reset();   // the director holds it now
    return true;
}

void Transition::onExitTransitionStart() {
    Scene::onExitTransitionStart();
    // Replaced before the end: stay frozen at this frame while the next scene takes over.
    frozen_ = true;
    unscheduleUpdate();
}

void Transition::onExit() {
    Scene::onExit();
    leaveInnerScenes();
}

void Transition::leaveInnerScenes() {
    // The old scene leaves (and goes) first, as it would had the transition ended.
    Retained<Scene> out = out_;
    out_.reset();
    if (out) {
        out->onExit();
        out->cleanup();
    }
    out.reset();

    Retained<Scene> in = in_;
    in_.reset();
    // With started_ false, onEnter never reached this scene, so there is nothing to undo.
    if (in && started_ && !handedOver_ && in->isRunning()) {
        in->onExitTransitionStart();
        in->onExit();
        in->cleanup();
    }
}

void Transition::draw(VisitContext& ctx) {
    Scene* shown = showsInScene(progress()) ? in_.get() : out_.get();
    if (shown) shown->visit(ctx);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B colour) {
    auto* t = new TransitionFade();
    if (!t->init(duration, scene, colour)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::init(float duration, Scene* scene, Color3B colour) {
    if (!initWith(duration, scene)) return false;
    colour_ = colour;
    // The colour that covers the screen while the scenes swap.
    ColorLayer* cover = ColorLayer::create(Color4B(colour.r, colour.g, colour.b, 0), contentSize().width,
                                           contentSize().height);
    addChild(cover, 1);
    cover_ = cover;
    return true;
}

void TransitionFade::progressed(float p) {
    // Rises to full at 0.5, where showsInScene switches scenes, then falls again: 0.25 and 0.75
    // both give 0.5, an opacity of 128.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    cover_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
}

uint8_t TransitionFade::coverOpacity() const { return cover_->opacity(); }

} // namespace eng
