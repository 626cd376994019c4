#pragma once
// The items sold for real money through the host's text-message payment service:
// seven gem packs, five energy packs and two captains, with what the service needs to
// charge them and what the shop shows. Main thread only.
//
// Item numbers: gem packs 1 to 7; energy packs 11 to 15, where 1 to 9 count as 11 to 19;
// captains 23 and 24, where numbers below 20 count as that number plus 20. Any other
// number gives 0, null or an empty text.

#include <string>

namespace eng {
class StringValue;
}

class Pay {
public:
    // The merchant account: the 12-digit prefix of every payment code and the 9-digit pay
    // number, supplied with the build (VM_PAY_CODE_PREFIX and VM_PAY_NUMBER) or set by
    // the host before the game runs. False, keeping the old account, unless both are
    // all digits of those lengths. Without an account codes and pay numbers are null.
    static bool setPaymentAccount(const std::string& codePrefix, const std::string& payNumber);
    static bool hasPaymentAccount();
    static void clearPaymentAccount();

    // 14 digits: the account prefix and the item's two-digit number (01-07 gems,
    // 08-12 energy, 13-14 captains). Null outside the range or without an account.
    static const char* getGemFeeCode(int item);
    static const char* getEnergyFeeCode(int item);
    static const char* getCaptainFeeCode(int item);

    // "gems_<n>", "energy_<n>", "captain_<n>"; autoreleased, null outside the range.
    static eng::StringValue* getGemFeeName(int item);
    static eng::StringValue* getEnergyFeeName(int item);
    static eng::StringValue* getCaptainFeeName(int item);

    // The price in the language's currency: yuan while the language is Chinese, dollars
    // otherwise. The request and its confirmation carry it too.
    static float getGemPrice(int item);
    static float getEnergyPrice(int item);
    static float getCaptainPrice(int item);

    // Contents and the bonus the shop grants on top.
    static int getGems(int item);
    static int getEnergys(int item);
    static int getGemBouns(int item);
    static int getEnergyBouns(int item);

    // The confirmation the host shows before sending, naming the item's price, and the
    // success message; the gem and energy amounts are doubled while "firstDeal" is set.
    // Autoreleased; empty outside the range.
    static eng::StringValue* getGemTip(int item);
    static eng::StringValue* getEnergyTip(int item);
    static eng::StringValue* getCaptainTip(int item);
    static eng::StringValue* getGemSuccessTip(int item);
    static eng::StringValue* getEnergySuccessTip(int item);
    static eng::StringValue* getCaptainSuccessTip(int item);

    // The account's pay number, the same for every item; null outside the range or
    // without an account.
    static const char* getGemPayNumber(int item);
    static const char* getEnergyPayNumber(int item);
    static const char* getCaptainPayNumber(int item);
};
