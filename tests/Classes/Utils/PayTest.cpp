/*
 * Checks what Pay answers for gem packs, energy packs and captains: contents, prices, fee names
 * and codes, and the confirmation and success texts. The number picks the item, the language picks
 * the price, and the "firstDeal" setting doubles the amounts named in the texts. A fee code is the
 * 12-digit prefix of the account set by the fixture plus two digits for the item.
 */
#include <gtest/gtest.h>

#include <string>

#include "PurchaseFixture.h"
#include "Utils/Pay.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace {

using PayTest = PurchaseFixture;

// A null becomes a visible "<null>", so a failed lookup fails the comparison instead of crashing
// and stays distinct from an empty text.
std::string text(eng::StringValue* v) { return v ? v->value : std::string("<null>"); }
// EXPECT_EQ on two char pointers would compare addresses; as a std::string the characters are
// compared.
std::string text(const char* v) { return v ? v : "<null>"; }

TEST_F(PayTest, ShortNumbersAndTheEdgesOfEachRange) {
    // Energy packs are 11 to 15, and the short numbers 1 to 5 mean the same packs with 10 added,
    // so 5 reads pack 15.
    EXPECT_EQ(Pay::getEnergyBouns(11), 0);
    EXPECT_EQ(Pay::getEnergyBouns(2), 1);   // pack 12
    EXPECT_EQ(Pay::getEnergys(1), Pay::getEnergys(11));
    EXPECT_EQ(Pay::getEnergys(5), 20);
    EXPECT_EQ(Pay::getGems(7), 200000);
    EXPECT_EQ(Pay::getGemBouns(4), 6500);
    // Captains 3 and 4 also answer to 23 and 24.
    EXPECT_EQ(text(Pay::getCaptainFeeName(3)), "captain_3");
    EXPECT_EQ(text(Pay::getCaptainFeeName(24)), "captain_4");
    EXPECT_EQ(text(Pay::getEnergyFeeName(15)), "energy_5");
    EXPECT_EQ(text(Pay::getEnergyFeeCode(15)), "12345678901212");
    EXPECT_EQ(text(Pay::getCaptainFeeCode(4)), "12345678901214");

    // Out of range: 0, null or an empty text.
    EXPECT_EQ(Pay::getGems(8), 0);
    EXPECT_EQ(Pay::getGems(0), 0);
    EXPECT_EQ(Pay::getGemFeeName(0), nullptr);
    EXPECT_EQ(Pay::getGemFeeCode(8), nullptr);
    EXPECT_EQ(Pay::getEnergyPrice(6), 0.0f);   // counts as 16
    EXPECT_EQ(Pay::getEnergys(10), 0);
    EXPECT_EQ(Pay::getEnergyFeeName(16), nullptr);
    EXPECT_EQ(Pay::getCaptainFeeName(5), nullptr);
    EXPECT_EQ(Pay::getCaptainFeeName(22), nullptr);
    EXPECT_EQ(Pay::getCaptainPayNumber(25), nullptr);
    // Unlike the names and codes, the texts come back empty for a bad number, not null.
    EXPECT_EQ(text(Pay::getCaptainTip(5)), "");
    EXPECT_EQ(text(Pay::getGemSuccessTip(-1)), "");
    EXPECT_EQ(text(Pay::getEnergyTip(0)), "");
}

