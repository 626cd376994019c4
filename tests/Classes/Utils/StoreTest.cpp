/*
 * Checks the path from a product id to the payment the host receives. Store::paymentRequestFor
 * builds a dictionary of seven entries whose values follow the language, the "firstDeal" setting
 * and the account set by the fixture; buy passes the same entries on to the host, which a
 * FakeHostBridge plays and records. Two tables list the expected request for each product, one per
 * language. The later tests cover ways in which buy returns false: an unknown product, a host that
 * refuses and no account.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FakeHostBridge.h"
#include "PurchaseFixture.h"
#include "Utils/Store.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace {

using StoreTest = PurchaseFixture;

// One row is the whole request for a product, apart from the pay number, which is the same for
// all.
struct Expected {
    int productId;
    const char* feename;
    const char* feecode;
    int price;   // in the language's currency, truncated
    // Counts within its own kind, so it is not unique: gems 1 and energy 1001 both have 1, and
    // captain 2000 has 3.
    int feeid;
    const char* tip;
    const char* successtip;
};

// Gem ids are 1 to 7, energy ids 1001 to 1005, captain ids 2000 and 2001. The last two digits of
// the fee code run on through all three kinds, from 01 to 14.
const Expected kChineseProducts[] = {
    {1, "gems_1", "12345678901201", 1, 1, "购买10000宝石: 点击确定将会发送一条1.00元短信,不含信息费.",
     "发送成功！已经成功获得10000宝石！"},
    {2, "gems_2", "12345678901202", 3, 2, "购买30000宝石: 点击确定将会发送一条3.00元短信,不含信息费.",
     "发送成功！已经成功获得30000宝石！"},
    {3, "gems_3", "12345678901203", 5, 3, "购买50000宝石: 点击确定将会发送一条5.00元短信,不含信息费.",
     "发送成功！已经成功获得50000宝石！"},
    {4, "gems_4", "12345678901204", 7, 4, "购买70000宝石: 点击确定将会发送一条7.00元短信,不含信息费.",
     "发送成功！已经成功获得70000宝石！"},
    {5, "gems_5", "12345678901205", 10, 5, "购买100000宝石: 点击确定将会发送一条10.00元短信,不含信息费.",
     "发送成功！已经成功获得100000宝石！"},
    {6, "gems_6", "12345678901206", 15, 6, "购买150000宝石: 点击确定将会发送一条15.00元短信,不含信息费.",
     "发送成功！已经成功获得150000宝石！"},
    {7, "gems_7", "12345678901207", 20, 7, "购买200000宝石: 点击确定将会发送一条20.00元短信,不含信息费.",
     "发送成功！已经成功获得200000宝石！"},
    {1001, "energy_1", "12345678901208", 1, 1, "购买2能量: 点击确定将会发送一条1.00元短信,不含信息费.",
     "发送成功！已经成功获得2能量！"},
    {1002, "energy_2", "12345678901209", 3, 2, "购买6能量: 点击确定将会发送一条3.00元短信,不含信息费.",
     "发送成功！已经成功获得6能量！"},
    {1003, "energy_3", "12345678901210", 5, 3, "购买10能量: 点击确定将会发送一条5.00元短信,不含信息费.",
     "发送成功！已经成功获得10能量！"},
    {1004, "energy_4", "12345678901211", 7, 4, "购买14能量: 点击确定将会发送一条7.00元短信,不含信息费.",
     "发送成功！已经成功获得14能量！"},
    {1005, "energy_5", "12345678901212", 10, 5, "购买20能量: 点击确定将会发送一条10.00元短信,不含信息费.",
     "发送成功！已经成功获得20能量！"},
    {2000, "captain_3", "12345678901213", 4, 3, "购买此舰长: 点击确定将会发送一条4.00元短信,不含信息费.",
     "发送成功！已经成功获得此舰长！"},
    {2001, "captain_4", "12345678901214", 6, 4, "购买此舰长: 点击确定将会发送一条6.00元短信,不含信息费.",
     "发送成功！已经成功获得此舰长！"},
};

// Outside Chinese the prices are dollars: "price" is the dollar price truncated, and the
// confirmation names it.
const Expected kEnglishProducts[] = {
    {1, "gems_1", "12345678901201", 0, 1, "购买10000宝石: 点击确定将会发送一条0.99元短信,不含信息费.",
     "发送成功！已经成功获得10000宝石！"},
    {2, "gems_2", "12345678901202", 1, 2, "购买30000宝石: 点击确定将会发送一条1.99元短信,不含信息费.",
     "发送成功！已经成功获得30000宝石！"},
    {3, "gems_3", "12345678901203", 3, 3, "购买50000宝石: 点击确定将会发送一条3.99元短信,不含信息费.",
     "发送成功！已经成功获得50000宝石！"},
    {4, "gems_4", "12345678901204", 7, 4, "购买70000宝石: 点击确定将会发送一条7.99元短信,不含信息费.",
     "发送成功！已经成功获得70000宝石！"},
    {5, "gems_5", "12345678901205", 15, 5, "购买100000宝石: 点击确定将会发送一条15.99元短信,不含信息费.",
     "发送成功！已经成功获得100000宝石！"},
    {6, "gems_6", "12345678901206", 31, 6, "购买150000宝石: 点击确定将会发送一条31.99元短信,不含信息费.",
     "发送成功！已经成功获得150000宝石！"},
    {7, "gems_7", "12345678901207", 59, 7, "购买200000宝石: 点击确定将会发送一条59.99元短信,不含信息费.",
     "发送成功！已经成功获得200000宝石！"},
    {1001, "energy_1", "12345678901208", 0, 1, "购买2能量: 点击确定将会发送一条0.99元短信,不含信息费.",
     "发送成功！已经成功获得2能量！"},
    {1002, "energy_2", "12345678901209", 1, 2, "购买6能量: 点击确定将会发送一条1.99元短信,不含信息费.",
     "发送成功！已经成功获得6能量！"},
    {1003, "energy_3", "12345678901210", 3, 3, "购买10能量: 点击确定将会发送一条3.99元短信,不含信息费.",
     "发送成功！已经成功获得10能量！"},
    {1004, "energy_4", "12345678901211", 7, 4, "购买14能量: 点击确定将会发送一条7.99元短信,不含信息费.",
     "发送成功！已经成功获得14能量！"},
    {1005, "energy_5", "12345678901212", 15, 5, "购买20能量: 点击确定将会发送一条15.99元短信,不含信息费.",
     "发送成功！已经成功获得20能量！"},
    {2000, "captain_3", "12345678901213", 0, 3, "购买此舰长: 点击确定将会发送一条0.64元短信,不含信息费.",
     "发送成功！已经成功获得此舰长！"},
    {2001, "captain_4", "12345678901214", 0, 4, "购买此舰长: 点击确定将会发送一条0.99元短信,不含信息费.",
     "发送成功！已经成功获得此舰长！"},
};

// A null from getAs turns into a text that no row expects, so the check fails with a message and
// nothing is dereferenced.
std::string textAt(eng::Dictionary* d, const char* key) {
    auto* v = d->getAs<eng::StringValue>(key);
    return v ? v->value : "<not a text>";
}

// -999 is no price or fee id in the tables, so a null shows up as a mismatch.
int intAt(eng::Dictionary* d, const char* key) {
    auto* v = d->getAs<eng::IntValue>(key);
    return v ? v->value : -999;
}

TEST_F(StoreTest, EachProductBuildsItsExactRequestInEachLanguage) {
    const struct {
        VDLangCode code;
        const Expected* products;
    } languages[] = {{kLangZh, kChineseProducts}, {kLangEn, kEnglishProducts}};
    for (const auto& language : languages) {
        useLanguage(language.code);
        // The length comes from the Chinese table for both languages; a shorter English table
        // would be read past its end.
        for (size_t i = 0; i < std::size(kChineseProducts); ++i) {
            const Expected& e = language.products[i];
            SCOPED_TRACE("product " + std::to_string(e.productId) + ", language " + std::to_string(language.code));
            eng::Dictionary* request = Store::paymentRequestFor(e.productId);
            ASSERT_NE(request, nullptr);
            // Seven entries are checked below, so a further one cannot slip in unnoticed.
            EXPECT_EQ(request->size(), 7u);
            EXPECT_EQ(textAt(request, "feename"), e.feename);
            EXPECT_EQ(textAt(request, "feecode"), e.feecode);
            // The integer price drops the cents, 59.99 giving 59 and 0.64 giving 0; the tip still
            // names them in full.
            EXPECT_EQ(intAt(request, "price"), e.price);
            EXPECT_EQ(textAt(request, "tip"), e.tip);
            EXPECT_EQ(textAt(request, "successtip"), e.successtip);
            EXPECT_EQ(intAt(request, "feeid"), e.feeid);
            EXPECT_EQ(textAt(request, "feenumber"), "987654321");
        }
    }
}

TEST_F(StoreTest, BuyHandsTheRequestToTheHost) {
    useLanguage(kLangZh);
    const auto& kProducts = kChineseProducts;
    FakeHostBridge host;
    Store* store = Store::initWithSEL(nullptr, nullptr, nullptr);
    ASSERT_NE(store, nullptr);
    for (const Expected& e : kProducts) EXPECT_TRUE(store->buy(e.productId)) << e.productId;

    // An ASSERT, since the loop below indexes the payments by row and would run past the end if
    // one were missing.
    ASSERT_EQ(host.payments.size(), std::size(kProducts));
    for (size_t i = 0; i < std::size(kProducts); ++i) {
        const Expected& e = kProducts[i];
        SCOPED_TRACE("product " + std::to_string(e.productId));
        // Whole tables are compared, so a missing or added text fails as well. The seven entries
        // arrive split by type: five texts and two integers.
        EXPECT_EQ(host.payments[i].texts, (eng::HostTable{{"feename", e.feename},
                                                          {"feecode", e.feecode},
                                                          {"tip", e.tip},
                                                          {"successtip", e.successtip},
                                                          {"feenumber", "987654321"}}));
        EXPECT_EQ(host.payments[i].integers, (std::map<std::string, int>{{"price", e.price}, {"feeid", e.feeid}}));
    }
}

TEST_F(StoreTest, FirstDealDoublesTheAmountsTheHostShows) {
    useLanguage(kLangZh);
    FakeHostBridge host;
    setFirstDeal(1);
    ASSERT_TRUE(Store::initWithSEL(nullptr, nullptr, nullptr)->buy(1));
    ASSERT_EQ(host.payments.size(), 1u);
    EXPECT_EQ(host.payments[0].texts["tip"], "购买20000宝石: 点击确定将会发送一条1.00元短信,不含信息费.");
    EXPECT_EQ(host.payments[0].texts["successtip"], "发送成功！已经成功获得20000宝石！");
}

TEST_F(StoreTest, AProductNoTableListsIsLoggedAndNothingIsSent) {
    FakeHostBridge host;
    Store* store = Store::initWithSEL(nullptr, nullptr, nullptr);
    eng::LogCapture log;
    // The ids lie around the edges of each range, such as 8 after the last gems and 1006 after the
    // last energy. 1011 would be pack 11 if the long pack numbers of Pay were taken here.
    for (int id : {0, -1, 8, 999, 1000, 1006, 1011, 1999, 2002, 2020}) {
        EXPECT_FALSE(store->buy(id)) << id;
        EXPECT_TRUE(log.contains("Store: no item has product id " + std::to_string(id) + "; nothing sent")) << id;
    }
    EXPECT_TRUE(host.payments.empty());
}

TEST_F(StoreTest, WithoutAnAccountOrAWillingHostNothingGoesThrough) {
    FakeHostBridge host;
    Store* store = Store::initWithSEL(nullptr, nullptr, nullptr);
    eng::LogCapture log;

    host.takesPayments = false;
    EXPECT_FALSE(store->buy(3));
    // The request did reach the host; the refusal is what makes buy return false.
    EXPECT_EQ(host.payments.size(), 1u);
    EXPECT_TRUE(log.contains("Store: the host did not take product 3"));

    Pay::clearPaymentAccount();
    // The host is willing again, so the missing account is the only cause left, and the count
    // staying at 1 shows that the host is not asked.
    host.takesPayments = true;
    EXPECT_FALSE(store->buy(3));
    EXPECT_EQ(host.payments.size(), 1u);
    EXPECT_TRUE(log.contains("Store: no payment account is set; product 3 not sent"));

    // The other operations do nothing here and must not fail.
    store->restore(nullptr, nullptr);
    store->readeIAPInfo(1);
    store->setNULL();
}

} // namespace
