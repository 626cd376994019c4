// The desktop host: does what the phone's Java side does for the engine. It binds the
// main thread, opens a window (or an offscreen surface), installs the desktop bridge,
// starts the application and then calls the director once per frame until told to stop.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

#include "DemoApplication.h"
#include "DesktopHostBridge.h"
#include "FrameTrace.h"
#include "HostFolders.h"
#include "HostOptions.h"
#include "HostSurface.h"
#include "TouchScript.h"
#include "WindowInput.h"
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"

#ifdef VM_HAVE_GAME
#include "GameApplication.h"
#include "GameNativeInit.h"
#include "Utils/NetConnection.h"
#include "Utils/Pay.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr float kFrameSeconds = 1.0f / 30;

volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gBackground = 0;   // asked for by SIGUSR1 or minimising the window
volatile std::sig_atomic_t gForeground = 0;   // asked for by SIGUSR2 or restoring it

extern "C" void onStopSignal(int) { gStop = 1; }
extern "C" void onBackgroundSignal(int) { gBackground = 1; }
extern "C" void onForegroundSignal(int) { gForeground = 1; }

void installSignals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onStopSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sa.sa_handler = onBackgroundSignal;
    sigaction(SIGUSR1, &sa, nullptr);
    sa.sa_handler = onForegroundSignal;
    sigaction(SIGUSR2, &sa, nullptr);
}

// The package folder when none is given: Resources/ beside the program (the build
// makes the package there), else ./Resources (the sources, when run from the repository
// root), else Resources/ one folder above the program's. With `package`, only a folder
// holding the game's package will do.
std::string findResources(bool package, std::vector<std::string>& looked) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(exe.parent_path() / "Resources");
    candidates.push_back(fs::current_path() / "Resources");
    if (!ec) candidates.push_back(exe.parent_path().parent_path() / "Resources");
    for (const fs::path& c : candidates) {
        looked.push_back(c.string());
        if (fs::is_directory(c, ec) && (!package || host::missingPackageFiles(c.string()).empty()))
            return fs::canonical(c, ec).string();
    }
    return "";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

#ifdef VM_HAVE_GAME
// The game starts as on the phone, through its native init with the surface size, and
// keeps its application for the whole process; the host holds a stand-in that passes
// the lifecycle on. A trace sees the game's events from before start-up on.
std::unique_ptr<eng::Application> makeApplication(bool demo, host::FrameTrace* trace) {
    if (trace) gameObserveEvents(&host::FrameTrace::observeEvent, trace);
    if (demo) return std::make_unique<host::DemoApplication>();
    class GameStart final : public eng::Application {
        bool applicationDidFinishLaunching() override {
            eng::Size frame = eng::Director::instance().frameSize();
            game_ = gameNativeInit(static_cast<int>(frame.width), static_cast<int>(frame.height));
            return game_ != nullptr;
        }
        void applicationDidEnterBackground() override {
            if (game_) game_->applicationDidEnterBackground();
        }
        void applicationWillEnterForeground() override {
            if (game_) game_->applicationWillEnterForeground();
        }
        eng::Application* game_ = nullptr;
    };
    return std::make_unique<GameStart>();
}

// The desktop has no payment service: purchases are answered by its bridge. So that they
// reach it in every build, it pays with a stand-in account of all zeros unless the build
// supplied a real one.
void useDesktopPaymentAccount() {
    if (Pay::hasPaymentAccount()) return;
    if (Pay::setPaymentAccount("000000000000", "000000000"))
        eng::log("voidmantle: purchases use the desktop's stand-in payment account");
}
void stopObservingEvents() { gameObserveEvents(nullptr, nullptr); }
std::string battleTrace() { return gameTraceBattle(); }
#else
// Without the game library, the engine's demo stands in for it; it has no events or battles.
std::unique_ptr<eng::Application> makeApplication(bool, host::FrameTrace*) {
    return std::make_unique<host::DemoApplication>();
}
void useDesktopPaymentAccount() {}
void stopObservingEvents() {}
std::string battleTrace() { return ""; }
#endif

