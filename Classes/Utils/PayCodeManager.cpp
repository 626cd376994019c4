/*
 * Keeps one list, created on demand, and searches it from the front by id. purge() deletes the
 * instance, so a pointer from instance() must not outlive it; the next instance() call starts with
 * an empty list.
 */
#include "Utils/PayCodeManager.h"

namespace {
PayCodeManager* gInstance = nullptr;
}

PayCodeManager* PayCodeManager::instance() {
    if (!gInstance) gInstance = new PayCodeManager();
    return gInstance;
}

void PayCodeManager::purge() {
    delete gInstance;
    gInstance = nullptr;
}

void PayCodeManager::setTkInfos(const eng::RefArray<PayCodeItem>* items) {
    // Copy first: the caller may hand in our own list.
    eng::RefArray<PayCodeItem> incoming;
    if (items) incoming = *items;
    items_.clear();
    for (PayCodeItem* item : incoming) items_.push(item);
}

void PayCodeManager::clearTkList() { items_.clear(); }

PayCodeItem* PayCodeManager::getTkItem(int id) const {
    for (PayCodeItem* item : items_)
        if (item->id == id) return item;
    return nullptr;
}
