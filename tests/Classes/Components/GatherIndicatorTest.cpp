// A collector's load meter in a headless battle: its pictures from the package, the meter
// rectangle counted from the bottom, and the mask placed by the load.
#include "Classes/Game/BattleFixture.h"
#include "Components/GatherIndicator.h"
#include "GameObject/GatherParts.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"

namespace {

using namespace battletest;

class GatherIndicatorTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        collector = type("gatherer", kFighterGatherer, kFighterCanGather | kFighterCanMove);
        collector->id = 1;
        FighterLevel* level = collector->getLevel(1);
        level->gatherMeter = std::make_unique<GatherMeter>();
        level->gatherMeter->meterRect = eng::Rect(18, 20, 24, 40);   // on an outline 60 x 80
    }
    FighterType* collector = nullptr;
};

TEST_F(GatherIndicatorTest, TheMaskRisesWithTheLoad) {
    GatherIndicator* meter = GatherIndicator::create(collector, collector->getLevel(1), 0);
    ASSERT_NE(nullptr, meter);
    EXPECT_EQ(eng::Rect(18, 20, 24, 40), meter->getMeterRect()) << "80 - 20 - 40 from the bottom";
    ASSERT_EQ(2u, meter->childCount()) << "background, then outline";
    EXPECT_EQ(eng::TextureCache::instance().get("Fighters/f_1_1_3.png"), meter->getBackground()->texture());
    // The mask is placed in the outline's coordinates, so the baked picture must have the
    // outline's size (the package's background has it), not the meter rectangle's.
    ASSERT_NE(nullptr, meter->getRenderTexture());
    EXPECT_EQ(60, meter->getRenderTexture()->pixelWidth());
    EXPECT_EQ(80, meter->getRenderTexture()->pixelHeight());

    eng::Sprite* mask = world->getMaskSprite();
    const float maskHeight = mask->contentSize().height;
    eng::LogCapture log;
    meter->setProgress(0);
    EXPECT_EQ(eng::Vec2(0, 20 - maskHeight), mask->position());
    EXPECT_TRUE(log.containsSubstring("gather-meter: "));
    meter->setProgress(100);
    EXPECT_EQ(eng::Vec2(0, 60 - maskHeight), mask->position());
    meter->setProgress(50);
    EXPECT_EQ(eng::Vec2(0, 40 - maskHeight), mask->position());

    // The background now shows the masked picture.
    EXPECT_EQ(meter->getRenderTexture()->texture(), meter->getBackground()->texture());
    EXPECT_TRUE(meter->getBackground()->isFlipY());
    EXPECT_FALSE(world->getMaskSourceSprite("Fighters/f_1_1_3.png")->texture()->isAntiAlias());

    // The enemy look.
    GatherIndicator* enemy = GatherIndicator::create(collector, collector->getLevel(1), 1);
    ASSERT_NE(nullptr, enemy);
    EXPECT_EQ(eng::TextureCache::instance().get("Fighters/e_1_1_3.png"), enemy->getBackground()->texture());
}

TEST_F(GatherIndicatorTest, ALevelWithoutAMeterHasNone) {
    collector->getLevel(1)->gatherMeter.reset();
    eng::LogCapture log;
    EXPECT_EQ(nullptr, GatherIndicator::create(collector, collector->getLevel(1), 0));
    EXPECT_TRUE(log.containsSubstring("function:init"));
}

} // namespace
