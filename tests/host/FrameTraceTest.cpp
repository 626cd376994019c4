/*
 * Writes short frame traces to a temporary directory and compares the file's exact text. Events
 * become E lines and finished frames F lines, both led by a frame number. The remaining tests
 * cover flushing and the errors of opening and closing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/FrameTrace.h"

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FrameTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's directory.
        dir = fs::temp_directory_path() / ("vm-frame-trace-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FrameTraceTest, EventsComeBeforeTheLineOfTheirFrameAndBetweenFramesCountToTheNext) {
    host::FrameTrace trace;
    std::string error;
    ASSERT_TRUE(trace.open((dir / "trace").string(), error)) << error;
    // An event takes the number of the last finished frame plus one; with none finished yet, that
    // is 1.
    trace.event(40);                          // start-up
    trace.frameDone(1, "boot", "");
    trace.frameDone(2, "title", "");
    host::FrameTrace::observeEvent(7, &trace);   // as the game's dispatcher calls it
    host::FrameTrace::observeEvent(8, &trace);
    // The details are appended as they are, so they bring their own leading space.
    trace.frameDone(3, "battle", " state=1 clock=0 money=100 own=1/50 enemy=2/80");
    // Numbered 4 although no fourth frame ever finishes.
    trace.event(27);                          // the save at exit
    ASSERT_TRUE(trace.close(error)) << error;
    EXPECT_EQ(contentsOf(dir / "trace"),
              "E 1 40\n"
              "F 1 boot\n"
              "F 2 title\n"
              "E 3 7\n"
              "E 3 8\n"
              "F 3 battle state=1 clock=0 money=100 own=1/50 enemy=2/80\n"
              "E 4 27\n");
}

TEST_F(FrameTraceTest, EachFrameReachesTheFileAtOnce) {
    host::FrameTrace trace;
    std::string error;
    ASSERT_TRUE(trace.open((dir / "trace").string(), error)) << error;
    trace.frameDone(1, "boot", "");
    // Read while the trace is still open, so the line must have been flushed already.
    EXPECT_EQ(contentsOf(dir / "trace"), "F 1 boot\n") << "a run that dies keeps its frames";
}

TEST_F(FrameTraceTest, FilesThatTakeNoTraceSaySo) {
    host::FrameTrace trace;
    std::string error;
    EXPECT_FALSE(trace.open((dir / "missing" / "trace").string(), error));
    EXPECT_EQ(error, "cannot write " + (dir / "missing" / "trace").string() + ": No such file or directory");
    EXPECT_FALSE(trace.isOpen());
    trace.frameDone(1, "boot", "");   // nothing open: nothing happens

    // A full device: the failure shows when the trace is closed.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(trace.open("/dev/full", error)) << error;
    // The failed write is not reported here; the trace has to remember it until close returns
    // false.
    trace.frameDone(1, "boot", "");
    EXPECT_FALSE(trace.close(error));
    EXPECT_EQ(error, "writing /dev/full failed: No space left on device");
}

} // namespace
