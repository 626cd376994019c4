#pragma once
// The process-wide app-upgrade list, looked up by release channel, and whether a
// newer version than the running one exists. Main thread only.

#include "Utils/UpgradeAppInfoItem.h"
#include "engine/base/Array.h"

class UpgradeAppManager {
public:
    static UpgradeAppManager* instance();   // created on first use
    static void purge();

    // Empties the list, then takes the given items; null leaves it empty.
    void setUpgradeInfos(const eng::RefArray<UpgradeAppInfoItem>* items);
    void clearUpgradeList();
    // The first item of that channel, or null.
    UpgradeAppInfoItem* getUpgradeInfoItem(const char* channel) const;
    // The first item with that sort key, or null.
    UpgradeAppInfoItem* getUpgradeInfoItem(int key) const;
    size_t count() const { return items_.size(); }

    void setHasNewerVersion(bool newer) { newerVersion_ = newer; }
    bool hasNewerVersion() const { return newerVersion_; }

private:
    UpgradeAppManager() = default;

    eng::RefArray<UpgradeAppInfoItem> items_;
    bool newerVersion_ = false;
};
