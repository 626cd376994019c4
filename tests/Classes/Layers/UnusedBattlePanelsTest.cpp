// The battle panels nothing in the game opens: each builds, answers its own taps and goes.
#include <gtest/gtest.h>

#include <memory>

#include "../UI/BattleWindowFixture.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "Layers/BattleUI.h"
#include "Layers/GuardianPanel.h"
#include "Layers/PlainList.h"
#include "Layers/PlainTableViewCell.h"
#include "Map/MapRecords.h"
#include "Model/FighterManager.h"
#include "UI/AidsPanel.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

class UnusedBattlePanelsTest : public windowtest::BattleWindowTest {};

TEST_F(UnusedBattlePanelsTest, TheSupportWindowDropsInAndLeavesWhenClosed) {
    AidsPanel* panel = open(AidsPanel::initLayer());
    // This hold keeps the panel alive after closing detaches it, so parent() can still be read at
    // the end.
    eng::Retained<AidsPanel> keep(panel);
    EXPECT_EQ(AidsPanel::getInstance(), panel);
    seconds(0.5f);
    const eng::Size win = d.winSize();
    EXPECT_EQ(panel->getWindow()->position(), Vec2(win.width / 2, win.height / 2 + 40));
    EXPECT_NE(textsOf(panel).find(gLanguage.getString("battle_support")), std::string::npos);
    // The tap lands 295 right of the middle of the screen and 283 above the window's own middle,
    // which rests 40 higher than the screen's. The half second that passes first lets the window
    // reach that place.
    tap(Vec2(win.width / 2 + 306 + 15 - 26, win.height / 2 + 40 + 300 + 9 - 26));   // the close button
    seconds(0.4f);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(AidsPanel::getInstance(), nullptr);
}

TEST_F(UnusedBattlePanelsTest, TheOtherCaptainBoxRisesToItsSkillsAndComesBackDown) {
    BattleUI* ui = open(BattleUI::initLayer());
    eng::Retained<BattleUI> keep(ui);
    EXPECT_EQ(ui->getSegments().size(), 10u);
    ui->touchCaptainHead();
    seconds(0.3f);
    EXPECT_EQ(ui->getCaptainBox()->position(), Vec2(BattleUI::kBoxX, BattleUI::kBoxUpY));
    // The box is up at this point, so touching a skill sends it down. The same kind of touch on a
    // lowered box must leave it where it is.
    ui->touchSkillButton(ui->getSkill(2));
    seconds(0.3f);
    EXPECT_EQ(ui->getCaptainBox()->position(), Vec2(BattleUI::kBoxX, BattleUI::kBoxDownY));
    ui->touchSkillButton(ui->getSkill(1));   // down already: nothing
    seconds(0.3f);
    EXPECT_EQ(ui->getCaptainBox()->position().y, BattleUI::kBoxDownY);
    // The segments can be counted after the removal because keep still holds ui.
    ui->removeFromParent();
    EXPECT_EQ(ui->getSegments().size(), 0u) << "leaving the stage lets the segments go";
}

TEST_F(UnusedBattlePanelsTest, ThePlaceholderBuildTableHoldsFiveCellsInARow) {
    PlainList* list = open(PlainList::initLayer(false));
    ASSERT_NE(list->getTable(), nullptr);
    EXPECT_EQ(list->getTable()->cellCount(), PlainList::kCells);
    EXPECT_EQ(list->getTable()->offsetFromIndex(1), Vec2(95, 0));
    EXPECT_EQ(list->getTable()->viewSize(), eng::Size(d.winSize().width - 140, 160));
    // The handler is called directly with a cell from the table, so no touch position has to be
    // worked out.
    list->tableCellTouched(list->getTable(), list->getTable()->cellAtIndex(2));
    EXPECT_TRUE(log.contains("cell touched at index: 2"));
    EXPECT_EQ(PlainTableViewCell::initPlain(true)->childCount(), 2u) << "light and fighter only";
    EXPECT_EQ(PlainTableViewCell::initPlain(false)->childCount(), 4u);
}

TEST_F(UnusedBattlePanelsTest, TheGuardianColumnListsTheMapsGuardiansAndOre) {
    // Both types go into the global manager as battle types before initGuards runs, because the
    // panel must find pf81 there by its name.
    auto guardian = battletest::makeType("pf81", 3, 0);
    guardian->id = 81;
    auto striker = battletest::makeType("pf21", 1, 0);
    striker->id = 21;
    gFighterManager.addFighterType(std::move(guardian), FighterManager::Origin::Battle);
    gFighterManager.addFighterType(std::move(striker), FighterManager::Origin::Battle);
    // The striker stands first and the guardian second. Only pf81 gets a menu item, fetched by tag
    // 2, so two map fighters plus the ore still make two children.
    mapPtr->setMapFighters({{"pf21", 1}, {"pf81", 1}});
    GuardianPanel* panel = GuardianPanel::create();
    layer->addChild(panel);
    panel->initGuards();
    ASSERT_NE(panel->getMenu(), nullptr);
    EXPECT_EQ(panel->getMenu()->childCount(), 2u) << "the guardian and the ore";
    eng::MenuItem* guard = panel->getMenu()->getChildByTagAs<eng::MenuItem>(2);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->position(), Vec2(32, 4));
    eng::MenuItem* ore = panel->getMenu()->getChildByTagAs<eng::MenuItem>(GuardianPanel::kOreTag);
    EXPECT_EQ(ore->position(), Vec2(32, 126));
    panel->onMenuTouched(guard);
    EXPECT_EQ(panel->getChosenType(), gFighterManager.findFighterType("pf81"));
    // Picking the ore is a choice without a fighter type: it clears the chosen type and takes the
    // selection away from the guardian.
    panel->onMenuTouched(ore);
    EXPECT_EQ(panel->getChosenType(), nullptr);
    EXPECT_FALSE(guard->isSelected());
    EXPECT_EQ(panel->getSelected(), ore);
    // The manager outlives this test, so the battle types added above are taken out again for the
    // tests that follow.
    gFighterManager.removeBattleFighterTypes();
}

} // namespace
