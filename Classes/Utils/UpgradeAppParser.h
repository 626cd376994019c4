#pragma once
// Reads the app-upgrade list: a JSON array of objects with the texts "channel",
// "version", "updateURL", "lan_en" and "lan_zh".

#include "Utils/UpgradeAppInfoItem.h"
#include "engine/base/Array.h"

class UpgradeAppParser : public eng::Object {
public:
    static UpgradeAppParser* create() { return eng::makeAutoreleased<UpgradeAppParser>(); }

    // Replaces the parsed items. A missing field reads as ""; an entry that is not an
    // object, or has a field that is not a text, is skipped with a log line. False
    // (and no items) when the text is not a JSON array.
    bool parse(const char* text);

    const eng::RefArray<UpgradeAppInfoItem>& getItems() const { return items_; }

private:
    eng::RefArray<UpgradeAppInfoItem> items_;
};
