/*
 * Checks that a touch swallower takes taps inside its box before a probe layer at menu priority
 * sees them and lets the others through, with the probe's journal as the only witness.
 */
#include <gtest/gtest.h>

#include "UI/TouchesSwallower.h"
#include "UiSceneFixture.h"

namespace {

using eng::Vec2;

class TouchesSwallowerTest : public uitest::UiSceneTest {};

TEST_F(TouchesSwallowerTest, ClaimsTouchesInsideItsBoxAheadOfMenus) {
    addProbe("menu-level", eng::kMenuTouchPriority);
    TouchesSwallower* swallower = TouchesSwallower::create();
    ASSERT_NE(swallower, nullptr);
    EXPECT_EQ(swallower->touchPriority(), -128);
    EXPECT_TRUE(swallower->swallowsTouches());
    EXPECT_EQ(swallower->contentSize(), uitest::kWindow);
    // The default box fills the window, so it is shrunk to leave x = 150 to the probe.
    swallower->setContentSize(eng::Size(100, 100));
    scene->addChild(swallower, 999);

    tap(Vec2(50, 50));
    EXPECT_TRUE(journal.empty());
    tap(Vec2(150, 50));
    EXPECT_EQ(journal, (uitest::Journal{"menu-level:began", "menu-level:ended"}));

    // Moved away, it guards its new place.
    journal.clear();
    swallower->setPosition(200, 0);
    tap(Vec2(50, 50));
    tap(Vec2(250, 50));
    EXPECT_EQ(journal, (uitest::Journal{"menu-level:began", "menu-level:ended"}));
}

} // namespace
