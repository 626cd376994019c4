/*
 * Checks the path of an upgrade list: the parser turns a JSON array into items, setUpgradeInfos
 * hands them to the manager, and lookups by channel or number are then answered by the manager.
 * The manager is one shared instance, so the fixture purges it after each test to keep a list or
 * newer-version flag out of the next one. Text that is not a JSON array must fail and leave the
 * parser's list empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/UpgradeAppManager.h"
#include "Utils/UpgradeAppParser.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace {

// Keeps the list order, so one comparison shows both which entries were kept and in what sequence.
std::vector<std::string> channelsOf(const eng::RefArray<UpgradeAppInfoItem>& items) {
    std::vector<std::string> out;
    for (const auto* item : items) out.push_back(item->channel);
    return out;
}

class UpgradeAppListTest : public ::testing::Test {
protected:
    // The manager lets go of its items first; the drain then releases what the pool still holds.
    void TearDown() override {
        UpgradeAppManager::purge();
        eng::AutoreleasePool::instance().drain();
    }
    // Retained because TearDown drains the pool while this parser still exists.
    eng::Retained<UpgradeAppParser> parser_{UpgradeAppParser::create()};
};

TEST_F(UpgradeAppListTest, ItemsAreFoundByChannel) {
    ASSERT_TRUE(parser_->parse(R"([
        {"channel":"market","version":"1.2","updateURL":"https://a.example/m","lan_en":"New","lan_zh":"新"},
        {"channel":"appStore","version":"1.3","updateURL":"https://a.example/s","lan_en":"Update","lan_zh":"更新"}
    ])"));
    UpgradeAppManager* manager = UpgradeAppManager::instance();
    manager->setUpgradeInfos(&parser_->getItems());
    ASSERT_EQ(manager->count(), 2u);

    UpgradeAppInfoItem* item = manager->getUpgradeInfoItem("appStore");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->version, "1.3");
    EXPECT_EQ(item->updateURL, "https://a.example/s");
    EXPECT_EQ(item->getText(0), "Update");
    EXPECT_EQ(item->getText(1), "更新");
    EXPECT_EQ(manager->getUpgradeInfoItem("x"), nullptr);
    EXPECT_EQ(manager->getUpgradeInfoItem(static_cast<const char*>(nullptr)), nullptr);
    // The literal 0 is an int, so this picks the numeric lookup, not the channel one. Both items
    // carry the same unfilled key, so the first in the list, market, is the answer.
    EXPECT_EQ(manager->getUpgradeInfoItem(0), manager->getUpgradeInfoItem("market"));   // nothing fills the key
    EXPECT_EQ(manager->getUpgradeInfoItem(7), nullptr);
}

// Entry numbers in the log count from 1. Entry 1 falls to a number, 3 to being a string, 4 to a
// null and 5 to an array; a null field counts as a wrong type, not as a missing one. Entries 2 and
// 6 stay, and parse still succeeds.
TEST_F(UpgradeAppListTest, EntriesWithANonTextFieldAreSkippedAndMissingFieldsAreEmpty) {
    eng::LogCapture log;
    ASSERT_TRUE(parser_->parse(R"([
        {"channel":"a","version":2},
        {"channel":"b","version":"1.0","lan_en":"Hi"},
        "not an object",
        {"channel":"c","lan_zh":null},
        {"channel":"d","updateURL":["x"]},
        {}
    ])"));
    EXPECT_EQ(channelsOf(parser_->getItems()), (std::vector<std::string>{"b", ""}));
    const UpgradeAppInfoItem* b = parser_->getItems()[0];
    EXPECT_EQ(b->textEn, "Hi");
    EXPECT_EQ(b->textZh, "");
    EXPECT_EQ(b->updateURL, "");
    EXPECT_TRUE(log.contains("UpgradeAppParser: entry 1 skipped: \"version\" is not a text"));
    EXPECT_TRUE(log.contains("UpgradeAppParser: entry 3 skipped: not an object"));
    EXPECT_TRUE(log.contains("UpgradeAppParser: entry 4 skipped: \"lan_zh\" is not a text"));
}

TEST_F(UpgradeAppListTest, TextThatIsNotAJsonArrayFails) {
    ASSERT_TRUE(parser_->parse(R"([{"channel":"a"}])"));
    for (const char* bad : {"", "{\"channel\":\"a\"}", "[{\"channel\":\"a\"}", "null", "42"}) {
        SCOPED_TRACE(bad);
        // A new capture for each text, so a message logged for an earlier one cannot satisfy the
        // check.
        eng::LogCapture log;
        EXPECT_FALSE(parser_->parse(bad));
        EXPECT_TRUE(parser_->getItems().empty());   // nothing left from the earlier parse
        EXPECT_TRUE(log.contains("UpgradeAppParser: the upgrade list is not a JSON array"));
    }
    EXPECT_FALSE(parser_->parse(nullptr));
    // An empty array is a success without items; the return value tells it apart from bad text.
    EXPECT_TRUE(parser_->parse("[]"));
    EXPECT_TRUE(parser_->getItems().empty());
}

TEST_F(UpgradeAppListTest, SettingTheListReplacesItAndNullEmptiesIt) {
    UpgradeAppManager* manager = UpgradeAppManager::instance();
    ASSERT_TRUE(parser_->parse(R"([{"channel":"a"},{"channel":"b"}])"));
    manager->setUpgradeInfos(&parser_->getItems());
    ASSERT_TRUE(parser_->parse(R"([{"channel":"c"}])"));
    manager->setUpgradeInfos(&parser_->getItems());
    EXPECT_EQ(manager->count(), 1u);
    EXPECT_EQ(manager->getUpgradeInfoItem("a"), nullptr);
    EXPECT_NE(manager->getUpgradeInfoItem("c"), nullptr);

    manager->setUpgradeInfos(nullptr);
    EXPECT_EQ(manager->count(), 0u);
    // Filled again, since the null above has already emptied the list and clearing it would prove
    // nothing.
    manager->setUpgradeInfos(&parser_->getItems());
    manager->clearUpgradeList();
    EXPECT_EQ(manager->count(), 0u);
}

TEST_F(UpgradeAppListTest, ManagerOutlivesTheParserAndPurgeStartsAfresh) {
    long before = eng::Object::liveCount();
    {
        eng::Retained<UpgradeAppParser> parser(UpgradeAppParser::create());
        ASSERT_TRUE(parser->parse(R"([{"channel":"a","version":"9"}])"));
        UpgradeAppManager::instance()->setUpgradeInfos(&parser->getItems());
        UpgradeAppManager::instance()->setHasNewerVersion(true);
        // Drops the pool's references, so that after this scope the items live on through the
        // manager's own hold.
        eng::AutoreleasePool::instance().drain();
    }
    ASSERT_NE(UpgradeAppManager::instance()->getUpgradeInfoItem("a"), nullptr);
    EXPECT_EQ(UpgradeAppManager::instance()->getUpgradeInfoItem("a")->version, "9");
    EXPECT_TRUE(UpgradeAppManager::instance()->hasNewerVersion());

    UpgradeAppManager::purge();
    // Counted before instance() is called again, as that call brings up a fresh manager.
    EXPECT_EQ(eng::Object::liveCount(), before);
    EXPECT_EQ(UpgradeAppManager::instance()->count(), 0u);
    EXPECT_FALSE(UpgradeAppManager::instance()->hasNewerVersion());
}

} // namespace
