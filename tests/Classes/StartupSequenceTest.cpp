/*
 * Runs a table of four small steps through runStartupSteps and checks which ones ran, what was
 * logged and what was returned. Each step adds its name to gRan, so the list shows both the choice
 * and the order; SetUp empties it before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/DataLoader.h"
#include "StartupSequence.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

std::vector<std::string> gRan;

bool first() {
    gRan.push_back("first");
    return true;
}
bool broken() {
    gRan.push_back("broken");
    return false;
}
bool readsData() {
    gRan.push_back("reads data");
    return true;
}
bool last() {
    gRan.push_back("last");
    return true;
}

// The third field marks a step that needs the data files; the entries that omit it leave it false.
const StartupStep kSteps[] = {
    {"first", first},
    {"broken", broken},
    {"reads data", readsData, true},
    {"last", last},
};

class StartupSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { gRan.clear(); }
    // A test changes the loader's key, so the loader is initialised again for whichever test comes
    // next.
    void TearDown() override { testDataLoader().init(); }
};

TEST_F(StartupSequenceTest, AFailedStepIsLoggedAndTheRestRun) {
    ASSERT_TRUE(testDataLoader().init());
    eng::LogCapture log;
    EXPECT_EQ(1u, runStartupSteps(kSteps));
    EXPECT_EQ((std::vector<std::string>{"first", "broken", "reads data", "last"}), gRan);
    EXPECT_EQ((std::vector<std::string>{"Start-up: broken failed; going on"}), log.lines());
}

TEST_F(StartupSequenceTest, WithoutTheDataKeyStepsThatReadDataAreSkipped) {
    testDataLoader().setScrambleKey("");
    eng::LogCapture log;
    // Failed and skipped steps both count: broken and reads data make 2.
    EXPECT_EQ(2u, runStartupSteps(kSteps));
    EXPECT_EQ((std::vector<std::string>{"first", "broken", "last"}), gRan);
    EXPECT_EQ((std::vector<std::string>{"Start-up: broken failed; going on",
                                         "Start-up: reads data skipped: there is no data-file key"}),
              log.lines());
}

} // namespace