std::string runningSceneName() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    return scene ? scene->traceName() : "none";
}

int badOption(const std::string& message) {
    std::fprintf(stderr, "voidmantle: %s (see 'voidmantle --help')\n", message.c_str());
    return 2;
}

int failure(const std::string& message, int status = 1) {
    std::fprintf(stderr, "voidmantle: %s\n", message.c_str());
    return status;
}

// Background and foreground as a phone sends them; a second request of the same kind is ignored.
void passLifecycleSignals(eng::Application& app, bool& inBackground) {
    if (gBackground) {
        gBackground = 0;
        if (!inBackground) {
            inBackground = true;
            eng::log("voidmantle: entering the background");
            app.applicationDidEnterBackground();
        }
    }
    if (gForeground) {
        gForeground = 0;
        if (inBackground) {
            inBackground = false;
            eng::log("voidmantle: entering the foreground");
            app.applicationWillEnterForeground();
        }
    }
}

// The window's events since the last frame. False when the window was closed.
bool pumpWindow(host::WindowInput& input, host::HostSurface& surface) {
    using Request = host::WindowInput::Request;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input.handle(e)) {
        case Request::Quit: open = false; break;
        case Request::Resized:
            // The frame is the drawable, in pixels; the show-all bars follow from it.
            eng::Director::instance().setFrameSize(surface.frameSize());
            input.setPixelsPerPoint(surface.pixelsPerPoint());
            break;
        case Request::Minimized: gBackground = 1; break;
        case Request::Restored: gForeground = 1; break;
        case Request::None: break;
        }
    }
    input.postTilt();
    return open;
}

struct RunResult {
    uint64_t frames = 0;     // director steps
    uint64_t drawn = 0;      // of those, frames that reached the surface
    uint64_t readBack = 0;   // frames read back for the screenshot
    bool captured = false;   // `last` holds the last frame drawn
    uint64_t shots = 0;      // the script's shots written
    bool shotFailed = false; // one could not be taken or written (logged)
};

// The script's shots of a frame, read back before the frame is shown (a window's back
// buffer is undefined after that). A frame that drew nothing has no picture to give.
void takeShots(const std::vector<std::string>& names, uint64_t frame, bool drawn, host::HostSurface& surface,
               const std::string& folder, RunResult& r) {
    if (names.empty()) return;
    eng::Image picture;
    const bool read = drawn && surface.capture(picture);
    for (const std::string& name : names) {
        const std::string path = (fs::path(folder) / (name + ".png")).string();
        std::string why;
        if (!read) {
            eng::log("voidmantle: shot %s: frame %llu drew nothing", name.c_str(), static_cast<unsigned long long>(frame));
            r.shotFailed = true;
        } else if (!eng::writePng(path, picture, &why)) {
            eng::log("voidmantle: shot %s: cannot write %s: %s", name.c_str(), path.c_str(), why.c_str());
            r.shotFailed = true;
        } else {
            ++r.shots;
        }
    }
}

