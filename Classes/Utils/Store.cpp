/*
 * Maps a product id to a kind and item number, collects what Pay knows about the item, packs it
 * into a dictionary and hands that to startPay(). paymentRequestFor() refuses unlisted ids, a
 * missing account and incomplete items before it builds anything. The request is kept only once
 * the host has taken it.
 */
#include "Utils/Store.h"

#include "Utils/HostCalls.h"
#include "Utils/Pay.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace {

// What Pay says about one item, whatever its kind.
struct Item {
    int feeId = 0;
    const char* feeCode = nullptr;
    eng::StringValue* feeName = nullptr;
    float price = 0;
    eng::StringValue* tip = nullptr;
    eng::StringValue* successTip = nullptr;
    const char* payNumber = nullptr;
};

// Chooses the kind by range alone, so isListedProduct() must have accepted the id first. The text
// values are autoreleased and not retained here, so an Item is for immediate use.
Item itemFor(int productId) {
    Item item;
    if (productId < 1000) {
        item.feeId = productId;
        item.feeCode = Pay::getGemFeeCode(productId);
        item.feeName = Pay::getGemFeeName(productId);
        item.price = Pay::getGemPrice(productId);
        item.tip = Pay::getGemTip(productId);
        item.successTip = Pay::getGemSuccessTip(productId);
        item.payNumber = Pay::getGemPayNumber(productId);
    } else if (productId >= 2000) {
        // 2000 gives 3 and 2001 gives 4, which Pay raises to its items 23 and 24.
        item.feeId = productId - 1997;
        item.feeCode = Pay::getCaptainFeeCode(item.feeId);
        item.feeName = Pay::getCaptainFeeName(item.feeId);
        item.price = Pay::getCaptainPrice(item.feeId);
        item.tip = Pay::getCaptainTip(item.feeId);
        item.successTip = Pay::getCaptainSuccessTip(item.feeId);
        item.payNumber = Pay::getCaptainPayNumber(item.feeId);
    } else {
        // 1001 to 1005 give 1 to 5, which Pay counts as items 11 to 15.
        item.feeId = productId - 1000;
        item.feeCode = Pay::getEnergyFeeCode(item.feeId);
        item.feeName = Pay::getEnergyFeeName(item.feeId);
        item.price = Pay::getEnergyPrice(item.feeId);
        item.tip = Pay::getEnergyTip(item.feeId);
        item.successTip = Pay::getEnergySuccessTip(item.feeId);
        item.payNumber = Pay::getEnergyPayNumber(item.feeId);
    }
    return item;
}

// Only the listed ids: Pay also takes its own item numbers, so 1011 or 2020 would
// otherwise reach energy pack 1 or captain 3.
bool isListedProduct(int productId) {
    return (productId >= 1 && productId <= 7) || (productId >= 1001 && productId <= 1005) || productId == 2000 ||
           productId == 2001;
}

} // namespace

Store* Store::initWithSEL(eng::Object*, eng::Callback<>, eng::Callback<>, bool) {
    return eng::makeAutoreleased<Store>();
}

eng::Dictionary* Store::paymentRequestFor(int productId) {
    if (!isListedProduct(productId)) {
        eng::log("Store: no item has product id %d; nothing sent", productId);
        return nullptr;
    }
    // Tested before the item is collected, so the log names the missing account rather than an
    // incomplete item.
    if (!Pay::hasPaymentAccount()) {
        eng::log("Store: no payment account is set; product %d not sent", productId);
        return nullptr;
    }
    Item item = itemFor(productId);
    if (!item.feeCode || !item.feeName || !item.payNumber) {
        eng::log("Store: item of product id %d is incomplete; nothing sent", productId);
        return nullptr;
    }
    eng::Dictionary* request = eng::Dictionary::create();
    request->set("feename", item.feeName);
    request->setString("feecode", item.feeCode);
    // 15.99 goes out as 15; the tip text carries the price with two decimals.
    request->setInt("price", static_cast<int>(item.price));
    request->set("tip", item.tip);
    request->set("successtip", item.successTip);
    request->setInt("feeid", item.feeId);
    request->setString("feenumber", item.payNumber);
    return request;
}

bool Store::buy(int productId) {
    eng::Dictionary* request = paymentRequestFor(productId);
    if (!request) return false;
    // Any answer but 1 counts as a refusal and leaves the previously sent request in place.
    if (startPay(request) != 1) {
        eng::log("Store: the host did not take product %d", productId);
        return false;
    }
    // Holding the request keeps it alive after the autorelease, for sentRequest().
    sent_ = request;
    return true;
}

void Store::restore(eng::Callback<>, eng::Callback<>) {}

void Store::readeIAPInfo(int) {}

void Store::setNULL() {}
