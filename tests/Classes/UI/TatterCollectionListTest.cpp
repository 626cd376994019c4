// The fragment list where the hangar shows it: its rows and counts, the touch window,
// the rubber band, the fling timing and the row culling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HangarFixture.h"
#include "Model/FragmentManager.h"
#include "UI/TatterCollectionList.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::Vec2;
using hangartest::HangarTest;

// Opens the fragment list on the fixture's stand and drives it three ways: through the hangar's
// touch helpers, by calling its touch handlers directly, and by moving its scroll node. Nearly all
// the checks read the scroll node's y, the fling speed or the rows' visible flags after a fixed
// number of frames. The eight rows are shorter than the window, so the scroll limit is 0 and a
// drag or a glide has to end back at offset 0.
class TatterCollectionListTest : public HangarTest {
protected:
    TatterCollectionList* open() {
        TatterCollectionList* list = TatterCollectionList::initLayer();
        EXPECT_NE(nullptr, list);
        stand->addChild(list);   // where the hangar's content layer puts it at rest
        return list;
    }
    // Positive when the rows have moved up, negative when they have moved down; 0 is the rest
    // position.
    static float offset(TatterCollectionList* list) { return list->scrollNode()->position().y; }
    static std::vector<bool> visibleRows(TatterCollectionList* list) {
        std::vector<bool> out;
        for (eng::Node* row : list->scrollNode()->children()) out.push_back(row->isVisible());
        return out;
    }
};

// Rows and ids are walked side by side, so this also fixes the row order to that of getTotalFrags.
// Row 0 sits at y 534 and each next one 45 lower, which puts row 7 at 219.
TEST_F(TatterCollectionListTest, ListsEveryFragmentWithItsSavedCount) {
    ASSERT_TRUE(gData.setTatterNumber(100, 7));
    ASSERT_TRUE(gData.setTatterNumber(401, 12));
    TatterCollectionList* list = open();
    EXPECT_EQ(list, TatterCollectionList::getInstance());
    std::vector<int> ids;
    FragmentManager::getTotalFrags(ids);
    ASSERT_EQ(8u, list->scrollNode()->childCount());
    size_t k = 0;
    for (eng::Node* row : list->scrollNode()->children()) {
        SCOPED_TRACE(ids[k]);
        EXPECT_EQ(Vec2(120, 534 - 45 * static_cast<float>(k)), row->position());
        const eng::Label* name = nullptr;
        const eng::DigitLabel* count = nullptr;
        for (eng::Node* part : row->children()) {
            if (auto* l = dynamic_cast<eng::Label*>(part)) name = l;
            // The count sits one level deeper than the name, inside one of the row's parts, so a
            // search of direct children alone would miss it.
            for (eng::Node* inner : part->children())
                if (auto* c = dynamic_cast<eng::DigitLabel*>(inner)) count = c;
        }
        ASSERT_NE(nullptr, name);
        ASSERT_NE(nullptr, count);
        EXPECT_EQ(FragmentManager::getFragName(ids[k]), name->string());
        EXPECT_EQ(UtilEx::getFragColor(ids[k]), name->color());
        // A fragment with nothing saved keeps its row and shows "0"; it is not left out of the
        // list.
        const char* expected = ids[k] == 100 ? "7" : ids[k] == 401 ? "12" : "0";
        EXPECT_EQ(expected, count->string());
        ++k;
    }
    EXPECT_EQ(0, list->scrollLimit()) << "eight rows of 45 fit in 460";
    EXPECT_EQ(960 - 240, list->upperBound());
    EXPECT_EQ(960 - 720, list->lowerBound());
    // Leaving the stand has to clear the instance pointer too, or getInstance would go on handing
    // out a list that is no longer shown.
    list->removeFromParent();
    EXPECT_EQ(nullptr, TatterCollectionList::getInstance());
}

