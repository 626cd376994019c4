/*
 * Opens the help list and the credits panel over a page in the station stand and checks their
 * layout, scrolling and closing. The open helper builds either panel through its own static
 * factory, so both go through the same steps before a test touches them. The scrolling test feeds
 * raw touches and reads the list's y after chosen frames, with 0 as the resting place at the top.
 * Which fighters are locked comes from the save that SetUp loads, so the expected help texts
 * depend on it.
 */
#include <gtest/gtest.h>

#include "StationPageFixture.h"
#include "UI/AboutLayer.h"
#include "UI/HelpLayer.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

class HelpAndCreditsTest : public stationtest::StationPageTest {
protected:
    void SetUp() override {
        StationPageTest::SetUp();
        loadPlayerFighters();
    }

    // A panel on a page in the stand, as the options page opens it.
    template <class T>
    T* open() {
        T* panel = T::initLayer();
        EXPECT_NE(panel, nullptr);
        eng::Node* page = eng::Node::create();
        stand->addChild(page);
        page->addChild(panel, 999);
        // The tests read resting positions straight after open(), so whatever the opening animates
        // must have settled within these frames.
        frames(15);
        return panel;
    }
    // Looks at direct children only and returns the first label, or null when the entry has none;
    // callers that go on to use the result assert on it first or rely on an earlier check.
    static eng::Label* textOf(eng::Node* entry) {
        for (eng::Node* n : entry->children())
            if (auto* l = dynamic_cast<eng::Label*>(n)) return l;
        return nullptr;
    }
    static eng::Sprite* pictureOf(eng::Node* entry) {
        for (eng::Node* n : entry->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(n)) return s;
        return nullptr;
    }
};

TEST_F(HelpAndCreditsTest, HelpListsTenEntriesWithLockedFightersGreyedOut) {
    HelpLayer* help = open<HelpLayer>();
    EXPECT_EQ(HelpLayer::getInstance(), help);
    EXPECT_FLOAT_EQ(help->maxPosY(), 873);
    EXPECT_EQ(help->getList()->position(), Vec2(0, 0));
    EXPECT_EQ(help->getTitleBar()->position(), Vec2(312, -674));
    for (int i = 1; i <= HelpLayer::kEntryCount; ++i) {
        SCOPED_TRACE(i);
        eng::Node* entry = help->getEntry(i);
        ASSERT_NE(entry, nullptr);
        // Entries hang downwards from the top: entry 1 at y -75, entry 10 at -75 - 145 * 9 =
        // -1380. With a height of 140 the step of 145 leaves a gap of 5 points.
        EXPECT_EQ(entry->position(), Vec2(314, -75 - 145 * (i - 1)));
        EXPECT_EQ(entry->contentSize(), eng::Size(520, 140));
        eng::Label* text = textOf(entry);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->position(), Vec2(100, 120));
        EXPECT_EQ(text->dimensions(), eng::Size(415, 110));
    }
    EXPECT_EQ(textOf(help->getEntry(1))->string(), gLanguage.getString("help_description_1"));
    EXPECT_EQ(pictureOf(help->getEntry(1))->texture()->name(), "img/icons/icon_gem.png");

    // Fighters 1 and 21 are unlocked on a new save: their entries show them; the rest a lock.
    const struct {
        int entry;
        bool locked;
        eng::Color3B color;
    } fighters[] = {
        {4, false, {50, 240, 240}},   {5, false, {240, 50, 240}},   {6, true, {200, 200, 200}},
        {7, true, {200, 200, 200}},   {8, true, {200, 200, 200}},
    };
    for (const auto& f : fighters) {
        SCOPED_TRACE(f.entry);
        eng::Sprite* picture = pictureOf(help->getEntry(f.entry));
        ASSERT_NE(picture, nullptr);
        // The tag is what tells a lock from a fighter's picture; the comparison fails both for a
        // missing lock and for one that should not be there.
        EXPECT_EQ(picture->tag() == HelpLayer::kLockedIconTag, f.locked);
        EXPECT_EQ(picture->position(), Vec2(52, 70));
        EXPECT_EQ(textOf(help->getEntry(f.entry))->color(), f.color);
        EXPECT_EQ(textOf(help->getEntry(f.entry))->string(),
                  f.locked ? gLanguage.getString("not_unlock_info")
                           : gLanguage.getString(("help_description_" + std::to_string(f.entry)).c_str()));
    }
    // Entry 10 plays the ore frames.
    eng::Sprite* ore = pictureOf(help->getEntry(10));
    ASSERT_NE(ore, nullptr);
    // Only the presence of a running action is checked here, not which frames it shows.
    EXPECT_GT(ore->runningActionCount(), 0u);
}

