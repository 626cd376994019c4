/*
 * Feeds small JSON lists to a PayCodeListParser and checks which codes it keeps, whether it
 * reports the app id as matched and what it logs about entries it drops. The fixture gives each
 * test its own parser. PayCodeManager is one shared instance that is handed the parser's array by
 * pointer and then looks codes up by id, so the teardown purges it before the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/PayCodeListParser.h"
#include "Utils/PayCodeManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace {

std::vector<int> idsOf(const eng::RefArray<PayCodeItem>& items) {
    std::vector<int> out;
    for (const auto* item : items) out.push_back(item->id);
    return out;
}

class PayCodeListTest : public ::testing::Test {
protected:
    void TearDown() override {
        PayCodeManager::purge();
        eng::AutoreleasePool::instance().drain();
    }
    eng::Retained<PayCodeListParser> parser_{PayCodeListParser::create()};
};

TEST_F(PayCodeListTest, CodesAreSortedByIdAndFoundById) {
    ASSERT_TRUE(parser_->parse(7, R"([
        {"ID":"3","phonenumber":"1065","order":"c"},
        {"ID":"1","phonenumber":"1066","order":"a"},
        {"ID":"2","phonenumber":"1067"}
    ])"));
    EXPECT_EQ(idsOf(parser_->getItems()), (std::vector<int>{1, 2, 3}));

    PayCodeManager* manager = PayCodeManager::instance();
    manager->setTkInfos(&parser_->getItems());
    ASSERT_NE(manager->getTkItem(1), nullptr);
    EXPECT_EQ(manager->getTkItem(1)->phoneNumber, "1066");
    EXPECT_EQ(manager->getTkItem(1)->order, "a");
    // Entry 2 has no "order"; a missing field reads as an empty text and does not drop the entry.
    EXPECT_EQ(manager->getTkItem(2)->order, "");
    EXPECT_EQ(manager->getTkItem(4), nullptr);

    manager->clearTkList();
    EXPECT_EQ(manager->getTkItem(1), nullptr);
    manager->setTkInfos(&parser_->getItems());
    // A null list empties the manager; a list is set again just before so that there is something
    // to empty.
    manager->setTkInfos(nullptr);
    EXPECT_EQ(manager->count(), 0u);
}

TEST_F(PayCodeListTest, TheLastAppIdEntryDecidesTheMatch) {
    const struct {
        const char* list;
        bool matched;
    } cases[] = {
        {R"([{"appid":"42"}])", true},
        {R"([{"appid":"41"}])", false},
        {R"([{"appid":"42"},{"appid":"43"}])", false},
        {R"([{"appid":"43"},{"ID":"1"},{"appid":"42"}])", true},
        {R"([{"appid":"42abc"}])", false},
        {R"([{"appid":""}])", false},
        {R"([{"appid":"42"},{"appid":42}])", true},   // a non-text appid is skipped
        {R"([{"ID":"1"}])", false},
    };
    // One parser serves all the cases, so a match left over from one list would show in the next,
    // as when 41 follows 42.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_TRUE(parser_->parse(42, c.list));
        EXPECT_EQ(parser_->isAppIdMatched(), c.matched);
    }
    // The app-id entry makes no code.
    ASSERT_TRUE(parser_->parse(42, R"([{"appid":"42","ID":"5"},{"ID":"6"}])"));
    EXPECT_EQ(idsOf(parser_->getItems()), (std::vector<int>{6}));
}

TEST_F(PayCodeListTest, EntriesWithoutADecimalIdOrWithANonTextFieldAreSkipped) {
    eng::LogCapture log;
    ASSERT_TRUE(parser_->parse(0, R"([
        {"ID":"x1"},
        {"ID":""},
        {"phonenumber":"1065"},
        {"ID":2},
        {"ID":"4","order":5},
        {"ID":"99999999999"},
        {"ID":"-3"},
        {"ID":"10"},
        7
    ])"));
    // Entries are counted from 1 in the log, so the bare 7 at the end is entry 9. 99999999999 is
    // decimal but does not fit a 32-bit int, while a minus sign is allowed.
    EXPECT_EQ(idsOf(parser_->getItems()), (std::vector<int>{-3, 10}));
    EXPECT_TRUE(log.contains("PayCodeListParser: entry 1 skipped: \"ID\" 'x1' is not a decimal integer"));
    EXPECT_TRUE(log.contains("PayCodeListParser: entry 4 skipped: \"ID\" is not a text"));
    EXPECT_TRUE(log.contains("PayCodeListParser: entry 5 skipped: \"order\" is not a text"));
    EXPECT_TRUE(log.contains("PayCodeListParser: entry 9 skipped: not an object"));
}

TEST_F(PayCodeListTest, TextThatIsNotAJsonArrayFailsAndClearsTheMatch) {
    // This parse leaves a match and one code behind, so the checks below show that a failed parse
    // clears both.
    ASSERT_TRUE(parser_->parse(1, R"([{"appid":"1"},{"ID":"1"}])"));
    ASSERT_TRUE(parser_->isAppIdMatched());
    eng::LogCapture log;
    EXPECT_FALSE(parser_->parse(1, R"({"appid":"1"})"));
    EXPECT_FALSE(parser_->isAppIdMatched());
    EXPECT_TRUE(parser_->getItems().empty());
    EXPECT_TRUE(log.contains("PayCodeListParser: the pay-code list is not a JSON array"));
    EXPECT_FALSE(parser_->parse(1, nullptr));
}

} // namespace
