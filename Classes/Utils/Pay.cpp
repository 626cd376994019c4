/*
 * Turns an item number into a table index, then answers each question about the item from that
 * index. The index helpers give -1 for a number outside the kind's range, and the getters test for
 * that before they touch a table. Codes and pay numbers come from a single account, filled from
 * the build's macros on first use or replaced by setPaymentAccount(). Prices follow the current
 * language and the amounts in the texts follow the first-deal setting, so both are worked out anew
 * on each call.
 */
#include "Utils/Pay.h"

#include <cstdio>

#include "Language/Language.h"
#include "Utils/PaySettings.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace {

// One row of a price table. Captains have no contents, so their amount and bonus are 0 and are not
// read.
struct Pack {
    float yuan;
    float dollars;
    int amount;
    int bonus;
};

// The row order is the item order: item n is row n - 1, and its code and name are numbered from
// the row. Inserting a row in the middle would renumber all later packs.
const Pack kGemPacks[] = {
    {1, 0.99f, 10000, 500},    {3, 1.99f, 30000, 2000},   {5, 3.99f, 50000, 4000},     {7, 7.99f, 70000, 6500},
    {10, 15.99f, 100000, 10000}, {15, 31.99f, 150000, 19000}, {20, 59.99f, 200000, 30000},
};
const Pack kEnergyPacks[] = {
    {1, 0.99f, 2, 0}, {3, 1.99f, 6, 1}, {5, 3.99f, 10, 2}, {7, 7.99f, 14, 3}, {10, 15.99f, 20, 5},
};
const Pack kCaptains[] = {{4, 0.64f, 0, 0}, {6, 0.99f, 0, 0}};

// These counts must match the rows of the tables above: the index helpers use them as bounds, and
// their sum, 14, sizes the code array in Account.
constexpr int kGemCount = 7;
constexpr int kEnergyCount = 5;
constexpr int kCaptainCount = 2;
// Two-digit item numbers of the payment codes start here for each kind.
constexpr int kGemCodeBase = 1;
// One past the last gem number: 1 + 7 = 8. The captains follow the five energy packs in the same
// way, at 8 + 5 = 13.
constexpr int kEnergyCodeBase = 8;
constexpr int kCaptainCodeBase = 13;

// Indexes into the tables, or -1.
int gemIndex(int item) { return item >= 1 && item <= kGemCount ? item - 1 : -1; }

// Item 3 becomes 13 and gives index 2, the same as item 13 itself. Items 6 to 9 become 16 to 19,
// past the last pack, and give -1, as does 10, which is not shifted.
int energyIndex(int item) {
    if (item >= 1 && item <= 9) item += 10;
    return item >= 11 && item < 11 + kEnergyCount ? item - 11 : -1;
}

// Item 3 becomes 23 and gives index 0. Items 20 to 22 are not shifted and give -1.
int captainIndex(int item) {
    if (item < 20) item += 20;
    return item >= 23 && item < 23 + kCaptainCount ? item - 23 : -1;
}

bool allDigits(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The strings mean something only while `set` is true; feeCode() and payNumber() test it first.
struct Account {
    bool set = false;
    std::string payNumber;
    std::string codes[kGemCount + kEnergyCount + kCaptainCount];   // by two-digit number - 1
};

#if defined(VM_PAY_CODE_PREFIX) && defined(VM_PAY_NUMBER)
constexpr const char* kBuiltPrefix = VM_PAY_CODE_PREFIX;
constexpr const char* kBuiltPayNumber = VM_PAY_NUMBER;
#else
constexpr const char* kBuiltPrefix = nullptr;
constexpr const char* kBuiltPayNumber = nullptr;
#endif

// Checks both parts before writing, so a refusal leaves the account untouched. All codes are built
// in advance because feeCode() hands out pointers into these strings.
bool fillAccount(Account& account, const std::string& prefix, const std::string& payNumber) {
    if (!allDigits(prefix, 12) || !allDigits(payNumber, 9)) return false;
    account.set = true;
    account.payNumber = payNumber;
    for (int i = 0; i < kGemCount + kEnergyCount + kCaptainCount; ++i) {
        // Room for two digits and the terminator; i + 1 goes no higher than 14.
        char suffix[3];
        std::snprintf(suffix, sizeof suffix, "%02d", i + 1);
        account.codes[i] = prefix + suffix;
    }
    return true;
}

// The static is built on the first call, so the build's values are checked, and a complaint about
// them logged, only once. The reference gives write access to the shared account.
Account& account() {
    static Account a = [] {
        Account built;
        if (kBuiltPrefix && kBuiltPayNumber && !fillAccount(built, kBuiltPrefix, kBuiltPayNumber))
            eng::log("Pay: the payment account supplied with the build is not 12 and 9 digits");
        return built;
    }();
    return a;
}

// `codeBase` is the kind's first two-digit number. Energy index 2 reads slot 8 - 1 + 2 = 9, whose
// code ends in 10. The pointer refers to the account's own string, so it must not be kept across a
// change of account.
const char* feeCode(int index, int codeBase) {
    if (index < 0 || !account().set) return nullptr;
    return account().codes[codeBase - 1 + index].c_str();
}

const char* payNumber(int index) {
    if (index < 0 || !account().set) return nullptr;
    return account().payNumber.c_str();
}

float shownPrice(const Pack& pack) { return gLanguage.getLanCode() == kLangZh ? pack.yuan : pack.dollars; }

// While the first-deal offer runs every pack holds twice its amount.
int offeredAmount(int amount) { return payFirstDeal() != 0 ? amount * 2 : amount; }

eng::StringValue* emptyText() { return eng::StringValue::create(std::string()); }

// The format must take exactly one int. Text beyond 127 bytes is cut off.
eng::StringValue* formatted(const char* format, int number) {
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return eng::StringValue::create(text);
}

// The format must take the amount as an int first, then the price as a double. Gem pack 1 in
// Chinese during the first deal shows 20000 and 1.00.
eng::StringValue* packTip(const char* format, const Pack& pack) {
    char text[160];
    std::snprintf(text, sizeof text, format, offeredAmount(pack.amount), static_cast<double>(shownPrice(pack)));
    return eng::StringValue::create(text);
}

} // namespace

