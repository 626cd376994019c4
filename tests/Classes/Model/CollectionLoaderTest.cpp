/*
 * Builds collection XML from small text helpers, loads it and checks the pages, sets, rewards and
 * articles that reach the shared registry. A page holds sets, and a set holds up to five article
 * ids and a reward made of a code and an amount. Pages and sets are fetched by places counted from
 * 1, which can differ from a set's id. Whether a set is complete depends on the article numbers in
 * the save data, which the base fixture opens before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "Model/CollectionLoader.h"

namespace {

using cataloguetest::CatalogueTest;

// The children go in as given, so a test can leave out or spoil single elements.
std::string set(const std::string& name, const std::string& children) {
    return "<collection name='" + name + "'>" + children + "</collection>";
}
std::string page(const std::string& name, const std::string& sets, const std::string& state = "unlock") {
    return "<galaxy name='" + name + "' x='0' state='" + state + "'>" + sets + "</galaxy>";
}
// Makes the body of a regular set: block(2, 6) gives index 2 and the articles 6,7,8,9,10. The
// separator is written as escaped ampersands because a bare one is not allowed in XML text; after
// parsing, the default result reads 2&&100.
std::string block(int index, int first, const std::string& result = "2&amp;&amp;100") {
    std::string ids;
    for (int k = 0; k < 5; ++k) ids += (k ? "," : "") + std::to_string(first + k);
    return "<index>" + std::to_string(index) + "</index><result>" + result + "</result><vector>" + ids + "</vector>";
}

class CollectionLoaderTest : public CatalogueTest {
protected:
    // Adds the root element, so callers pass only the pages.
    bool parse(const std::string& pages) {
        const std::string xml = "<collections>" + pages + "</collections>";
        CollectionLoader loader;
        return loader.parseFromXml(xml.data(), xml.size());
    }
    // Lists consecutive numbers for comparison with a set's articles: ids(11, 5) is 11 to 15.
    static std::vector<int> ids(int first, int count) {
        std::vector<int> out;
        for (int k = 0; k < count; ++k) out.push_back(first + k);
        return out;
    }
};

TEST_F(CollectionLoaderTest, SetsReadTheirRewardsAndArticlesInBlocksOfFive) {
    package.writeScrambled(
        "Units/Collection",
        "<collections>" +
            page("galaxy_1", set("set_1", "<have_done>1</have_done>" + block(1, 1, "2&amp;&amp;5000")) +
                                 set("set_2", block(2, 6, "100&amp;&amp;3"))) +
            page("galaxy_2",
                 set("set_3", "<index>3</index><result>3&amp;&amp;10</result><vector>11,12,13,14,15,16,17</vector>") +
                     set("set_4", block(4, 16, "402&amp;&amp;1")),
                 "lock") +
            "</collections>");
    eng::LogCapture log;
    CollectionLoader loader;
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/Collection"));
    EXPECT_TRUE(log.contains("Add Collection: 1 set_1"));
    // This line comes from set_4, whose code 402 lies just above the highest accepted one, 401.
    // The set itself is kept, with code and amount both 0.
    EXPECT_TRUE(log.contains("--- --- parse : result error!"));
    ASSERT_EQ(2, registry.getCollectionGalaxyCount());

    CollectionGalaxy* first = registry.getCollectionGalaxy(1);
    EXPECT_EQ("galaxy_1", first->getName());
    EXPECT_FALSE(first->isLocked());
    EXPECT_EQ(1, first->getIndex());
    ASSERT_EQ(2, first->getCollectionTypeCount());
    CollectionType* set1 = first->getCollectionType(1);
    EXPECT_EQ("set_1", set1->getName());
    EXPECT_EQ(1, set1->getId());
    EXPECT_TRUE(set1->getHaveDone());
    EXPECT_EQ(CollectionType::kRewardGems, set1->getRewardCode());
    EXPECT_EQ(5000, set1->getRewardAmount());
    EXPECT_EQ(ids(1, 5), set1->getArticles());
    CollectionType* set2 = first->getCollectionType(2);
    EXPECT_EQ(100, set2->getRewardCode());
    EXPECT_EQ(3, set2->getRewardAmount());
    EXPECT_FALSE(set2->getHaveDone());

    CollectionGalaxy* second = registry.getCollectionGalaxy(2);
    EXPECT_TRUE(second->isLocked());
    EXPECT_EQ(ids(11, 5), second->getCollectionType(1)->getArticles());   // seven given, five kept
    EXPECT_EQ(0, second->getCollectionType(2)->getRewardCode());
    EXPECT_EQ(0, second->getCollectionType(2)->getRewardAmount());

    // Article 7 belongs to the block 6 to 10 of set_2. The registry's lookup searches across the
    // pages, so it also finds 20 in the second page's last set, while 21 is in no set and gives
    // null.
    EXPECT_EQ(set2, first->findArticleCollection(7));
    EXPECT_EQ(set2, registry.findArticleCollection(7));
    EXPECT_EQ(second->getCollectionType(2), registry.findArticleCollection(20));
    EXPECT_EQ(nullptr, registry.findArticleCollection(21));
    // The blocks run on across pages: the fourth set overall is expected to hold 16 to 20. The
    // check passes for set_3 too, because its seven ids were cut to 11 to 15.
    EXPECT_FALSE(log.containsSubstring("does not hold articles"));
}

TEST_F(CollectionLoaderTest, ResultNeedsTwoPartsAndAPayableCode) {
    struct Case {
        const char* text;
        int code;
        int amount;
        const char* line;
    };
    // The text must split at the double ampersand into exactly two parts, so one part or three
    // give the invalid data line. With two parts the code is judged next: "x" is refused just as 0
    // is, and 1 and 401 are the accepted ends. In both kinds of failure code and amount stay 0.
    const Case cases[] = {
        {"2&amp;5000", 0, 0, "[result] invalid data"},
        {"2&amp;&amp;5000&amp;&amp;1", 0, 0, "[result] invalid data"},
        {"0&amp;&amp;5", 0, 0, "--- --- parse : result error!"},
        {"x&amp;&amp;5", 0, 0, "--- --- parse : result error!"},
        {"150&amp;&amp;5", 0, 0, "--- --- parse : result error!"},   // within 1..401 but no fragment
        {"3&amp;&amp;10", 3, 10, nullptr},
        {"1&amp;&amp;4", 1, 4, nullptr},
        {"401&amp;&amp;2", 401, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each row reads page 1, so the page of the row before has to go first.
        registry.removeAllCollectionGalaxy();
        eng::LogCapture log;
        // A bad result does not fail the parse, and the set is still there to be inspected.
        ASSERT_TRUE(parse(page("g", set("s", "<index>1</index><result>" + std::string(c.text) +
                                                  "</result><vector>1,2,3,4,5</vector>"))));
        CollectionType* type = registry.getCollectionGalaxy(1)->getCollectionType(1);
        EXPECT_EQ(c.code, type->getRewardCode());
        EXPECT_EQ(c.amount, type->getRewardAmount());
        // Rows with a null line check only the values, not that the log stays quiet.
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(CollectionLoaderTest, DuplicateNamesKeepTheFirstWhileIdsCountOn) {
    eng::LogCapture log;
    ASSERT_TRUE(parse(page("g", set("same", block(1, 1)) + set("same", block(2, 6)) + set("other", block(3, 6)))));
    CollectionGalaxy* g = registry.getCollectionGalaxy(1);
    EXPECT_TRUE(log.contains("Collection Exists!"));
    ASSERT_EQ(2, g->getCollectionTypeCount());
    // The refused second "same" still uses up id 2. So "other" sits at place 2 with id 3, and
    // asking for place 3 gives null and an out of range line. Do not use an id as a place.
    EXPECT_EQ(1, g->getCollectionType(1)->getId());
    EXPECT_EQ(3, g->getCollectionType(2)->getId());
    EXPECT_EQ(g->getCollectionType(2), g->findCollectionType("other"));
    EXPECT_EQ(nullptr, g->getCollectionType(3));
    EXPECT_TRUE(log.contains("Index out of range!"));
}

TEST_F(CollectionLoaderTest, BadIndexVectorAndArticleIdsAreLogged) {
    eng::LogCapture log;
    ASSERT_TRUE(parse(page("g", set("no_index", "<result>1&amp;&amp;1</result><vector>1,2,3,4,5</vector>") +
                                    set("zero", "<index>0</index><vector>6,7,8,9,10</vector>") +
                                    set("empty", "<index>3</index><vector>,,</vector>") +
                                    set("far", "<index>4</index><vector>900,901,902,903,904</vector>") +
                                    set("gap", "<index>5</index><vector>11,12,14,15,16</vector>"))));
    CollectionGalaxy* g = registry.getCollectionGalaxy(1);
    const std::vector<std::string> lines = log.lines();
    // One line is for the set without an index and one for index 0. Both sets are kept all the
    // same.
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "--- --- parse : index error!"));
    EXPECT_TRUE(log.contains("[vector] invalid data"));
    EXPECT_TRUE(log.contains("Collection far: article 900 out of range 1 to 899"));
    // An article id outside the range costs the whole set its place, unlike a bad index or an
    // empty vector.
    EXPECT_EQ(nullptr, g->findCollectionType("far"));
    // A vector of commas alone yields no numbers, so the set is added with an empty article list.
    EXPECT_TRUE(g->findCollectionType("empty")->getArticles().empty());
    EXPECT_TRUE(log.contains("Collection page 1: set 3 does not hold articles 11 to 15"));
    // With "far" dropped, "gap" is the fourth set on the page, and the expected block follows that
    // place: 16 to 20. The set number in the line is still 5.
    EXPECT_TRUE(log.contains("Collection page 1: set 5 does not hold articles 16 to 20"));
    EXPECT_EQ(4, g->getCollectionTypeCount());
}

TEST_F(CollectionLoaderTest, ASetIsCompleteWhileEachOfItsFiveArticlesIsHeld) {
    eng::LogCapture quiet;
    ASSERT_TRUE(parse(page("g", set("full", block(1, 1)) + set("short", "<index>2</index><vector>6,7</vector>"))));
    CollectionType* full = registry.getCollectionGalaxy(1)->getCollectionType(1);
    EXPECT_FALSE(full->isComplete());
    // Two copies each of articles 1 to 4 do not make up for the absent fifth, since each article
    // is checked separately.
    for (int article = 1; article <= 4; ++article) ASSERT_TRUE(gData.setCollectionNumber(article, 2));
    EXPECT_FALSE(full->isComplete());
    ASSERT_TRUE(gData.setCollectionNumber(5, 1));
    // The answer follows the save data at the time of the call, so it turns true with the fifth
    // article and false again once article 3 drops to 0.
    EXPECT_TRUE(full->isComplete());
    ASSERT_TRUE(gData.setCollectionNumber(3, 0));   // exchanged once: held again only when refilled
    EXPECT_FALSE(full->isComplete());

    CollectionType* shortSet = registry.getCollectionGalaxy(1)->getCollectionType(2);
    ASSERT_TRUE(gData.setCollectionNumber(6, 1));
    ASSERT_TRUE(gData.setCollectionNumber(7, 1));
    // Both listed articles are held, yet a set with fewer than five articles does not count as
    // complete.
    EXPECT_FALSE(shortSet->isComplete());
}

TEST_F(CollectionLoaderTest, VectorsAppendUpToFiveAndNullIsRefused) {
    CollectionType type;
    const std::vector<int> first{1, 2, 3};
    const std::vector<int> second{4, 5, 6};
    // A second call appends instead of replacing: 1,2,3 followed by 4,5,6 gives 1 to 5, and the 6
    // is dropped because the set is full.
    type.setCollectionVector(&first);
    type.setCollectionVector(&second);
    EXPECT_EQ(ids(1, 5), type.getArticles());
    EXPECT_TRUE(type.hasArticle(5));
    EXPECT_FALSE(type.hasArticle(6));
    eng::LogCapture log;
    // A null vector is logged as a failed assertion and the call returns, so the program keeps
    // running.
    type.setCollectionVector(nullptr);
    EXPECT_TRUE(log.contains("Assert failed: Null Collection Vector!"));
}

TEST_F(CollectionLoaderTest, NoTextOrBadXmlLoadsNothing) {
    eng::LogCapture log;
    CollectionLoader loader;
    EXPECT_FALSE(loader.parseFromXml(nullptr, 0));
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Model/CollectionLoader function:parseFromXml"));
    // The helper adds the root tags around a galaxy that is not closed, so the tags do not match
    // and the parse fails.
    EXPECT_FALSE(parse("<galaxy name='g'>"));
    // Nothing was written under this name in this test, so there is no text to load.
    EXPECT_FALSE(loader.loadFromRawFileNamed("Units/Collection"));
    EXPECT_EQ(0, registry.getCollectionGalaxyCount());
}

} // namespace
