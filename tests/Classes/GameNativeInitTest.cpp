#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "GameNativeInit.h"
#include "StartupFixture.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace {

using GameNativeInitTest = StartupFixture;

// The application lives for the rest of the process, so this is the one test that makes it.
TEST_F(GameNativeInitTest, CreatesAndLaunchesOnceWhateverTheLaterSurfaces) {
    eng::LogCapture log;
    EXPECT_EQ(nullptr, gameNativeInit(0, 1280));
    EXPECT_TRUE(log.contains("Native init: surface 0x1280 ignored; both sides must be positive"));

    GameApplication* app = gameNativeInit(720, 1280);
    ASSERT_NE(nullptr, app);
    EXPECT_TRUE(app->hasLaunched());
    EXPECT_EQ(app, eng::Application::current());
    EXPECT_EQ(eng::Size(720, 1280), eng::Director::instance().frameSize());

    // The host re-creates its surface: nothing is created or started again.
    EXPECT_EQ(app, gameNativeInit(1080, 1920));
    EXPECT_EQ(app, gameNativeInit(720, 1280));
    EXPECT_EQ(eng::Size(720, 1280), eng::Director::instance().frameSize());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("Start Global Variables Init ...")));
}

} // namespace
