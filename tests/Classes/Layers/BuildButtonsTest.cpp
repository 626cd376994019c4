// The build buttons: one button's look and how it follows its slot's events, and the
// bar's touches (a tap builds, a drift cancels, the guardian is chosen and released,
// refusals say why) on a battle with a real build bar.

#include <gtest/gtest.h>

#include "BattleScreenFixture.h"
#include "Game/FighterBuilder.h"
#include "GameObject/FighterLevel.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Layers/FighterSlotView.h"
#include "UI/BuildSlot.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/SpriteBatch.h"

namespace {

using screentest::ScreenTest;

const eng::Color3B kCostColor(0, 215, 215);
const eng::Color3B kShortColor(255, 0, 0);

class BuildButtonsTest : public ScreenTest {
protected:
    // A fighter type of the package's look (its icon and light) with one level.
    FighterType* fighter(int id, int cls, int cost, int buildMs) {
        auto type = std::make_unique<FighterType>();
        type->id = id;
        type->type = cls;
        type->name = "pf" + std::to_string(id);
        auto level = std::make_unique<FighterLevel>(1);
        level->buildCost = cost;
        level->buildTime = buildMs;
        level->maxHp = 100;
        type->setLevel(1, std::move(level));
        types.push_back(std::move(type));
        return types.back().get();
    }
    // The bar of a gatherer, a striker, a gunship, a repairer and a guardian.
    void buildWithBar(int money = 200) {
        struct {
            int id, cls;
        } bar[] = {{1, kFighterGatherer}, {21, kFighterBloodA}, {41, kFighterBloodS}, {61, kFighterRepairer},
                   {81, kFighterGuardian}};
        for (const auto& b : bar) {
            auto* slot = new FighterSlot();
            slot->setType(fighter(b.id, b.cls, 50, 3000), 1, nullptr);
            // The start of a battle gives the guardian its free builds.
            slot->setFreeBuilds(b.cls == kFighterGuardian ? 2 : 0);
            slots.push_back(slot);
        }
        build("Maps/map1_1", 960, money);
        runOpening();
        world->setState(kGsPlay);
    }
    FighterListView* bar() const { return layer->getFighterListView(); }
    FighterSlotView* view(int i) const { return bar()->getView(i); }
    // A tap on a button that drifts by d points before the finger lifts.
    void tapButton(int i, float drift = 0) {
        const eng::Vec2 p = centre(view(i));
        began(p);
        if (drift != 0) moved(p + eng::Vec2(drift, 0));
        ended(p + eng::Vec2(drift, 0));
    }
    std::string tipText() const {
        eng::Node* box = layer->getChildByTag(GameLayer::kTipBoxTag);
        auto* label = box ? box->getChildByTagAs<eng::Label>(GameLayer::kTipLabelTag) : nullptr;
        return label && box->isVisible() ? label->string() : std::string();
    }
};

// --- One button ---

TEST_F(BuildButtonsTest, AButtonWithoutAFighterIconStillWorks) {
    build();
    FighterSlot slot;   // no type: no icon can be made
    FighterSlotView* v = FighterSlotView::create(&slot);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->contentSize(), eng::Size(95, 120));
    EXPECT_EQ(v->getIcon(), nullptr);
    ASSERT_NE(v->getLight(), nullptr);
    EXPECT_EQ(v->getLight()->tag(), FighterSlotView::kLightTag);
    EXPECT_EQ(v->getLight()->position(), eng::Vec2(47.5f, 87));
    EXPECT_EQ(v->getLight()->texture()->name(), "img/battle_ui/plain_light_disabled.png");
    ASSERT_NE(v->getCostLabel(), nullptr);
    EXPECT_EQ(v->getCostLabel()->string(), "0");
    // The pressed and released looks leave the missing icon out.
    v->touchState();
    v->normalState();
    EXPECT_FALSE(v->hitTest(v->convertToWorldSpace(eng::Vec2(0, 0))));
    EXPECT_TRUE(v->hitTest(v->convertToWorldSpace(eng::Vec2(1, 1))));
    EXPECT_FALSE(v->hitTest(v->convertToWorldSpace(eng::Vec2(95, 60))));
}

