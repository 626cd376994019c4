/*
 * Turns the JSON text of the upgrade list into UpgradeAppInfoItem objects. parse drops the old
 * items, checks the outer array, then reads the entries one at a time through readText, so one bad
 * entry costs only itself. The result stays in items_ until the next parse.
 */
#include "Utils/UpgradeAppParser.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace {

// Reads one optional text field; false when it is there but not a text.
bool readText(const nlohmann::json& entry, const char* name, std::string& out) {
    // A missing field leaves out untouched, which for a new item means "".
    auto it = entry.find(name);
    if (it == entry.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

bool UpgradeAppParser::parse(const char* text) {
    items_.clear();
    if (!text) {
        eng::log("UpgradeAppParser: no text to parse");
        return false;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        eng::log("UpgradeAppParser: the upgrade list is not a JSON array");
        return false;
    }
    unsigned index = 0;
    for (const auto& entry : list) {
        ++index;
        if (!entry.is_object()) {
            eng::log("UpgradeAppParser: entry %u skipped: not an object", index);
            continue;
        }
        eng::Retained<UpgradeAppInfoItem> item(UpgradeAppInfoItem::create());
        const char* bad = nullptr;
        // The chain stops at the first field of the wrong type, so the log names that one.
        if (!readText(entry, "channel", item->channel)) bad = "channel";
        else if (!readText(entry, "version", item->version)) bad = "version";
        else if (!readText(entry, "updateURL", item->updateURL)) bad = "updateURL";
        else if (!readText(entry, "lan_en", item->textEn)) bad = "lan_en";
        else if (!readText(entry, "lan_zh", item->textZh)) bad = "lan_zh";
        if (bad) {
            eng::log("UpgradeAppParser: entry %u skipped: \"%s\" is not a text", index, bad);
            continue;
        }
        items_.push(item.get());
    }
    auto& raw = items_.rawMutable();
    // Nothing here sets sortKey, so the keys are equal and the stable sort keeps the order of the
    // array.
    std::stable_sort(raw.begin(), raw.end(),
                     [](const UpgradeAppInfoItem* a, const UpgradeAppInfoItem* b) { return a->sortKey < b->sortKey; });
    return true;
}
