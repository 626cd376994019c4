#pragma once
// The game's application object: the host creates one, runs it once the view exists,
// and tells it when the app goes to the background and comes back.

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application most recently created and still alive, or null.
    static Application* current();

    // Sets up the director and the first scene; false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The game should stop animating and save what must survive being killed.
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Launches once; later calls do nothing and return the first result.
    bool run();
    bool hasLaunched() const { return launched_; }

private:
    bool launched_ = false;
    bool launchResult_ = false;
};

} // namespace eng