TEST_F(BuildButtonsTest, AButtonFollowsItsSlotsEvents) {
    build();
    FighterSlot slot;
    slot.setFreeBuilds(2);
    FighterSlotView* v = FighterSlotView::create(&slot);
    ASSERT_NE(v, nullptr);
    // Free builds replace the cost.
    ASSERT_NE(v->getFreeLabel(), nullptr);
    EXPECT_EQ(v->getFreeLabel()->string(), "Free x2");
    EXPECT_EQ(v->getFreeLabel()->color(), eng::Color3B(0, 255, 0));
    EXPECT_EQ(v->getFreeLabel()->fontName(), "Helvetica");
    EXPECT_FALSE(v->getCostLabel()->isVisible());
    slot.setFreeBuilds(1);
    v->onSlotEvent(&slot, kSlotEventFreeBuild, nullptr);
    EXPECT_EQ(v->getFreeLabel()->string(), "Free x1");
    slot.setFreeBuilds(0);
    v->onSlotEvent(&slot, kSlotEventFreeBuild, nullptr);
    EXPECT_EQ(v->getFreeLabel(), nullptr);
    EXPECT_TRUE(v->getCostLabel()->isVisible());
    EXPECT_EQ(v->getCostLabel()->color(), kCostColor);

    v->onSlotEvent(&slot, kSlotEventReady, nullptr);
    EXPECT_TRUE(v->isLightOn());
    // A block for any reason but money leaves the button lit.
    v->onSlotEvent(&slot, kSlotEventBlocked, nullptr);
    EXPECT_TRUE(v->isLightOn());
    v->onSlotEvent(&slot, kSlotEventTypeMax, nullptr);
    EXPECT_TRUE(v->isLightOn());
    // Events of another slot are not this button's.
    FighterSlot other;
    other.setFreeBuilds(5);
    v->onSlotEvent(&other, kSlotEventFreeBuild, nullptr);
    EXPECT_EQ(v->getFreeLabel(), nullptr);
}

TEST_F(BuildButtonsTest, ThePressedLookGlowsAndTheReleasedOneLetsGo) {
    build();
    FighterSlot slot;
    FighterSlotView* v = FighterSlotView::create(&slot);
    layer->addChild(v);
    v->touchState();
    auto* glow = dynamic_cast<eng::Sprite*>(v->getChildByTag(FighterSlotView::kGlowTag));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->blendFunc(), eng::BlendFunc::additive());
    EXPECT_EQ(glow->opacity(), 0);
    EXPECT_FLOAT_EQ(glow->scaleX(), 5);
    seconds(0.35);
    EXPECT_EQ(glow->opacity(), 235);
    EXPECT_FLOAT_EQ(glow->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(glow->scaleY(), 0.7f);
    // Pressed twice, one glow.
    v->touchState();
    int glows = 0;
    for (eng::Node* child : v->children()) glows += child->tag() == FighterSlotView::kGlowTag;
    EXPECT_EQ(glows, 1);
    v->normalState();
    seconds(0.35);
    EXPECT_EQ(v->getChildByTag(FighterSlotView::kGlowTag), nullptr);
}

// --- The bar, with the build rules ---

TEST_F(BuildButtonsTest, BarLaysOutOneButtonPerSlot) {
    buildWithBar();
    ASSERT_EQ(bar()->getViews().size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(view(i)->position(), eng::Vec2((95 + 2.0f) * (i - 1), 2)) << i;
        ASSERT_NE(view(i)->getIcon(), nullptr) << i;
        EXPECT_EQ(view(i)->getIcon()->scheduler(), scheduler) << "the icon follows pause and speed";
        EXPECT_EQ(view(i)->getCostLabel()->string(), "50");
        EXPECT_EQ(world->getFighterSlot(i)->observerCount(), 1u);
    }
    ASSERT_NE(view(5)->getFreeLabel(), nullptr);
    EXPECT_EQ(view(5)->getFreeLabel()->string(), "Free x2");
    EXPECT_TRUE(view(1)->isLightOn());
}

