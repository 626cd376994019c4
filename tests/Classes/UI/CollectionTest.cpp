/*
 * Exercises the Collection page the way a player meets it: sets are registered with
 * gMainInterfaceManager, articles are handed out, and the page is opened on a stand and tapped.
 * The helpers find rows, cells and buttons by tag, so a test can compare what is shown with the
 * stored counts and balances. Sets and holdings are prepared before the page is opened, because
 * the first layout is checked against them. The last test leaves the widgets aside and checks
 * which articles belong to which galaxy and which page opens first.
 */
#include <gtest/gtest.h>

#include "StationPageFixture.h"
#include "UI/Collection.h"
#include "UI/GetBounsTip.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

using eng::Vec2;
using stationtest::Set;

class CollectionTest : public stationtest::StationPageTest {
protected:
    // A failed EXPECT_NE does not leave the function, hence the separate null return; a fatal
    // ASSERT_NE returns void and cannot be used here. The 15 frames let the page run on its stand
    // before a test looks at it.
    Collection* open() {
        Collection* page = Collection::initLayer();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        stand->addChild(page);
        frames(15);
        return page;
    }
    static eng::Node* row(Collection* page, int i) { return page->getList()->getChildByTag(Collection::kRowTag + i); }
    // Inside its row the button's tag is the bare row number, with no base added. Row numbers
    // start at 1, and a missing row gives null.
    static eng::ControlButton* exchangeButton(Collection* page, int i) {
        eng::Node* r = row(page, i);
        return r ? r->getChildByTagAs<eng::ControlButton>(i) : nullptr;
    }
    static std::string shownCount(Collection* page, int i, int j) {
        eng::Node* plate = row(page, i)->getChildByTag(Collection::kCountPlateTag + j);
        auto* digits = plate ? plate->getChildByTagAs<eng::DigitLabel>(Collection::kCountDigitsTag) : nullptr;
        return digits ? digits->string() : "<none>";
    }
    // -1 lies outside the opacity range and so marks a missing frame or icon.
    static int iconOpacity(Collection* page, int i, int j) {
        eng::Node* frame = row(page, i)->getChildByTag(Collection::kCellFrameTag + j);
        eng::Node* icon = frame ? frame->getChildByTag(Collection::kCellIconTag) : nullptr;
        return icon ? icon->opacity() : -1;
    }
    // Returns the first dialog among the page's direct children, so a test that expects a second
    // one has to remove the first. Null serves as proof that no exchange took place.
    static GetBonusTip* dialogOn(Collection* page) {
        for (eng::Node* n : page->children())
            if (auto* tip = dynamic_cast<GetBonusTip*>(n)) return tip;
        return nullptr;
    }
};

TEST_F(CollectionTest, LaysOutEachSetWithItsRewardAndArticleCounts) {
    // An entry is first article, reward code and amount: {1, 2, 300} covers articles 1 to 5 and
    // pays 300 gems, {6, 101, 2} covers articles 6 to 10.
    addCollectionPage(1, {{1, 2, 300}, {6, 101, 2}});
    holdArticles(1, {1, 2, 0, 1, 1});
    holdArticles(6, {1, 1, 1, 1, 3});
    Collection* page = open();
    EXPECT_EQ(Collection::getInstance(), page);
    ASSERT_EQ(page->getRowCount(), 2);
    // Rows go down in steps of 148, which puts row 1 at y -75 and row 2 at y -223.
    EXPECT_EQ(row(page, 1)->position(), Vec2(314, 73 - 148));
    EXPECT_EQ(row(page, 2)->position(), Vec2(314, 73 - 296));
    EXPECT_EQ(page->getPageNameLabel()->string(), "Orion Arm");

    // Cells: frames along the row, the count under each, missing articles faded.
    for (int j = 0; j < 5; ++j) {
        eng::Node* frame = row(page, 1)->getChildByTag(Collection::kCellFrameTag + j);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->position(), Vec2(19 + 60 * j, 27));
        EXPECT_EQ(frame->contentSize(), eng::Size(57, 57));
        EXPECT_EQ(frame->zOrder(), 3);
        eng::Node* plate = row(page, 1)->getChildByTag(Collection::kCountPlateTag + j);
        // The plate sits 19 below the middle of the 57 x 57 frame: for j = 0 that is (47.5, 36.5).
        EXPECT_EQ(plate->position(), Vec2(19 + 60 * j + 28.5f, 27 + 28.5f - 19));
    }
    EXPECT_EQ(shownCount(page, 1, 1), "2");
    EXPECT_EQ(shownCount(page, 1, 2), "0");
    EXPECT_EQ(iconOpacity(page, 1, 2), Collection::kMissingArticleOpacity);
    EXPECT_EQ(iconOpacity(page, 1, 1), 255);
    auto* icon = dynamic_cast<eng::Sprite*>(row(page, 2)->getChildByTag(Collection::kCellFrameTag + 4)->getChildByTag(
        Collection::kCellIconTag));
    ASSERT_NE(icon, nullptr);
    // Set 2 begins at article 6, so its cell 4 stands for article 10.
    EXPECT_EQ(icon->texture()->name(), "img/collections/collection_10.png");

    // Only the set held in full can be exchanged.
    EXPECT_FALSE(exchangeButton(page, 1)->isEnabled());
    EXPECT_TRUE(exchangeButton(page, 2)->isEnabled());
    EXPECT_EQ(exchangeButton(page, 2)->getChildByTagAs<eng::Label>(Collection::kButtonLabelTag)->string(), "Exchange");

    // The reward in the title bar: a gem icon and the amount, or the fragment's name.
    eng::Node* title1 = nullptr;
    // The title bar is recognised among the row's children by its size.
    for (eng::Node* n : row(page, 1)->children())
        if (n->contentSize() == eng::Size(511, 44)) title1 = n;
    ASSERT_NE(title1, nullptr);
    bool gemIcon = false, amount = false;
    for (eng::Node* n : title1->children()) {
        if (auto* s = dynamic_cast<eng::Sprite*>(n))
            gemIcon |= s->texture() && s->texture()->name() == "img/icons/icon_gem.png" && s->position() == Vec2(348, 22);
        if (auto* digits = dynamic_cast<eng::DigitLabel*>(n))
            amount |= digits->string() == "300" && digits->position() == Vec2(371, 22);
    }
    EXPECT_TRUE(gemIcon);
    EXPECT_TRUE(amount);
}

