/*
 * Parses the text, then walks the entries in order: one with "appid" only sets the match flag, and
 * any other becomes an item if its fields can be read. A bad entry costs only itself, while a null
 * text or one that is not an array fails the call. Both results are reset first, so a failed parse
 * leaves nothing from an earlier one.
 */
#include "Utils/PayCodeListParser.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace {

// A missing field counts as success and leaves `out` as it was.
bool readText(const nlohmann::json& entry, const char* name, std::string& out) {
    auto it = entry.find(name);
    if (it == entry.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A whole decimal integer that fits an int: an optional '-' and digits, nothing else.
bool parseDecimal(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    // The end test refuses trailing characters, as in "12a"; `ec` reports a number too large for
    // an int.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool PayCodeListParser::parse(int appId, const char* text) {
    items_.clear();
    appIdMatched_ = false;
    if (!text) {
        eng::log("PayCodeListParser: no text to parse");
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        eng::log("PayCodeListParser: the pay-code list is not a JSON array");
        return false;
    }
    unsigned index = 0;
    for (const auto& entry : list) {
        ++index;
        if (!entry.is_object()) {
            eng::log("PayCodeListParser: entry %u skipped: not an object", index);
            continue;
        }
        if (entry.contains("appid")) {
            std::string listed;
            if (!readText(entry, "appid", listed)) {
                eng::log("PayCodeListParser: entry %u skipped: \"appid\" is not a text", index);
                continue;
            }
            int listedId = 0;
            // Assigned rather than combined, so a later "appid" that differs clears an earlier
            // match.
            appIdMatched_ = parseDecimal(listed, listedId) && listedId == appId;
            continue;
        }
        std::string idText;
        eng::Retained<PayCodeItem> item(PayCodeItem::create());
        const char* bad = nullptr;
        if (!readText(entry, "ID", idText)) bad = "ID";
        else if (!readText(entry, "phonenumber", item->phoneNumber)) bad = "phonenumber";
        else if (!readText(entry, "order", item->order)) bad = "order";
        if (bad) {
            eng::log("PayCodeListParser: entry %u skipped: \"%s\" is not a text", index, bad);
            continue;
        }
        // A missing "ID" left the text empty, which is refused here.
        if (!parseDecimal(idText, item->id)) {
            eng::log("PayCodeListParser: entry %u skipped: \"ID\" '%s' is not a decimal integer", index,
                     idText.c_str());
            continue;
        }
        items_.push(item.get());
    }
    auto& raw = items_.rawMutable();
    // Stable, so entries that share an id keep their order in the list.
    std::stable_sort(raw.begin(), raw.end(), [](const PayCodeItem* a, const PayCodeItem* b) { return a->id < b->id; });
    return true;
}
