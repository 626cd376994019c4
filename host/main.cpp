// The headless host: does what the phone's Java side does for the engine. It binds
// the main thread, attaches a view of the requested surface size, starts the
// application and then calls the director once per frame until told to stop.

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

#include "DemoApplication.h"
#include "HostOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/storage/FileSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrameSeconds = 1.0f / 30;

volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gBackground = 0;   // asked for by SIGUSR1
volatile std::sig_atomic_t gForeground = 0;   // asked for by SIGUSR2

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

// The package folder when none is given: ./Resources (the repository root when run
// as build/voidmantle), else Resources/ beside the program's folder, else inside it.
std::string findResources(std::vector<std::string>& looked) {
    std::vector<fs::path> candidates{fs::current_path() / "Resources"};
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path().parent_path() / "Resources");
        candidates.push_back(exe.parent_path() / "Resources");
    }
    for (const fs::path& c : candidates) {
        looked.push_back(c.string());
        if (fs::is_directory(c, ec)) return fs::canonical(c, ec).string();
    }
    return "";
}

// Until the game's application object exists, the engine's demo stands in for it.
std::unique_ptr<eng::Application> makeApplication() { return std::make_unique<host::DemoApplication>(); }

int badOption(const std::string& message) {
    std::fprintf(stderr, "voidmantle: %s\nTry 'voidmantle --help'.\n", message.c_str());
    return 2;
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
    if (!options.headless) eng::log("voidmantle: no window backend is built yet; running headless");

    auto& files = eng::FileSystem::instance();
    std::error_code ec;
    std::string resources = options.resourcesDir;
    if (!resources.empty()) {
        if (!fs::is_directory(resources, ec)) return badOption("--resources: '" + resources + "' is not a folder");
    } else {
        std::vector<std::string> looked;
        resources = findResources(looked);
        if (resources.empty()) {
            std::string list;
            for (const auto& l : looked) list += (list.empty() ? "" : ", ") + l;
            eng::log("voidmantle: no Resources folder found (looked in %s); reading from the current folder",
                     list.c_str());
        }
    }
    if (!resources.empty()) files.setSearchPaths({resources});

    if (!options.writableDir.empty()) {
        files.setWritableDir(options.writableDir);
        std::string dir = files.writableDir();   // made here, so a bad folder stops us before the game starts
        if (!fs::is_directory(dir, ec)) return badOption("--writable-dir: cannot use '" + options.writableDir + "'");
    }

    installSignals();

    auto& director = eng::Director::instance();
    director.attachView(options.frameSize);
    eng::NullRenderer renderer;
    director.setRenderer(&renderer);

    int status = 0;
    {
        std::unique_ptr<eng::Application> app = makeApplication();
        if (!app->run()) {
            eng::log("voidmantle: the application did not start");
            status = 1;
        } else {
            bool inBackground = false;
            using Clock = std::chrono::steady_clock;
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
            auto next = Clock::now();
            uint64_t frames = 0;
            while (!gStop && (!options.framesSet || frames < options.frames)) {
                passLifecycleSignals(*app, inBackground);
                director.mainLoop(kFrameSeconds);
                ++frames;
                if (options.framesSet) continue;   // a counted run goes as fast as it can
                next += period;
                auto now = Clock::now();
                if (next < now - period * 5) next = now;   // after a stall, do not race to catch up
                std::this_thread::sleep_until(next);
            }
            eng::log("voidmantle: stopped after %llu frames (%llu drawn, %llu node draws)",
                     static_cast<unsigned long long>(frames),
                     static_cast<unsigned long long>(renderer.framesEnded()),
                     static_cast<unsigned long long>(renderer.drawCount()));
            // Leaving is going to the background first, as on a phone: the game saves there.
            if (!inBackground) app->applicationDidEnterBackground();
        }
        director.end();
    }
    return status;
}