TEST_F(HelpAndCreditsTest, TheHelpListCreepsPastItsEndsAndSpringsBack) {
    HelpLayer* help = open<HelpLayer>();
    eng::Node* list = help->getList();

    // Dragged down from the top it follows at touch y / 1136 and springs back.
    began(Vec2(300, 600));
    frames(6);
    moved(Vec2(300, 500));
    // The finger went down 100 points and stands at y 500, so the list moves by -100 * 500 / 1136,
    // about -44, instead of the full 100.
    EXPECT_FLOAT_EQ(list->position().y, -100 * 500.0f / 1136);
    frames(6);
    ended(Vec2(300, 500));
    const float stretched = list->position().y;
    frames(1);
    // One frame after the release 26 % of the overshoot is gone: about -44 becomes about -32.6.
    EXPECT_NEAR(list->position().y, stretched * 0.74f, 0.01);
    frames(30);
    // Compared exactly, because the spring has to land on 0 and not merely come near it.
    EXPECT_EQ(list->position().y, 0);

    // A touch outside the list's band is not taken.
    began(Vec2(300, 960 - 130));
    // The finger moves into the list's band, but the touch began outside it, and that alone
    // decides whether it is taken.
    moved(Vec2(300, 500));
    ended(Vec2(300, 500));
    EXPECT_EQ(list->position().y, 0);

    // A slow swipe up scrolls without a fling; a release within 15 points stays put.
    began(Vec2(300, 300));
    frames(3);
    moved(Vec2(300, 500));
    frames(6);
    ended(Vec2(300, 500));
    // Between its two ends the list follows the finger one to one, so 300 to 500 gives exactly
    // 200.
    EXPECT_EQ(list->position().y, 200);
    EXPECT_EQ(help->getVelocity(), 0);
    began(Vec2(300, 300));
    moved(Vec2(300, 310));
    ended(Vec2(300, 310));
    EXPECT_EQ(help->getVelocity(), 0);
    frames(5);
    // The small drag of 10 still moved the list from 200 to 210; the five frames show that nothing
    // carries it further or pulls it back.
    EXPECT_EQ(list->position().y, 210);
}

TEST_F(HelpAndCreditsTest, BackSlidesEitherPanelAwayAndRemovesIt) {
    for (bool credits : {false, true}) {
        SCOPED_TRACE(credits ? "credits" : "help");
        eng::Node* panel = nullptr;
        eng::MenuItemSprite* back = nullptr;
        eng::Node* bar = nullptr;
        if (credits) {
            AboutLayer* about = open<AboutLayer>();
            panel = about, back = about->getBackButton(), bar = about->getTitleBar();
            EXPECT_EQ(about->getContent()->position(), Vec2(0, 0));
        } else {
            HelpLayer* help = open<HelpLayer>();
            panel = help, back = help->getBackButton(), bar = help->getTitleBar();
        }
        // Holds a reference to the panel, because its parent is read after the closing slide has
        // removed it from the page.
        eng::Retained<eng::Node> watch(panel);
        // Drops the sounds recorded so far, so the list compared below holds just what the tap on
        // the back button caused.
        audio.clearRecord();
        tap(centreOf(back));
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kButtonCloseSound});
        frames(6);
        // Six frames in, the bar has left its resting place but the panel is still attached; the
        // removal comes only at the end of the slide, within the next ten frames.
        EXPECT_LT(bar->position().y, -674);
        EXPECT_EQ(panel->parent() != nullptr, true);
        frames(10);
        EXPECT_EQ(panel->parent(), nullptr);
        EXPECT_EQ(HelpLayer::getInstance(), nullptr);
        EXPECT_EQ(AboutLayer::getInstance(), nullptr);
    }
}

TEST_F(HelpAndCreditsTest, TheCreditsShowTheStudioAndTheCreditLines) {
    AboutLayer* about = open<AboutLayer>();
    std::vector<std::string> texts;
    // The labels are collected in child order, so the comparison at the end fixes their order as
    // well as their number: the studio's name, then one label with all four credit lines.
    for (eng::Node* n : about->getContent()->children())
        if (auto* l = dynamic_cast<eng::Label*>(n)) texts.push_back(l->string());
    const std::string lines = std::string(gLanguage.getString("designer")) + "\n" + gLanguage.getString("programmer") +
                              "\n" + gLanguage.getString("artist") + "\n" + gLanguage.getString("effects_artist");
    EXPECT_EQ(texts, (std::vector<std::string>{gLanguage.getString("zq_match_tervane"), lines}));
}

} // namespace
