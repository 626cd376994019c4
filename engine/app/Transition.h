#pragma once
// Scenes that show the change from the running scene to the next one. Hand one to
// Director::replaceScene; when it is done the director runs the incoming scene itself.
//
// Hooks: at the start the outgoing scene gets onExitTransitionStart and the incoming
// one onEnter; at the end the outgoing one gets onExit and cleanup and is released,
// the incoming one onEnterTransitionFinished. While a transition is the running scene
// the director holds touches (TouchDispatcher::setHeld).
//
// In the frame trace a transition is "transition" while it runs, whatever it leads to:
// the incoming scene is not in charge yet.

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace eng {

class Director;

class Transition : public Scene {
public:
    static constexpr const char* kTraceName = "transition";

    ~Transition() override;

    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float duration() const { return duration_; }
    float progress() const;               // 0 at the start, 1 when done
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExitTransitionStart() override;
    void onExit() override;
    void update(float dt) override;
    void draw(VisitContext& ctx) override;

protected:
    Transition();
    bool initWith(float duration, Scene* in);
    // Which of the two scenes shows at this progress, and what to do with the rest.
    virtual bool showsInScene(float progress) const { return progress >= 0.5f; }
    virtual void progressed(float progress) = 0;

private:
    friend class Director;
    void takeOutgoing(Scene* out);        // the scene running when the transition starts
    bool handOverTo(Scene* next);         // true when `next` is the incoming scene and it is done
    void finish();
    void leaveInnerScenes();

    Retained<Scene> in_;
    Retained<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool frozen_ = false;                 // replaced by another scene: stops stepping
    bool handedOver_ = false;
};

// First half: the outgoing scene under a cover of one colour that fades in; second
// half: the incoming scene with the cover fading out.
class TransitionFade : public Transition {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B colour = Color3B(0, 0, 0));

    Color3B coverColor() const { return colour_; }
    uint8_t coverOpacity() const;
    Node* cover() const { return cover_; }

protected:
    void progressed(float progress) override;

private:
    bool init(float duration, Scene* scene, Color3B colour);

    Color3B colour_;
    Node* cover_ = nullptr;               // a child, so the tree keeps it
};

} // namespace eng
