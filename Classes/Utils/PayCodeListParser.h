#pragma once
// Reads the pay-code list: a JSON array of objects. An object with "appid" tells
// whether the list is meant for the caller's app; every other object is one code
// with the texts "ID" (decimal), "phonenumber" and "order".

#include "Utils/PayCodeItem.h"
#include "engine/base/Array.h"

class PayCodeListParser : public eng::Object {
public:
    static PayCodeListParser* create() { return eng::makeAutoreleased<PayCodeListParser>(); }

    // Replaces the parsed items, sorted by id. The last "appid" object sets the match
    // flag: true when its decimal value equals `appId`. A missing text reads as "";
    // an entry with a field that is not a text, or whose "ID" is not a decimal
    // integer, is skipped with a log line. False (no items, no match) when the text
    // is not a JSON array.
    bool parse(int appId, const char* text);

    const eng::RefArray<PayCodeItem>& getItems() const { return items_; }
    bool isAppIdMatched() const { return appIdMatched_; }

private:
    eng::RefArray<PayCodeItem> items_;
    bool appIdMatched_ = false;
};
