#pragma once
// Turns a product id from the shop or the captain screen into the payment request the
// host's payment service takes, and sends it. The outcome comes back later as host
// event 500 or 998 through the event centre. Main thread only.
//
// Product ids: 1 to 7 gem packs, 1001 to 1005 energy packs 1 to 5, 2000 and 2001
// captains 3 and 4.

#include "engine/base/Callback.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Object.h"

class Store : public eng::Object {
public:
    // An autoreleased store. Nothing passed is kept: outcomes arrive as host events.
    static Store* initWithSEL(eng::Object* target, eng::Callback<> onSuccess, eng::Callback<> onFailure,
                              bool flag = false);

    // Sends the request for the product and returns without waiting. True once the host
    // has taken it; false, with a log line, for a product id that no table lists, without
    // a payment account, or when the host took nothing.
    virtual bool buy(int productId);
    // The request the last successful buy() handed to the host; null before one.
    eng::Dictionary* sentRequest() const { return sent_.get(); }
    // Purchases cannot be restored, nor item details read, on this platform.
    virtual void restore(eng::Callback<> onSuccess, eng::Callback<> onFailure);
    virtual void readeIAPInfo(int);
    virtual void setNULL();

    // The request for a product: texts "feename", "feecode", "tip", "successtip" and
    // "feenumber", integers "price" (the price in the language's currency, truncated
    // toward zero) and "feeid" (the item's number within its kind). Autoreleased; null,
    // with a log line, when the id is not listed or no payment account is set.
    static eng::Dictionary* paymentRequestFor(int productId);

private:
    eng::Retained<eng::Dictionary> sent_;
};
