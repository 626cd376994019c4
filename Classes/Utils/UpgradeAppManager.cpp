/*
 * Keeps one shared list of upgrade entries and finds entries in it by channel or sort key with a
 * linear search, so the order given to setUpgradeInfos decides between duplicates.
 */
#include "Utils/UpgradeAppManager.h"

namespace {
UpgradeAppManager* gInstance = nullptr;
}

UpgradeAppManager* UpgradeAppManager::instance() {
    if (!gInstance) gInstance = new UpgradeAppManager();
    return gInstance;
}

// Pointers taken from instance() earlier are invalid after this; the next instance() call starts
// again with an empty list and no newer version.
void UpgradeAppManager::purge() {
    delete gInstance;
    gInstance = nullptr;
}

void UpgradeAppManager::setUpgradeInfos(const eng::RefArray<UpgradeAppInfoItem>* items) {
    // Copy first: the caller may hand in our own list.
    eng::RefArray<UpgradeAppInfoItem> incoming;
    if (items) incoming = *items;
    items_.clear();
    for (UpgradeAppInfoItem* item : incoming) items_.push(item);
}

void UpgradeAppManager::clearUpgradeList() { items_.clear(); }

UpgradeAppInfoItem* UpgradeAppManager::getUpgradeInfoItem(const char* channel) const {
    if (!channel) return nullptr;
    for (UpgradeAppInfoItem* item : items_)
        if (item->channel == channel) return item;
    return nullptr;
}

UpgradeAppInfoItem* UpgradeAppManager::getUpgradeInfoItem(int key) const {
    for (UpgradeAppInfoItem* item : items_)
        if (item->sortKey == key) return item;
    return nullptr;
}
