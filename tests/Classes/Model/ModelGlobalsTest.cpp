// The process-wide objects are never torn down. A process that ends with everything
// started, registered and open leaves cleanly, and its save rests as one file that holds
// what it saved.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/MainInterfaceManager.h"
#include "ScrambledPackage.h"
#include "engine/base/Log.h"

namespace {

class Listener : public eng::Object {
public:
    void onEvent(int, const void*) {}
};

TEST(ModelGlobalsTest, AProcessEndsCleanlyWithEverythingInUseAndItsSaveKept) {
    ScrambledPackage package{"vm-globals-exit"};
    std::fflush(nullptr);   // nothing buffered may be written twice
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::setLogSink([](const std::string&) {});
        if (!gData.init() || !gData.checkAndFixDefaults()) ::_exit(2);
        if (gDataManager.gainGem(5, false) != DataManager::kDone) ::_exit(3);
        gMainInterfaceManager.registerEventObserve();
        auto* listener = new Listener();
        gEventDispatcher.registerHandler(kEventSaveProgress, listener, &Listener::onEvent);
        listener->release();   // the bus holds the last reference
        gLanguage.setString("k", 1, "v", 1);
        std::exit(0);          // as a return from main: every static destructor runs
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the process did not end";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status));

    EXPECT_TRUE(std::filesystem::exists(Data::getArchivePath()));
    EXPECT_FALSE(std::filesystem::exists(Data::getArchivePath() + "-wal")) << "the log is folded into the save";
    eng::LogCapture quiet;
    ASSERT_TRUE(gData.init());
    int gems = -1;
    EXPECT_TRUE(gData.getGem(gems));
    EXPECT_EQ(205, gems);
    gData.close();
}

} // namespace
