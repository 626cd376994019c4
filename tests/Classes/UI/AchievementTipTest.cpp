/*
 * Follows the achievement toast through its life: it slides in from the right, waits, slides out
 * and removes itself, and toasts shown together stack downwards. Time passes only in frames of
 * 1/30 second.
 */
#include <gtest/gtest.h>

#include "StationPageFixture.h"
#include "UI/AchievementTip.h"
#include "engine/label/Label.h"

namespace {

using eng::Vec2;

class AchievementTipTest : public stationtest::StationPageTest {
protected:
    AchievementTip* show(const char* text) {
        AchievementTip* tip = AchievementTip::initLayer(text);
        EXPECT_NE(tip, nullptr);
        scene->addChild(tip, AchievementTip::kZOrder);
        return tip;
    }
};

TEST_F(AchievementTipTest, SlidesInStaysTwoSecondsAndRemovesItself) {
    AchievementTip* tip = show("First Victory");
    // Keeps the toast alive after it leaves the scene, so that parent() can still be read at the
    // end.
    eng::Retained<AchievementTip> watch(tip);
    EXPECT_EQ(tip->tag(), AchievementTip::kTag);
    EXPECT_EQ(tip->position(), Vec2(640, 960 * 0.9f));
    EXPECT_EQ(tip->box()->position(), Vec2(320 + 25, 0));
    EXPECT_EQ(tip->box()->contentSize(), eng::Size(455, 80));
    EXPECT_EQ(tip->nameLabel()->string(), "First Victory");
    EXPECT_EQ(tip->nameLabel()->position(), Vec2(290, 40));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/sound_get_achievement.mp3"});

    // 16 frames are 0.53 s; 46 more make 2.07 s and the last 16 make 2.6 s, each just past the end
    // of a phase.
    frames(16);   // just past 0.5 s: in place
    EXPECT_FLOAT_EQ(tip->position().x, 0);
    frames(46);   // past 2 s: leaving
    EXPECT_GT(tip->position().x, 0);
    EXPECT_EQ(tip->parent(), scene);
    frames(16);   // past 2.5 s: gone
    EXPECT_EQ(tip->parent(), nullptr);
}

TEST_F(AchievementTipTest, ASecondToastSitsOneBoxBelowTheFirst) {
    AchievementTip* first = show("First Victory");
    AchievementTip* second = show("Gem Collector");
    // The older toast gives up kTag when another arrives, so kTag finds the newest.
    EXPECT_EQ(first->tag(), AchievementTip::kOlderTag);
    EXPECT_EQ(second->tag(), AchievementTip::kTag);
    EXPECT_FLOAT_EQ(second->position().y, first->position().y - 80);
    AchievementTip* third = show("Diamond Hoarder");
    EXPECT_EQ(second->tag(), AchievementTip::kOlderTag);
    // With the first at y 864, the next two are at 784 and 704.
    EXPECT_FLOAT_EQ(third->position().y, first->position().y - 160);
    EXPECT_EQ(effectsPlayed().size(), 3u);
    frames(90);
    EXPECT_EQ(scene->getChildByTag(AchievementTip::kTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(AchievementTip::kOlderTag), nullptr);
}

} // namespace
