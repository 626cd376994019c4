// A collector's gathering arm: how it swings between its normal and rotate angles while
// working, and how it comes to rest when told to stop.
#include <gtest/gtest.h>

#include "Components/FighterArm.h"
#include "GameObject/GatherParts.h"
#include "Model/TuningGlobals.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture.h"

namespace {

// Gives the arm a swing of 60 degrees, from 30 to 90, at 60 degrees a second. One way therefore
// takes 1 s and an update of 0.1 s moves it 6 degrees, which the expected angles and times below
// rest on.
class FighterArmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tolerance is a global shared with other tests, so it is put back in TearDown. At 5
        // degrees it decides when an angle counts as reached.
        saved = gRotationTolerance;
        gRotationTolerance = 5;
        model.normalAngle = 30;
        model.rotateAngle = 90;
        model.rotateSpeed = 60;
        texture = eng::TextureCache::createPlaceholder("arm");
        // Paired with the release in TearDown, so the texture outlives the arms made from it
        // during the test.
        texture->retain();
    }
    void TearDown() override {
        gRotationTolerance = saved;
        texture->release();
        eng::AutoreleasePool::instance().drain();
    }
    // The arm starts at its rest angle; mirroring negates it, so a mirrored arm starts at -30.
    FighterArm* arm(bool mirrored = false) {
        FighterArm* a = FighterArm::createWithTexture(texture);
        a->setArmModel(&model, mirrored);
        a->setRotation(mirrored ? -model.normalAngle : model.normalAngle);
        return a;
    }
    // Idle after swinging back, or settled when it stopped where it rests.
    static bool atRest(const FighterArm* a) {
        return a->getState() == FighterArm::kIdle || a->getSwing() == FighterArm::kSettled;
    }
    // Steps of 0.1 s until the arm rests or the time is up; the seconds it took.
    float runUntilIdle(FighterArm* a, float limit) {
        float t = 0;
        while (!atRest(a) && t < limit) {
            a->update(0.1f);
            t += 0.1f;
        }
        return t;
    }

    float saved = 0;
    GatherArm model;
    eng::Texture* texture = nullptr;
};

TEST_F(FighterArmTest, WorkingSwingsBetweenItsAnglesUntilStoppedAtRest) {
    FighterArm* a = arm();
    EXPECT_EQ(FighterArm::kIdle, a->getState());
    EXPECT_EQ(FighterArm::kSettled, a->getSwing());
    a->update(1);
    EXPECT_FLOAT_EQ(30, a->rotation()) << "an idle arm does not move";

    a->setState(FighterArm::kWorking);
    EXPECT_EQ(FighterArm::kTurning, a->getSwing());
    float highest = a->rotation(), lowest = a->rotation();
    bool cameBack = false;
    // Forty steps are 4 s, time for about two full swings there and back. The margin of 6 degrees
    // in the checks is one step.
    for (int i = 0; i < 40; ++i) {
        a->update(0.1f);
        highest = std::max(highest, a->rotation());
        lowest = std::min(lowest, a->rotation());
        cameBack = cameBack || (a->getSwing() == FighterArm::kTurning && highest > 80);
    }
    EXPECT_NEAR(90, highest, 6) << "it reaches the rotate angle";
    EXPECT_NEAR(30, lowest, 6) << "and swings back to the normal angle";
    EXPECT_TRUE(cameBack) << "again and again";

    a->update(0.5f);   // somewhere on its way up
    a->setState(FighterArm::kStopping);
    float t = runUntilIdle(a, 5);
    EXPECT_EQ(FighterArm::kIdle, a->getState());
    // Wherever it is stopped, at most 60 degrees separate it from rest: 1 s at its speed, plus one
    // step of 0.1 s.
    EXPECT_LE(t, 1.1f);
    EXPECT_NEAR(30, a->rotation(), 5.01f);
    float rest = a->rotation();
    a->update(1);
    EXPECT_FLOAT_EQ(rest, a->rotation());
}

TEST_F(FighterArmTest, ToldToWorkAtItsRotateAngleItStartsBack) {
    FighterArm* a = arm();
    // 88 lies within the tolerance of 90, so the arm counts as having arrived: it is set to
    // exactly 90 and turns back, and one step later stands at 90 - 6 = 84.
    a->setRotation(88);
    a->setState(FighterArm::kWorking);
    EXPECT_FLOAT_EQ(90, a->rotation()) << "it snaps onto the angle";
    EXPECT_EQ(FighterArm::kReturning, a->getSwing());
    a->update(0.1f);
    EXPECT_FLOAT_EQ(84, a->rotation()) << "towards the normal angle at its speed";
}

TEST_F(FighterArmTest, ToldToStopOnItsWayBackItKeepsGoingAndRests) {
    FighterArm* a = arm();
    a->setRotation(88);
    a->setState(FighterArm::kWorking);
    a->update(0.1f);
    ASSERT_EQ(FighterArm::kReturning, a->getSwing());
    a->setState(FighterArm::kStopping);
    EXPECT_EQ(FighterArm::kReturning, a->getSwing());
    a->update(0.1f);
    EXPECT_FLOAT_EQ(78, a->rotation()) << "same direction";
    runUntilIdle(a, 5);
    EXPECT_EQ(FighterArm::kIdle, a->getState());
    EXPECT_NEAR(30, a->rotation(), 5.01f);

    // Told to stop where it already rests: it settles there at once.
    FighterArm* b = arm();
    b->setState(FighterArm::kWorking);
    // 32 is within 5 degrees of the normal angle, so the arm is put on 30 and settles without an
    // update. Its state stays kStopping, which is why atRest also looks at the swing.
    b->setRotation(32);
    b->setState(FighterArm::kStopping);
    EXPECT_FLOAT_EQ(30, b->rotation());
    EXPECT_EQ(FighterArm::kSettled, b->getSwing());
    b->setState(FighterArm::kStopping);
    EXPECT_EQ(FighterArm::kStopping, b->getState());
}

TEST_F(FighterArmTest, AMirroredArmSwingsTheOtherWay) {
    FighterArm* a = arm(true);
    a->setState(FighterArm::kWorking);
    float lowest = 0;
    // In 1.5 s it reaches -90 after 1 s and spends the rest on its way back, so it must not have
    // swung past its rest angle of -30 by more than the tolerance.
    for (int i = 0; i < 15; ++i) {
        a->update(0.1f);
        lowest = std::min(lowest, a->rotation());
    }
    EXPECT_NEAR(-90, lowest, 6);
    EXPECT_LE(a->rotation(), -25);
}

TEST_F(FighterArmTest, NeedsATexture) { EXPECT_EQ(nullptr, FighterArm::createWithTexture(nullptr)); }

} // namespace