TEST_F(PayTest, PricesAndTheConfirmationFollowTheLanguage) {
    const struct {
        VDLangCode code;
        float gem1, gem7, energy3, captain3;
        const char* gem7Tip;
        const char* captain4Tip;
    } cases[] = {
        {kLangZh, 1.0f, 20.0f, 5.0f, 4.0f, "购买200000宝石: 点击确定将会发送一条20.00元短信,不含信息费.",
         "购买此舰长: 点击确定将会发送一条6.00元短信,不含信息费."},
        {kLangEn, 0.99f, 59.99f, 3.99f, 0.64f, "购买200000宝石: 点击确定将会发送一条59.99元短信,不含信息费.",
         "购买此舰长: 点击确定将会发送一条0.99元短信,不含信息费."},
    };
    for (const auto& c : cases) {
        // The language changes only the price inside the confirmation: gem pack 7 reads 20.00
        // under kLangZh and 59.99 under kLangEn, in the same sentence.
        useLanguage(c.code);
        EXPECT_FLOAT_EQ(Pay::getGemPrice(1), c.gem1) << c.code;
        EXPECT_FLOAT_EQ(Pay::getGemPrice(7), c.gem7) << c.code;
        EXPECT_FLOAT_EQ(Pay::getEnergyPrice(3), c.energy3) << c.code;
        EXPECT_FLOAT_EQ(Pay::getCaptainPrice(23), c.captain3) << c.code;
        EXPECT_EQ(text(Pay::getGemTip(7)), c.gem7Tip) << c.code;
        EXPECT_EQ(text(Pay::getCaptainTip(4)), c.captain4Tip) << c.code;
    }
}

TEST_F(PayTest, FirstDealDoublesTheAmountsNamedInTheTexts) {
    useLanguage(kLangZh);
    setFirstDeal(1);
    // Pack 1 holds 10000 gems and its text names 20000, while the price stays 1.00. Captain texts
    // name no amount and so do not change.
    EXPECT_EQ(text(Pay::getGemTip(1)), "购买20000宝石: 点击确定将会发送一条1.00元短信,不含信息费.");
    EXPECT_EQ(text(Pay::getGemSuccessTip(1)), "发送成功！已经成功获得20000宝石！");
    EXPECT_EQ(text(Pay::getEnergyTip(5)), "购买40能量: 点击确定将会发送一条10.00元短信,不含信息费.");
    EXPECT_EQ(text(Pay::getEnergySuccessTip(15)), "发送成功！已经成功获得40能量！");
    EXPECT_EQ(text(Pay::getCaptainTip(3)), "购买此舰长: 点击确定将会发送一条4.00元短信,不含信息费.");
    EXPECT_EQ(text(Pay::getCaptainSuccessTip(3)), "发送成功！已经成功获得此舰长！");
    EXPECT_EQ(Pay::getGems(1), 10000);   // the contents themselves stay

    setFirstDeal(0);
    EXPECT_EQ(text(Pay::getGemSuccessTip(1)), "发送成功！已经成功获得10000宝石！");
}

TEST_F(PayTest, OnlyAWellFormedAccountIsTaken) {
    eng::LogCapture log;
    // Each row but the last breaks one rule for one part: a length one digit off, or a letter
    // among the digits.
    const struct {
        const char* prefix;
        const char* number;
    } bad[] = {
        {"12345678901", "987654321"},    // 11 digits
        {"1234567890123", "987654321"},  // 13 digits
        {"12345678901a", "987654321"},
        {"123456789012", "98765432"},
        {"123456789012", "98765432x"},
        {"", ""},
    };
    for (const auto& b : bad) EXPECT_FALSE(Pay::setPaymentAccount(b.prefix, b.number)) << b.prefix << "/" << b.number;
    EXPECT_TRUE(log.contains("Pay: a payment account needs a 12-digit code prefix and a 9-digit pay number"));
    EXPECT_EQ(text(Pay::getGemFeeCode(1)), "12345678901201");   // the old account stays
    EXPECT_EQ(text(Pay::getGemPayNumber(1)), "987654321");

    Pay::clearPaymentAccount();
    EXPECT_FALSE(Pay::hasPaymentAccount());
    EXPECT_EQ(Pay::getGemFeeCode(1), nullptr);
    EXPECT_EQ(Pay::getEnergyPayNumber(11), nullptr);
    EXPECT_EQ(text(Pay::getGemFeeName(1)), "gems_1");   // the rest of the table does not need one
}

} // namespace
