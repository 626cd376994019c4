#pragma once
// One entry of the app-upgrade list: which release channel, which version, where to
// get it, and the prompt in English and Chinese.

#include <string>

#include "engine/base/Object.h"

class UpgradeAppInfoItem : public eng::Object {
public:
    static UpgradeAppInfoItem* create() { return eng::makeAutoreleased<UpgradeAppInfoItem>(); }

    // The prompt for a language code: 1 Chinese, anything else English.
    const std::string& getText(int lan) const { return lan == 1 ? textZh : textEn; }

    int sortKey = 0;   // the list format has no field for it
    std::string channel;
    std::string version;
    std::string updateURL;
    std::string textEn;
    std::string textZh;
};