// Frame n (from 1) is the n-th director step: the script's inputs for it are posted
// just before it, and its trace line written just after.
RunResult runFrames(eng::Application& app, host::HostSurface& surface, host::DesktopHostBridge& bridge,
                    const host::HostOptions& options, host::TouchScript& touches, host::FrameTrace& trace,
                    eng::Image& last) {
    auto& director = eng::Director::instance();
    const bool window = surface.kind() == host::HostSurface::Kind::Window;
    const bool capture = !options.screenshotPath.empty();
    // Offscreen, the last frame drawn stays on the surface and is read once at the end. A
    // window's back buffer is undefined after the swap, and its run may end at any frame
    // (the window is closed), so there each frame is read before it is shown.
    const bool captureEachFrame = capture && !surface.keepsFrameAfterPresent();
    host::WindowInput input;
    input.setPixelsPerPoint(surface.pixelsPerPoint());

    RunResult r;
    bool inBackground = false;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    auto next = Clock::now();
    while (!gStop && !bridge.quitRequested() && (!options.framesSet || r.frames < options.frames)) {
        if (window && !pumpWindow(input, surface)) break;
        passLifecycleSignals(app, inBackground);
        const uint64_t frame = r.frames + 1;
        bridge.giveDueAnswers();
        touches.postFor(frame);
        uint64_t before = director.frameCount();
        director.mainLoop(kFrameSeconds);
        r.frames = frame;
        trace.frameDone(frame, runningSceneName(), battleTrace());
        const bool drawn = director.frameCount() != before;
        if (!options.shotsDir.empty()) takeShots(touches.shotsFor(frame), frame, drawn, surface, options.shotsDir, r);
        if (drawn) {
            ++r.drawn;
            if (captureEachFrame && surface.capture(last)) {
                r.captured = true;
                ++r.readBack;
            }
            surface.present();
        }
        if (options.framesSet) continue;   // a counted run goes as fast as it can
        next += period;
        auto now = Clock::now();
        if (next < now - period * 5) next = now;   // after a stall, do not race to catch up
        std::this_thread::sleep_until(next);
    }
    if (capture && !captureEachFrame && r.drawn > 0 && surface.capture(last)) {
        r.captured = true;
        ++r.readBack;
    }
    // Leaving is going to the background first, as on a phone: the game saves there.
    if (!inBackground) app.applicationDidEnterBackground();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    eng::AutoreleasePool::bindMainThread();

    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) return badOption(error);
    if (options.help) {
        std::fputs(host::hostUsage("voidmantle").c_str(), stdout);
        return 0;
    }

    auto& files = eng::FileSystem::instance();
    std::error_code ec;
#ifdef VM_HAVE_GAME
    // Without its package the game would start with every load failing; the demo draws its own art.
    const bool needPackage = !options.demo;
#else
    const bool needPackage = false;
