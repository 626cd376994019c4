// The collector's load meter: its rectangle counted from the bottom of the picture, the
// mask placed by the load, and the picture drawn through the render texture.
#include <gtest/gtest.h>

#include "../GameObject/UnitsFixture.h"
#include "Components/GatherIndicator.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "engine/render/RenderTexture.h"

using namespace battletest;
using namespace unitstest;

namespace {

class SeenMeter : public GatherIndicator {
public:
    static SeenMeter* make(FighterType* type, FighterLevel* level, int enemyLook) {
        auto* meter = new SeenMeter();
        if (!meter->init(type, level, enemyLook)) {
            delete meter;
            return nullptr;
        }
        meter->autorelease();
        return meter;
    }
    eng::Rect rect() const { return meterRect_; }
    eng::Sprite* background() const { return background_; }
    eng::RenderTexture* target() const { return renderTexture_.get(); }
};

} // namespace

using GatherIndicatorTest = UnitsTest;

TEST_F(GatherIndicatorTest, TheMaskRisesWithTheLoad) {
    FighterType* pf1 = loadFighter("pf1");
    ASSERT_NE(pf1, nullptr);
    FighterLevel* level = pf1->getLevel(1);
    ASSERT_TRUE(level && level->gatherMeter);
    const eng::Rect given = level->gatherMeter->meterRect;
    const eng::Size outline = imageSize(GatherMeter::getOutlineTex(false, pf1->id, 1).c_str());
    const eng::Size picture = imageSize(GatherMeter::getBackgroundTex(false, pf1->id, 1).c_str());

    SeenMeter* meter = SeenMeter::make(pf1, level, 0);
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->childCount(), 2u);
    EXPECT_EQ(meter->rect(), eng::Rect(given.origin.x, outline.height - given.origin.y - given.size.height,
                                       given.size.width, given.size.height));
    ASSERT_NE(meter->target(), nullptr);
    EXPECT_EQ(meter->target()->pixelWidth(), static_cast<int>(picture.width));
    layer->addChild(meter);

    eng::Sprite* mask = world->getMaskSprite();
    const float maskHeight = mask->contentSize().height;
    struct Case {
        float percent;
        float maskY;
    };
    for (Case c : {Case{0, meter->rect().origin.y - maskHeight}, Case{50, meter->rect().origin.y + given.size.height / 2 - maskHeight},
                   Case{100, meter->rect().origin.y + given.size.height - maskHeight}}) {
        meter->setProgress(c.percent);
        EXPECT_EQ(mask->position(), eng::Vec2(0, c.maskY)) << c.percent;
    }
    EXPECT_EQ(meter->background()->texture(), meter->target()->texture());
    EXPECT_TRUE(meter->background()->isFlipY());
    EXPECT_EQ(meter->background()->contentSize(), picture);
    frames(2);   // drawn headless without complaint
}

TEST_F(GatherIndicatorTest, ALevelWithoutAMeterGetsNone) {
    FighterType* attacker = type("attacker", kFighterBloodA, kFighterCanAttack);
    eng::LogCapture log;
    EXPECT_EQ(GatherIndicator::create(attacker, attacker->getLevel(1), 0), nullptr);
    EXPECT_EQ(GatherIndicator::create(nullptr, nullptr, 1), nullptr);
    EXPECT_TRUE(log.containsSubstring("function:init"));
}