bool Pay::setPaymentAccount(const std::string& codePrefix, const std::string& payNumber) {
    Account next;
    if (!fillAccount(next, codePrefix, payNumber)) {
        eng::log("Pay: a payment account needs a 12-digit code prefix and a 9-digit pay number");
        return false;
    }
    // Replaces every string of the account, so pointers obtained earlier from the code and pay
    // number getters may no longer be used.
    account() = next;
    return true;
}

bool Pay::hasPaymentAccount() { return account().set; }

// Leaves no account at all: the build's values are not read again, because the static has already
// been built.
void Pay::clearPaymentAccount() { account() = Account(); }

const char* Pay::getGemFeeCode(int item) { return feeCode(gemIndex(item), kGemCodeBase); }
const char* Pay::getEnergyFeeCode(int item) { return feeCode(energyIndex(item), kEnergyCodeBase); }
const char* Pay::getCaptainFeeCode(int item) { return feeCode(captainIndex(item), kCaptainCodeBase); }

eng::StringValue* Pay::getGemFeeName(int item) {
    int i = gemIndex(item);
    return i < 0 ? nullptr : formatted("gems_%d", i + 1);
}

eng::StringValue* Pay::getEnergyFeeName(int item) {
    int i = energyIndex(item);
    return i < 0 ? nullptr : formatted("energy_%d", i + 1);
}

eng::StringValue* Pay::getCaptainFeeName(int item) {
    int i = captainIndex(item);
    // Captain names count from 3, so item 23 (index 0) gives "captain_3".
    return i < 0 ? nullptr : formatted("captain_%d", i + 3);
}

float Pay::getGemPrice(int item) {
    int i = gemIndex(item);
    return i < 0 ? 0.0f : shownPrice(kGemPacks[i]);
}

float Pay::getEnergyPrice(int item) {
    int i = energyIndex(item);
    return i < 0 ? 0.0f : shownPrice(kEnergyPacks[i]);
}

float Pay::getCaptainPrice(int item) {
    int i = captainIndex(item);
    return i < 0 ? 0.0f : shownPrice(kCaptains[i]);
}

int Pay::getGems(int item) {
    int i = gemIndex(item);
    // The plain table amount: the first-deal doubling is applied only in the texts, through
    // offeredAmount().
    return i < 0 ? 0 : kGemPacks[i].amount;
}

int Pay::getEnergys(int item) {
    int i = energyIndex(item);
    return i < 0 ? 0 : kEnergyPacks[i].amount;
}

int Pay::getGemBouns(int item) {
    int i = gemIndex(item);
    return i < 0 ? 0 : kGemPacks[i].bonus;
}

int Pay::getEnergyBouns(int item) {
    int i = energyIndex(item);
    return i < 0 ? 0 : kEnergyPacks[i].bonus;
}

eng::StringValue* Pay::getGemTip(int item) {
    int i = gemIndex(item);
    if (i < 0) return emptyText();
    return packTip("购买%d宝石: 点击确定将会发送一条%.2f元短信,不含信息费.", kGemPacks[i]);
}

eng::StringValue* Pay::getEnergyTip(int item) {
    int i = energyIndex(item);
    if (i < 0) return emptyText();
    return packTip("购买%d能量: 点击确定将会发送一条%.2f元短信,不含信息费.", kEnergyPacks[i]);
}

eng::StringValue* Pay::getCaptainTip(int item) {
    int i = captainIndex(item);
    if (i < 0) return emptyText();
    // This text has no amount, so packTip(), which passes the amount first, does not fit here.
    char text[160];
    std::snprintf(text, sizeof text, "购买此舰长: 点击确定将会发送一条%.2f元短信,不含信息费.",
                  static_cast<double>(shownPrice(kCaptains[i])));
    return eng::StringValue::create(text);
}

eng::StringValue* Pay::getGemSuccessTip(int item) {
    int i = gemIndex(item);
    if (i < 0) return emptyText();
    return formatted("发送成功！已经成功获得%d宝石！", offeredAmount(kGemPacks[i].amount));
}

eng::StringValue* Pay::getEnergySuccessTip(int item) {
    int i = energyIndex(item);
    if (i < 0) return emptyText();
    return formatted("发送成功！已经成功获得%d能量！", offeredAmount(kEnergyPacks[i].amount));
}

eng::StringValue* Pay::getCaptainSuccessTip(int item) {
    if (captainIndex(item) < 0) return emptyText();
    return eng::StringValue::create("发送成功！已经成功获得此舰长！");
}

const char* Pay::getGemPayNumber(int item) { return payNumber(gemIndex(item)); }
const char* Pay::getEnergyPayNumber(int item) { return payNumber(energyIndex(item)); }
const char* Pay::getCaptainPayNumber(int item) { return payNumber(captainIndex(item)); }
