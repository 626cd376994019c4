#pragma once
// The director runs the scene and the frame: one mainLoop(dt) step per frame, called
// by the host with the frame time (tests step exactly 1/30 s).

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ShowAll };

class Director {
public:
    static Director& instance();

    // The view: the frame (surface) in pixels and the design resolution shown in it.
    bool hasView() const { return hasView_; }
    void attachView(Size framePixels);          // also sets the frame size
    void setFrameSize(Size framePixels);
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size winSize() const { return designSize_; } // the window in design points
    // Show-all: the scale from design points to pixels and the letterbox offset in pixels.
    float viewScale() const { return viewScale_; }
    Vec2 viewOffset() const { return viewOffset_; }
    Vec2 frameToDesign(Vec2 framePixelsYDown) const;   // for the host's pointer input
    Rect viewportPixels() const;

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displaysStats() const { return displayStats_; }
    void setProjection2D() { projection2D_ = true; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }     // frames run nothing until started again
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Scenes. The change takes effect at the next frame's scene step, after the scheduler:
    // a change asked for by an update or timer shows in that same frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);                 // a transition scene is a scene too
    Scene* runningScene() const { return running_.get(); }
    Scene* nextScene() const { return next_.get(); }
    // Leaves the running scene and clears every scheduler and queue (tests, shutdown).
    // Also drains the pool, zeroes the frame count, restarts animation and forgets the renderer.
    void end();

    // One frame: queued input and main-thread tasks, the main scheduler (updates, timers,
    // actions), a pending scene change, the visit of the scene, the frame pool.
    void mainLoop(float dt);
    uint64_t frameCount() const { return frames_; }

    Scheduler* scheduler() const;
    void setRenderer(Renderer* r) { renderer_ = r; }   // not owned; null draws nothing
    Renderer* renderer() const { return renderer_; }

private:
    Director() = default;
    void setNextScene();
    void updateViewport();
    void visitScene();

    bool hasView_ = false;
    Size frameSize_;
    Size designSize_;
    bool designSet_ = false;      // until set, the design resolution follows the frame
    float viewScale_ = 1;
    Vec2 viewOffset_;
    bool displayStats_ = false;
    bool projection2D_ = false;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    uint64_t frames_ = 0;
    bool inMainLoop_ = false;
    Retained<Scene> running_;
    Retained<Scene> next_;
    Renderer* renderer_ = nullptr;
};

} // namespace eng