#endif
    std::string resources = options.resourcesDir;
    if (!resources.empty()) {
        if (!fs::is_directory(resources, ec)) return badOption("--resources: '" + resources + "' is not a folder");
        std::vector<std::string> missing = needPackage ? host::missingPackageFiles(resources) : std::vector<std::string>{};
        if (!missing.empty())
            return failure("--resources: '" + resources + "' is not the game's package (it lacks " + joined(missing) +
                               ")",
                           2);
    } else {
        std::vector<std::string> looked;
        resources = findResources(needPackage, looked);
        if (resources.empty() && needPackage)
            return failure("no folder holding the game's package was found (looked in " + joined(looked) +
                           "); name one with --resources");
        if (resources.empty())
            eng::log("voidmantle: no Resources folder found (looked in %s); reading from the current folder",
                     joined(looked).c_str());
    }
    if (!resources.empty()) files.setSearchPaths({resources});

    // Checked here, so a folder that takes no files stops us before the game starts.
    const std::string writable =
        options.writableDir.empty() ? eng::FileSystem::defaultWritableDir() : options.writableDir;
    std::string why;
    if (!host::canWriteIn(writable, why))
        return failure("cannot write in the writable folder '" + writable + "': " + why);
    if (!options.writableDir.empty()) files.setWritableDir(options.writableDir);

    host::TouchScript touches;
    if (!options.touchesPath.empty()) {
        std::vector<host::ScriptedInput> inputs;
        std::vector<host::ScriptedShot> shots;
        if (!host::loadTouchScript(options.touchesPath, inputs, shots, why)) return failure("--touches: " + why, 2);
        if (!shots.empty() && options.shotsDir.empty())
            eng::log("voidmantle: the %zu shot line(s) of %s are not taken without --shots", shots.size(),
                     options.touchesPath.c_str());
        touches = host::TouchScript(std::move(inputs), std::move(shots));
    }
    if (!options.shotsDir.empty() && !host::canWriteIn(options.shotsDir, why))
        return failure("--shots: cannot write in '" + options.shotsDir + "': " + why);
    host::FrameTrace trace;
    if (!options.tracePath.empty() && !trace.open(options.tracePath, why)) return failure("--trace: " + why, 2);
    // Before anything starts: the game seeds its generator from this clock at start-up.
    if (options.clockSet) eng::Clock::setManual(options.clockSeconds * 1000);

    if (!options.configServer.empty()) {
#ifdef VM_HAVE_GAME
        if (!NetConnection::setServerBase(options.configServer))
            return badOption("--config-server: '" + options.configServer +
                             "' is not an http or https address without a query or fragment");
#else
        eng::log("voidmantle: the game is not built in; --config-server is ignored");
#endif
    }

    installSignals();
    // Ours stay in charge of SIGINT and SIGTERM; SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    host::HostSurface::Request request;
    request.window = !options.headless;
    request.frameSize = options.frameSize;
    request.frameSizeSet = options.frameSizeSet;
    std::unique_ptr<host::HostSurface> surface = host::HostSurface::open(request);
    if (!options.screenshotPath.empty() && !surface->canCapture())
        return failure("--screenshot: nothing is drawn without an OpenGL ES context, so there is no frame to write");
    if (!options.shotsDir.empty() && !surface->canCapture())
        return failure("--shots: nothing is drawn without an OpenGL ES context, so there are no frames to write");

    auto& director = eng::Director::instance();
    director.attachView(surface->frameSize());
    director.setRenderer(surface->renderer());

    // A window gets the sound device; headless runs (tests, CI) play silently.
    if (surface->kind() == host::HostSurface::Kind::Window) eng::AudioEngine::instance().init();
    else eng::AudioEngine::instance().useSilentBackend();

    host::DesktopHostBridge::Options bridgeOptions;
    bridgeOptions.purchases = options.purchases;
    bridgeOptions.onEngineClock = options.clockSet;
    host::DesktopHostBridge bridge(bridgeOptions);
    eng::HostBridge::install(&bridge);
    useDesktopPaymentAccount();

    int status = 0;
    eng::Image last;
    RunResult result;
    {
        std::unique_ptr<eng::Application> app = makeApplication(options.demo, trace.isOpen() ? &trace : nullptr);
        if (!app->run()) {
            eng::log("voidmantle: the application did not start");
            status = 1;
        } else {
            result = runFrames(*app, *surface, bridge, options, touches, trace, last);
            if (touches.remaining() > 0)
                eng::log("voidmantle: %zu scripted input(s) come after the last frame and were not replayed",
                         touches.remaining());
            if (!options.shotsDir.empty()) {
                if (touches.shotsRemaining() > 0)
                    eng::log("voidmantle: %zu shot(s) come after the last frame and were not taken",
                             touches.shotsRemaining());
                eng::log("voidmantle: %llu shot(s) written to %s", static_cast<unsigned long long>(result.shots),
                         options.shotsDir.c_str());
                if (result.shotFailed) status = 1;
            }
            std::string readBack;
            if (!options.screenshotPath.empty())
                readBack = ", " + std::to_string(result.readBack) + " read back for the screenshot";
            eng::log("voidmantle: stopped after %llu frames (%llu drawn %s%s)",
                     static_cast<unsigned long long>(result.frames), static_cast<unsigned long long>(result.drawn),
                     surface->kindName(), readBack.c_str());
        }
        director.end();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    stopObservingEvents();
    if (!trace.close(why) && status == 0) status = failure("--trace: " + why);
    eng::HostBridge::install(nullptr);
    eng::AudioEngine::instance().shutdown();

    if (status == 0 && !options.screenshotPath.empty()) {
        std::string why;
        if (!result.captured)
            status = failure("--screenshot: no frame was drawn, so nothing was written to " + options.screenshotPath);
        else if (!eng::writePng(options.screenshotPath, last, &why))
            status = failure("--screenshot: cannot write " + options.screenshotPath + ": " + why);
        else
            eng::log("voidmantle: screenshot of %dx%d written to %s", last.width, last.height,
                     options.screenshotPath.c_str());
    }
    return status;
}
