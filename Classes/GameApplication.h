#pragma once
// The game's application object: start-up builds every process-wide service in a fixed
// order and shows the first scene; background and foreground stop and resume drawing
// and sound, and going to the background saves progress. One per process, made by the
// native init and never deleted.

#include "engine/app/Application.h"
#include "engine/base/Geometry.h"

class GameApplication : public eng::Application {
public:
    static constexpr float kDesignWidth = 640;

    // The design size for a frame (pixels): 640 wide, 960 or 1136 high by the frame's
    // width, and for unlisted narrow frames by the nearer of the two aspect ratios.
    static eng::Size designResolutionFor(eng::Size frame);

    bool applicationDidFinishLaunching() override;   // always true; failed steps are logged
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