TEST_F(TatterCollectionListTest, TakesTouchesOnlyInsideItsWindowAndOnScreen) {
    TatterCollectionList* list = open();
    const struct {
        float y;
        bool taken;
    } cases[] = {{830, false}, {819, true}, {500, true}, {151, true}, {140, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(c.taken, list->onTouchBegan(eng::makeAutoreleased<eng::Touch>(1, Vec2(300, c.y), 0)));
    }
    // On its way in, below the screen: nothing.
    list->setPosition(0, -684 - 200);
    // The same point was taken at rest. With the list moved 884 down it is refused, so the window
    // is not tied to fixed screen coordinates alone.
    EXPECT_FALSE(list->onTouchBegan(eng::makeAutoreleased<eng::Touch>(1, Vec2(300, 500), 0)));
}

TEST_F(TatterCollectionListTest, ADragOnlyStretchesTheListAndItSpringsBack) {
    TatterCollectionList* list = open();
    began(Vec2(300, 400));
    moved(Vec2(300, 500));
    // The step depends on where the finger is, not on how far it moved: 1136 / 500 = 2.272 for a
    // move of 100 points. The next move adds 1136 / 600, about 1.893, for roughly 4.165 in all.
    EXPECT_NEAR(1136.0f / 500, offset(list), 1e-3) << "past the end it creeps instead of following";
    moved(Vec2(300, 600));
    EXPECT_NEAR(1136.0f / 500 + 1136.0f / 600, offset(list), 1e-3);
    ended(Vec2(300, 600));
    frames(30);
    EXPECT_NEAR(0, offset(list), 0.01);

    began(Vec2(300, 600));
    moved(Vec2(300, 400));
    // Downwards the move is scaled by the finger's height over the screen's: -200 * 400 / 1136 is
    // about -70.4. One frame after the release 74% of that is left, about -52.1.
    EXPECT_NEAR(-200.0f * 400 / 1136, offset(list), 1e-3) << "below the start it resists";
    ended(Vec2(300, 400));
    frames(1);
    EXPECT_NEAR(-200.0f * 400 / 1136 * 0.74f, offset(list), 1e-3) << "26% of the way back each frame";
    frames(40);
    EXPECT_NEAR(0, offset(list), 0.01);

    // A finger at the bottom edge of the screen divides by nothing.
    began(Vec2(300, 400));
    moved(Vec2(300, 0));
    EXPECT_TRUE(std::isfinite(offset(list)));
    ended(Vec2(300, 0));
}

TEST_F(TatterCollectionListTest, AFlickGlidesAndSlowsDownOnlyWhenQuickAndLongEnough) {
    TatterCollectionList* list = open();
    const struct {
        const char* what;
        float from, to;
        double ms;       // between touch start and end: 200 process ticks make one count
        // Speed is distance / counts * 80, signed by direction. 20 ms make 100 counts, so 250
        // points down give 250 / 100 * 80 = 200, negative. At 140 ms the count reaches 700 and no
        // glide starts; at 139.8 ms it is 699 and one does.
        float speed;     // after the release
    } cases[] = {
        {"250 in 100 counts", 700, 450, 20, -200},
        {"250 up in 100 counts", 450, 700, 20, 200},
        {"15 points is a tap", 700, 685, 20, 0},
        {"700 counts is too slow", 700, 450, 140, 0},
        {"699 counts still glides", 700, 450, 139.8, 250.0f / 699 * 80 * -1},
        {"no time counts as 1", 700, 600, 0, -8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->setUpdatePaused(true);
        list->update(0);   // any earlier glide ends
        eng::Clock::advanceMs(0);
        eng::Touch* touch = eng::makeAutoreleased<eng::Touch>(1, Vec2(300, c.from), 0);
        ASSERT_TRUE(list->onTouchBegan(touch));
        // Read after the touch begins, because an earlier case may leave a small remainder in the
        // speed. The cases without a glide compare with this value, not with 0.
        const float before = list->flingSpeed();
        eng::Clock::advanceMs(c.ms);
        // Only the touch object moves; onTouchMoved is not called. The list is therefore not
        // dragged, and the fling is worked out from the start and end points.
        touch->moveTo(Vec2(300, c.to), 0);
        list->onTouchEnded(touch);
        if (c.speed == 0) {
            EXPECT_EQ(before, list->flingSpeed()) << "no glide starts";
            continue;
        }
        EXPECT_NEAR(c.speed, list->flingSpeed(), 0.01);
        frames(1);
        EXPECT_NEAR(c.speed * 0.85f, list->flingSpeed(), 0.01) << "each frame keeps 85%";
        EXPECT_EQ(0, offset(list)) << "clamped: there is nothing to scroll to";
        // At 85% a frame a speed of 200 needs about 37 frames to fall to 0.5, and 8000 about 60.
        // The cap of 200 only keeps a glide that never slows from hanging the test.
        for (int i = 0; i < 200 && std::fabs(list->flingSpeed()) > 0.5f; ++i) frames(1);
        EXPECT_LE(std::fabs(list->flingSpeed()), 0.5f);
        frames(1);
        const float rest = list->flingSpeed();
        frames(1);
        EXPECT_EQ(rest, list->flingSpeed()) << "the update pauses itself";
    }
}

// Both ends of the window are exclusive. Row 0 rests at 694, so an offset of 26 puts it on 720 and
// hides it while 25 does not; row 7 rests at 379, so -139 puts it on 240 and hides it.
TEST_F(TatterCollectionListTest, OnlyRowsInsideTheScreenWindowShow) {
    TatterCollectionList* list = open();
    frames(10);   // the first check runs after 0.3 s
    // At rest the rows sit at world y 694 - 45k: all inside (240, 720).
    EXPECT_EQ(std::vector<bool>(8, true), visibleRows(list));

    const struct {
        float offset;
        std::vector<bool> visible;
    } cases[] = {
        {30, {false, true, true, true, true, true, true, true}},     // row 0 at 724
        {26, {false, true, true, true, true, true, true, true}},     // row 0 at 720 is out
        {25, {true, true, true, true, true, true, true, true}},
        {-150, {true, true, true, true, true, true, true, false}},   // row 7 at 229
        {-139, {true, true, true, true, true, true, true, false}},   // row 7 at 240 is out
        {-138, {true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        list->scrollNode()->setPositionY(c.offset);
        // Runs the visibility check at once, so each offset is judged without waiting for the
        // timed one.
        list->flushLayerVisible();
        EXPECT_EQ(c.visible, visibleRows(list));
    }
}

} // namespace
