/*
 * Tracks the current application in gCurrent and launches it once, remembering the result.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
Application* gCurrent = nullptr;
}

Application::Application() { gCurrent = this; }

Application::~Application() {
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() { return gCurrent; }

bool Application::run() {
    if (launched_) return launchResult_;
    // Set before the hook runs, so a nested run() returns false instead of launching again.
    launched_ = true;
    launchResult_ = applicationDidFinishLaunching();
    if (!launchResult_) log("Application: applicationDidFinishLaunching failed");
    return launchResult_;
}

} // namespace eng
