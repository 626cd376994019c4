/*
 * Tests the carousel: swipes, flings, glides to a resting place, item scaling and the life of its
 * instance. The container's x is the state nearly all checks read: item 1 rests at 0 and each
 * further item 200 more to the left, so serial s rests at -200 * (s - 1). A release may set a
 * velocity, which moves the container each frame and shrinks by a factor of 0.92; once it is slow
 * or past the row's end, a glide takes over and reports to the owner. Swipe times come from moving
 * the clock by hand between touches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UI/ListLayer.h"
#include "UiSceneFixture.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace {

using eng::Vec2;

// The owner of a carousel: it notes where each glide ended.
class Owner : public eng::Node {
public:
    // make() gives its items no tag, so the tag noted here is the serial the carousel assigned. A
    // null item is noted as -1.
    void moved(eng::Node* list, void* item) {
        lists.push_back(list);
        auto* node = static_cast<eng::Node*>(item);
        serials.push_back(node ? node->tag() : -1);
    }
    std::vector<eng::Node*> lists;
    std::vector<int> serials;
};

class ListLayerTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        owner = eng::makeAutoreleased<Owner>();
        scene->addChild(owner);
    }

    // Items 200 apart, the first at the window's centre; touches from y 0 to 300.
    ListLayer* make(unsigned count, bool onStage = true) {
        std::vector<eng::Node*> items;
        for (unsigned i = 0; i < count; ++i) {
            eng::Node* n = eng::Node::create();
            n->setContentSize(eng::Size(100, 100));
            items.push_back(n);
        }
        ListLayer* list = ListLayer::initLayer(items, Vec2(320, 100), 200, 0, 300, 640, 0, owner, &Owner::moved);
        EXPECT_NE(list, nullptr);
        // Off stage the list gets no touch registration and no parent, so only the autorelease
        // pool holds it, until the next frame.
        if (onStage) {
            list->registerTargetDelegate(0);
            owner->addChild(list);
        }
        return list;
    }
    // Frames until the owner hears of a glide's end (at most n).
    int framesUntilCallback(int n = 200) {
        // Compares the number of reports and not their content, so a second glide to the same item
        // counts too. The result is the frame in which the report came, starting at 1, or -1 when
        // none came in time.
        const size_t before = owner->serials.size();
        for (int i = 1; i <= n; ++i) {
            frames(1);
            if (owner->serials.size() != before) return i;
        }
        return -1;
    }
    static float x(const ListLayer* list) { return list->getContainer()->position().x; }

    Owner* owner = nullptr;
};

// Halfway goes to the lower serial: from -300, 1.5 steps, the row rests at item 2, while -301
// already goes on to item 3. Positions beyond either end go to the first item or to the last
// allowed one, so a limit of 5 stops seven items at -800.
TEST_F(ListLayerTest, GlidesToTheNearestRestingPlace) {
    const struct {
        unsigned items, limit;
        float from;
        unsigned serial;
        float to;
    } cases[] = {
        {7, 7, -290, 2, -200}, {7, 7, -300, 2, -200}, {7, 7, -301, 3, -400}, {7, 7, 50, 1, 0},
        {7, 7, -60, 1, 0},     {4, 4, -2000, 4, -600}, {7, 5, -2000, 5, -800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.items << " items, limit " << c.limit << ", from " << c.from);
        ListLayer* list = make(c.items);
        list->setSnappingLimit(c.limit);
        list->getContainer()->setPositionX(c.from);
        list->getContainer()->runAction(list->getMoveLayerAction());
        // Checked before a frame has run: the serial changes as soon as the action is made, not
        // when the glide arrives.
        EXPECT_EQ(list->getCurrentSerial(), c.serial);
        ASSERT_GT(framesUntilCallback(), 0);
        EXPECT_FLOAT_EQ(x(list), c.to);
        EXPECT_EQ(owner->serials.back(), static_cast<int>(c.serial));
        EXPECT_EQ(owner->lists.back(), list);
        list->removeFromParent();
    }
}

TEST_F(ListLayerTest, AFastFlingDecaysFrameByFrameAndEndsInPlace) {
    ListLayer* list = make(7);
    began(Vec2(300, 100));
    eng::Clock::advanceMs(0.04);   // 40 ticks: the shortest measurable swipe
    moved(Vec2(200, 100));
    ended(Vec2(100, 100));
    EXPECT_FLOAT_EQ(list->getLastSwipeLength(), 200);
    // The swipe's length is divided by its time t, and t is 1 for this one, so -200 * 100 * 0.22 =
    // -4400 points a frame.
    EXPECT_FLOAT_EQ(list->getVelocity(), -200 * 100 * 0.22f);
    // The move alone drags the row by 100. The last 100 points, up to the release, count for the
    // swipe's length but do not shift the container.
    EXPECT_FLOAT_EQ(x(list), -100) << "dragged along by the move";

    frames(1);   // still inside the row's bounds: it moves and slows down
    // The frame moves by the full velocity first, from -100 to -4500, and slows it afterwards to
    // -4048.
    EXPECT_FLOAT_EQ(x(list), -100 - 4400);
    EXPECT_FLOAT_EQ(list->getVelocity(), -4400 * 0.92f);
    ASSERT_GT(framesUntilCallback(), 0);   // past the last item it glides back to the last place
    EXPECT_EQ(owner->serials, std::vector<int>{7});
    EXPECT_FLOAT_EQ(x(list), -1200);
    EXPECT_FLOAT_EQ(list->getVelocity(), 0);
    EXPECT_FALSE(list->isGliding());
}

TEST_F(ListLayerTest, AGentleFlingSlowsDownBeforeItGlides) {
    ListLayer* list = make(7);
    began(Vec2(400, 100));
    eng::Clock::advanceMs(4);   // 4000 ticks: t = 20
    ended(Vec2(300, 100));
    EXPECT_FLOAT_EQ(list->getVelocity(), -100.0f / 20 * 100 * 0.22f);   // -110
    float v = list->getVelocity(), at = x(list);
    int moving = 0;
    // Follows the fling with the same arithmetic, moving before slowing, until the speed drops
    // under 20, where the glide takes over.
    while (std::fabs(v) >= 20) {
        frames(1);
        at += v;
        v *= 0.92f;
        ++moving;
        ASSERT_NEAR(x(list), at, 1e-3) << "frame " << moving;
    }
    // After 20 frames the speed is still about 20.8, after 21 it is about 19.1, so the loop ends
    // there.
    EXPECT_EQ(moving, 21);   // 110 x 0.92^21 < 20
    ASSERT_GT(framesUntilCallback(), 0);
    // The same rounding as for a glide: the fling ends near -1136, that is 5.68 steps, and
    // ceil(5.18) + 1 gives serial 7.
    EXPECT_EQ(owner->serials, std::vector<int>{static_cast<int>(std::ceil(std::fabs(at) / 200 - 0.5f)) + 1});
}

TEST_F(ListLayerTest, ASlowOrShortSwipeKeepsTheVelocity) {
    ListLayer* list = make(7);
    began(Vec2(400, 100));
    eng::Clock::advanceMs(4);
    ended(Vec2(300, 100));
    frames(1);
    const float flinging = list->getVelocity();
    ASSERT_LT(flinging, -20);

    // A drag of 20 during the fling holds the row, then lets it go on at the same speed.
    began(Vec2(300, 100));
    moved(Vec2(280, 100));
    const float held = x(list);
    frames(2);
    EXPECT_FLOAT_EQ(x(list), held) << "no fling while the finger is down";
    ended(Vec2(280, 100));
    // A swipe of 20 is too short to set a new velocity, so the one held during the drag comes back
    // unchanged.
    EXPECT_FLOAT_EQ(list->getVelocity(), flinging);
    EXPECT_FLOAT_EQ(list->getLastSwipeLength(), 20);
    frames(1);
    EXPECT_FLOAT_EQ(x(list), held + flinging);

    // A long but slow swipe (over 180 ms) keeps the velocity too.
    began(Vec2(300, 100));
    eng::Clock::advanceMs(200);
    ended(Vec2(100, 100));
    EXPECT_FLOAT_EQ(list->getLastSwipeLength(), 200);
    // The speed left from the earlier fling is about 93 here. The bounds only require that the
    // slow swipe neither stopped it nor replaced it with the 4400 of the fastest swipe of this
    // length.
    EXPECT_GT(std::fabs(list->getVelocity()), 0.0f);
    EXPECT_LT(std::fabs(list->getVelocity()), 4400.0f);
}

TEST_F(ListLayerTest, ATouchOutsideItsAreaIsNotTakenAndTheGlideGoesOn) {
    ListLayer* list = make(7);
    list->moveToItem(3, false);
    frames(1);
    began(Vec2(300, 400));   // above the touch area
    ended(Vec2(100, 400));
    // The touch lies at y 400, above the 300 that make() sets as the upper limit, so it must
    // neither stop the glide nor start a fling; the row still arrives at item 3.
    EXPECT_TRUE(list->isGliding());
    EXPECT_GT(list->getContainer()->runningActionCount(), 0u);
    ASSERT_GT(framesUntilCallback(), 0);
    EXPECT_FLOAT_EQ(x(list), -400);
    EXPECT_EQ(owner->serials, std::vector<int>{3});
}

TEST_F(ListLayerTest, MoveToItemGlidesThereInItsTime) {
    ListLayer* list = make(7);
    // Serials start at 1, so 0 names no item and no glide may begin.
    list->moveToItem(0, false);
    EXPECT_FALSE(list->isGliding());
    EXPECT_EQ(list->getContainer()->runningActionCount(), 0u);

    list->moveToItem(3, true);   // |400| x 0.0004 = 0.16 s, plus 0.2 s
    EXPECT_EQ(list->getCurrentSerial(), 3u);
    EXPECT_EQ(framesUntilCallback(), 11);   // 0.36 s at 30 frames a second ends in frame 11
    EXPECT_FLOAT_EQ(x(list), -400);

    list->moveToItem(4, false);   // 200 units: the 0.14 s floor
    // By distance it would take 200 * 0.0004 = 0.08 s, so the floor applies, and 0.14 s at 30
    // frames a second ends in frame 5. Without the true flag no 0.2 s are added.
    EXPECT_EQ(framesUntilCallback(), 5);
    EXPECT_FLOAT_EQ(x(list), -600);

    list->setSnappingLimit(5);   // past the last resting place it stops there
    list->moveToItem(7, false);
    ASSERT_GT(framesUntilCallback(), 0);
    EXPECT_FLOAT_EQ(x(list), -800);
    // The request for item 7 is reported as 5, the item where the row really stopped.
    EXPECT_EQ(owner->serials, (std::vector<int>{3, 4, 5}));
}

TEST_F(ListLayerTest, ItemsShrinkWithDistanceAndHideOutsideTheRange) {
    ListLayer* list = make(7);
    eng::Node* first = list->getItemFromSerial(1);
    eng::Node* second = list->getItemFromSerial(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->getItemFromSerial(8), nullptr);
    EXPECT_EQ(list->getItemFromSerial(0), nullptr);
    EXPECT_FLOAT_EQ(first->scale(), 0.936f);   // at the centre

    const struct {
        float containerX;
        // Scale depends on the distance from the centre and not on the side: 100 points either way
        // take 0.936 down to 0.816. Far out it stays at 0.12 and does not go on to zero or below.
        float scale;
    } cases[] = {{-100, 0.816f}, {100, 0.816f}, {-1000, 0.12f}, {-5000, 0.12f}};
    for (const auto& c : cases) {
        list->getContainer()->setPositionX(c.containerX);
        list->setItemScale();
        EXPECT_NEAR(first->scale(), c.scale, 1e-5) << "container at " << c.containerX;
    }

    // The second item sits at 520: inside (0, 640), outside (0, 500), on the end of (0, 520).
    list->getContainer()->setPositionX(0);
    // The order of the ranges matters. An item exactly on the end keeps its former state, so the
    // range to 520 is tried once after hiding the item and once after showing it.
    list->setVisibleRange(0, 500);
    list->setItemScale();
    EXPECT_FALSE(second->isVisible());
    list->setVisibleRange(0, 520);
    list->setItemScale();
    EXPECT_FALSE(second->isVisible()) << "on the end it keeps being hidden";
    list->setVisibleRange(0, 640);
    list->setItemScale();
    EXPECT_TRUE(second->isVisible());
    list->setVisibleRange(0, 520);
    list->setItemScale();
    EXPECT_TRUE(second->isVisible()) << "on the end it keeps being shown";
}

TEST_F(ListLayerTest, TheInstanceIsClearedWhenTheCarouselLeaves) {
    ListLayer* list = make(3);
    EXPECT_EQ(ListLayer::getInstance(), list);
    EXPECT_TRUE(list->getHasTargetDelegate());
    EXPECT_TRUE(eng::TouchDispatcher::instance().hasHandler(list));
    list->removeFromParent();
    EXPECT_EQ(ListLayer::getInstance(), nullptr);
    EXPECT_FALSE(eng::TouchDispatcher::instance().hasHandler(list));

    // One made but never shown, then destroyed.
    make(3, false);
    // The instance is set on creation already, so a list that never entered a scene has to clear
    // it when destroyed.
    EXPECT_NE(ListLayer::getInstance(), nullptr);
    frames(1);   // the frame pool drops it
    EXPECT_EQ(ListLayer::getInstance(), nullptr);
}

TEST_F(ListLayerTest, ShownAgainItStillTakesTouchesAndFlings) {
    ListLayer* list = make(7);
    // Keeps the list alive between leaving its parent and being added again.
    eng::Retained<ListLayer> keep(list);
    list->removeFromParent();
    owner->addChild(list);
    EXPECT_EQ(ListLayer::getInstance(), list);
    // Adding the list back is enough to get its touches; registerTargetDelegate is not called a
    // second time.
    EXPECT_TRUE(eng::TouchDispatcher::instance().hasHandler(list));
    began(Vec2(400, 100));
    eng::Clock::advanceMs(4);
    ended(Vec2(300, 100));
    ASSERT_GT(framesUntilCallback(), 0);
    // One swipe gives one report, so coming back did not leave the list handling its touches
    // twice.
    EXPECT_EQ(owner->serials.size(), 1u);
}

TEST_F(ListLayerTest, RefusesMoreItemsThanItsTableHolds) {
    eng::LogCapture log;
    // One more than fits, so the refusal is tested right at the limit. The nodes are real, so only
    // their number can be the reason for it.
    std::vector<eng::Node*> items(512, nullptr);
    for (auto& n : items) n = eng::Node::create();
    EXPECT_EQ(ListLayer::initLayer(items, Vec2(), 10, 0, 0, 0, 0, owner, &Owner::moved), nullptr);
    EXPECT_TRUE(log.contains("ListLayer: 512 items given, at most 511 fit"));
    frames(1);
}

} // namespace
