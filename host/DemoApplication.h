#pragma once
// The engine layer's own demo, run by the host on --demo or in a build without the game:
// a design resolution, a scene of moving nodes, and fades between such scenes.

#include "engine/app/Application.h"

namespace host {

class DemoApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace host