TEST_F(CollectionTest, AnExchangePaysTheRewardAndTakesOneOfEachArticle) {
    // The expected amounts are for one exchange; the second exchange is checked against their
    // double. An unknown code still takes the articles and opens the dialog, but pays nothing and
    // lists no line.
    const struct {
        const char* name;
        int code, amount;
        int gems, energy, diamonds, tatter;   // paid
        size_t lines;
    } cases[] = {
        {"energy", 1, 3, 0, 3, 0, 0, 1},
        {"gems", 2, 300, 300, 0, 0, 0, 1},
        {"diamonds", 3, 10, 0, 0, 10, 0, 1},
        {"a fragment", 201, 2, 0, 0, 0, 2, 1},
        {"an unknown code", 0, 5, 0, 0, 0, 0, 0},
    };
    // Moves on by 5 per case (1, 6, 11 and so on), so a case works on articles that no earlier
    // case has touched.
    int first = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's galaxy, which leaves the new set as row 1 of the only page.
        gMainInterfaceManager.removeAllCollectionGalaxy();
        addCollectionPage(1, {{first, c.code, c.amount}});
        holdArticles(first, {2, 2, 2, 2, 2});
        // Balances carry over from case to case, so the checks below compare differences with
        // these values.
        const int gems0 = gems(), energy0 = energy(), diamonds0 = diamonds(), tatter0 = tatters(201);
        Collection* page = open();
        // Opening the page may leave entries of its own; from here on the logs hold what the
        // exchange causes.
        links.clear();
        events.entries.clear();

        // Held twice over: the first exchange leaves one of each, and the button on.
        tap(centreOf(exchangeButton(page, 1)));
        EXPECT_EQ(gems() - gems0, c.gems);
        EXPECT_EQ(energy() - energy0, c.energy);
        EXPECT_EQ(diamonds() - diamonds0, c.diamonds);
        EXPECT_EQ(tatters(201) - tatter0, c.tatter);
        GetBonusTip* dialog = dialogOn(page);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lines().size(), c.lines);
        EXPECT_EQ(events.count(kEventSaveProgress), 1);
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(articleCount(first + j), 1);
            EXPECT_EQ(shownCount(page, 1, j), "1");
        }
        EXPECT_TRUE(exchangeButton(page, 1)->isEnabled());
        // Comparing the whole vector also fixes the order: the carousel is told before the status
        // bar, once each.
        EXPECT_EQ(links, (std::vector<std::string>{"carousel collection", "statusbar collection"}));

        // The second takes the last ones: the button goes off and the icons fade.
        dialog->removeFromParent();
        tap(centreOf(exchangeButton(page, 1)));
        EXPECT_EQ(gems() - gems0, 2 * c.gems);
        EXPECT_EQ(energy() - energy0, 2 * c.energy);
        EXPECT_EQ(diamonds() - diamonds0, 2 * c.diamonds);
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(articleCount(first + j), 0);
            EXPECT_EQ(iconOpacity(page, 1, j), Collection::kMissingArticleOpacity);
        }
        EXPECT_FALSE(exchangeButton(page, 1)->isEnabled());
        EXPECT_EQ(exchangeButton(page, 1)->getChildByTagAs<eng::Label>(Collection::kButtonLabelTag)->color(),
                  eng::Color3B(90, 90, 90));

        // A third tap pays nothing.
        if (GetBonusTip* second = dialogOn(page)) second->removeFromParent();
        tap(centreOf(exchangeButton(page, 1)));
        EXPECT_EQ(gems() - gems0, 2 * c.gems);
        EXPECT_EQ(dialogOn(page), nullptr);
        // Takes the page off the stand before the next case opens its own.
        page->removeFromParent();
        first += 5;
    }
}