TEST_F(BuildButtonsTest, ATapBuildsAndTheQueueShowsIt) {
    buildWithBar(200);
    tapButton(1, 5);
    EXPECT_EQ(world->getMoney(), 150);
    EXPECT_EQ(layer->getCaptainPanel()->getSparLabel()->string(), "150");
    ASSERT_EQ(layer->getBuildSlots().size(), 1u);
    BuildSlot* queued = layer->getBuildSlots()[0];
    EXPECT_EQ(queued->position(), eng::Vec2(640, 124));
    seconds(0.8);
    EXPECT_EQ(queued->position(), eng::Vec2(164, 124));
    EXPECT_GT(queued->getProgressBar()->preferredSize().width, 0);
    EXPECT_EQ(bar()->getSelected(), nullptr);
    // Three seconds of building, then 0.2 s of fading before the build stops counting.
    seconds(2.3);
    EXPECT_EQ(layer->getActiveSlots(), 1);
    seconds(0.2);
    EXPECT_EQ(layer->getActiveSlots(), 0);
    EXPECT_TRUE(layer->getBuildSlots().empty());
}

TEST_F(BuildButtonsTest, ATapThatDriftsTooFarBuildsNothing) {
    buildWithBar(200);
    eng::LogCapture log;
    tapButton(2, 7);
    EXPECT_TRUE(log.containsSubstring("move too much"));
    EXPECT_EQ(world->getMoney(), 200);
    EXPECT_TRUE(layer->getBuildSlots().empty());
    EXPECT_EQ(bar()->getSelected(), nullptr);
}

TEST_F(BuildButtonsTest, TheGuardianIsChosenThenReleased) {
    buildWithBar(200);
    tapButton(5);
    EXPECT_EQ(world->getSelectedSlot(), world->getFighterSlot(5));
    EXPECT_EQ(bar()->getSelected(), view(5));
    eng::Node* tip = layer->getChildByTag(GameLayer::kGuardianTipTag);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    ASSERT_NE(layer->getMapLayer()->getGridOverlay(), nullptr);
    EXPECT_TRUE(layer->getMapLayer()->getGridOverlay()->isVisible());
    // The second tap releases it.
    tapButton(5);
    EXPECT_EQ(world->getSelectedSlot(), nullptr);
    EXPECT_EQ(bar()->getSelected(), nullptr);
    seconds(0.5);
    EXPECT_FALSE(layer->getMapLayer()->getGridOverlay()->isVisible());
    // Chosen again, a tap on another button releases it too.
    tapButton(5);
    tapButton(1);
    EXPECT_EQ(world->getSelectedSlot(), nullptr);
}

TEST_F(BuildButtonsTest, RefusalsSayWhy) {
    buildWithBar(100000);
    // Four strikers fill the striker's share of the queue.
    for (int i = 0; i < 4; ++i) {
        tapButton(2);
        seconds(0.15);
    }
    tapButton(2);
    EXPECT_EQ(tipText(), "No more Striker for now: at most 4 in the queue.");
    EXPECT_EQ(layer->getActiveSlots(), 4);
    // Eight builds fill the queue: every lit button says so.
    for (int i : {1, 1, 1, 3}) {
        tapButton(i);
        seconds(0.15);
    }
    ASSERT_EQ(layer->getActiveSlots(), 8);
    tapButton(4);
    EXPECT_EQ(tipText(), "The build queue is full. Wait for a fighter to launch.");
}

TEST_F(BuildButtonsTest, ShortMoneyDarkensTheButtonAndRedsTheCost) {
    buildWithBar(60);
    world->consumeMoneyBy(20);
    EXPECT_FALSE(view(1)->isLightOn());
    EXPECT_EQ(view(1)->getCostLabel()->color(), kShortColor);
    // A dark button cannot be chosen.
    tapButton(1);
    EXPECT_EQ(world->getMoney(), 40);
    EXPECT_TRUE(layer->getBuildSlots().empty());
    world->gainMoney(10);
    EXPECT_TRUE(view(1)->isLightOn());
    EXPECT_EQ(view(1)->getCostLabel()->color(), kCostColor);
    // The guardian's free builds keep it lit whatever the money.
    world->consumeMoneyBy(50);
    EXPECT_TRUE(world->getFighterSlot(5)->readyForNextBuild());
}

} // namespace