TEST_F(CollectionTest, RefusesAnIncompleteSetADragAndASetWithoutArticles) {
    auto* page1 = new CollectionGalaxy();
    page1->setName("galaxy_1");
    page1->setIndex(1);
    auto* empty = new CollectionType();
    // This set is never given an article list, unlike the two after it.
    empty->setId(1);
    empty->setName("collection_name_1");
    empty->setReward(2, 500);
    page1->addCollectionType(empty);
    auto* partial = new CollectionType();
    partial->setId(2);
    partial->setName("collection_name_2");
    std::vector<int> ids{6, 7, 8, 9, 10};
    partial->setCollectionVector(&ids);
    partial->setReward(2, 500);
    page1->addCollectionType(partial);
    auto* full = new CollectionType();
    full->setId(3);
    full->setName("collection_name_3");
    std::vector<int> fullIds{11, 12, 13, 14, 15};
    full->setCollectionVector(&fullIds);
    full->setReward(2, 500);
    page1->addCollectionType(full);
    gMainInterfaceManager.addCollectionGalaxy(page1);
    // Article 10 is the one missing from set 2, while set 3 is held in full with exactly one of
    // each.
    holdArticles(6, {1, 1, 1, 1, 0});
    holdArticles(11, {1, 1, 1, 1, 1});
    const int gems0 = gems();
    Collection* page = open();

    // A set that lists no article shows no cell and has nothing to exchange.
    EXPECT_EQ(row(page, 1)->getChildByTag(Collection::kCellFrameTag), nullptr);
    EXPECT_FALSE(exchangeButton(page, 1)->isEnabled());
    tap(centreOf(exchangeButton(page, 1)));
    EXPECT_FALSE(exchangeButton(page, 2)->isEnabled());
    tap(centreOf(exchangeButton(page, 2)));
    EXPECT_EQ(gems(), gems0);

    // A slow drag that ends on the complete set's button takes nothing.
    const Vec2 on = centreOf(exchangeButton(page, 3));
    // Starts 10 off the button's centre and travels 20 along y, ending 10 past it. The set is
    // complete and its button could be used, so only the movement keeps the exchange from
    // happening.
    drag(on + Vec2(0, -10), Vec2(0, 20), 4, 2);
    EXPECT_EQ(gems(), gems0);
    EXPECT_EQ(articleCount(11), 1);
    EXPECT_EQ(dialogOn(page), nullptr);
}

TEST_F(CollectionTest, ArticlesAreCountedInBlocksOfFiveThroughTheGalaxies) {
    addCollectionPage(1, {{1, 2, 1}, {6, 2, 1}, {11, 2, 1}});
    // Blocks run on from page to page: page 1 has three sets for articles 1 to 15, page 2 four
    // sets for 16 to 35, and page 3 one set for 36 to 40.
    addCollectionPage(2, {{16, 2, 1}, {21, 2, 1}, {26, 2, 1}, {31, 2, 1}});
    addCollectionPage(3, {{36, 2, 1}});
    gData.setCurrentGalaxy(2);

    // Nothing complete: the current galaxy first.
    EXPECT_EQ(Collection::initLayer()->getPage(), 2);
    // Page 2 reads articles 16 to 35: a full block there counts for it alone.
    holdArticles(31, {1, 1, 1, 1, 1});
    EXPECT_FALSE(Collection::censorNewCollection(1));
    EXPECT_TRUE(Collection::censorNewCollection(2));
    EXPECT_FALSE(Collection::censorNewCollection(3));
    // Five held across two blocks do not count.
    holdArticles(31, {0, 0, 1, 1, 1});
    // Articles 33 to 37 are now held, five in a row, but they are split between the blocks 31 to
    // 35 and 36 to 40.
    holdArticles(36, {1, 1});
    EXPECT_FALSE(Collection::censorNewCollection(2));
    EXPECT_FALSE(Collection::censorNewCollection(3));
    // Only galaxy 3 complete: it opens first.
    holdArticles(36, {1, 1, 1, 1, 1});
    // With galaxy 1 current, the answer 3 can only come from the complete set, not from the
    // fallback to the current galaxy.
    gData.setCurrentGalaxy(1);
    EXPECT_EQ(Collection::initLayer()->getPage(), 3);
}

} // namespace
