/*
 * Turns property-list XML into a PlistValue tree and, separately, unpacks braced number strings
 * into a flat list of floats. parsePlist lets tinyxml2 build the document, then readValue converts
 * the first element under the root, with readValue and readDict calling each other for nested
 * values. The first bad element writes its message into one shared error string, and the false
 * travels up through the callers, so a half-read tree is never handed out. Both the XML numbers
 * and the braced numbers go through parseDouble.
 */
#include "engine/xml/PropertyList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <tinyxml2.h>

namespace eng {

namespace {

using tinyxml2::XMLElement;

std::string where(const XMLElement* e) { return "line " + std::to_string(e->GetLineNum()); }

// Accepts a string only if it is one number with nothing but blanks around it: " 1.5 " passes,
// "1.5x" and "" do not. On false, out keeps its old value.
bool parseDouble(const char* s, double& out) {
    if (!s) return false;
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return false;
    char* end = nullptr;
    // strtod does not reset errno on success, so a stale ERANGE would make a good number fail
    // below.
    errno = 0;
    double v = std::strtod(s, &end);
    if (end == s || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    out = v;
    return true;
}

bool readValue(const XMLElement* e, PlistValue& out, std::string& error);

bool readDict(const XMLElement* e, PlistValue& out, std::string& error) {
    out.kind = PlistValue::Kind::Dict;
    for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) {
            error = where(k) + ": expected <key> in <dict>, found <" + std::string(k->Name()) + ">";
            return false;
        }
        // Whatever element follows the key is taken as its value. In <key>a</key><key>b</key> the
        // second key becomes the value of "a", and readValue rejects it as unknown.
        const XMLElement* v = k->NextSiblingElement();
        const char* name = k->GetText() ? k->GetText() : "";
        if (!v) {
            error = where(k) + ": key \"" + name + "\" has no value";
            return false;
        }
        PlistValue value;
        if (!readValue(v, value, error)) return false;
        // Both lists grow together, and only once the value has been read, so keys[i] belongs to
        // items[i]. Repeated keys are kept.
        out.keys.emplace_back(name);
        out.items.push_back(std::move(value));
        // Step onto the value; the loop's own advance then lands on the next key.
        k = v;
    }
    return true;
}

bool readValue(const XMLElement* e, PlistValue& out, std::string& error) {
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) return readDict(e, out, error);
    if (std::strcmp(name, "array") == 0) {
        out.kind = PlistValue::Kind::Array;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            PlistValue item;
            if (!readValue(c, item, error)) return false;
            out.items.push_back(std::move(item));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        out.kind = PlistValue::Kind::String;
        // GetText gives null for <string></string>, which counts as an empty string.
        out.text = e->GetText() ? e->GetText() : "";
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.kind = PlistValue::Kind::Bool;
        out.flag = name[0] == 't';
        return true;
    }
    bool integer = std::strcmp(name, "integer") == 0;
    if (integer || std::strcmp(name, "real") == 0) {
        out.kind = integer ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
        if (!parseDouble(e->GetText(), out.number)) {
            error = where(e) + ": <" + std::string(name) + "> holds no number";
            return false;
        }
        return true;
    }
    error = where(e) + ": unknown value <" + std::string(name) + ">";
    return false;
}

} // namespace

// Scans in file order, so the first of several equal keys wins. The pointer leads into items and
// goes stale if that vector changes.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind != Kind::Dict) return nullptr;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

std::optional<PlistValue> parsePlist(const char* data, size_t length, std::string* error) {
    std::string why;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, length) != tinyxml2::XML_SUCCESS) {
        why = "line " + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorStr();
    } else {
        const XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "plist") != 0) {
            why = "root element is not <plist>";
        } else if (!root->FirstChildElement()) {
            why = "<plist> is empty";
        } else {
            PlistValue value;
            if (readValue(root->FirstChildElement(), value, why)) return value;
        }
    }
    if (error) *error = why;
    return std::nullopt;
}

bool parseNumberList(const std::string& text, std::vector<float>& out) {
    out.clear();
    // The nesting levels share this index, so an inner list leaves it just past its own closing
    // brace for the outer one to go on from.
    size_t i = 0;
    auto skipBlanks = [&]() {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    // list := '{' item (',' item)* '}' ; item := number | list
    std::function<bool()> list = [&]() -> bool {
        skipBlanks();
        if (i >= text.size() || text[i] != '{') return false;
        ++i;
        for (;;) {
            skipBlanks();
            if (i < text.size() && text[i] == '{') {
                if (!list()) return false;
            } else {
                // A number runs to the next comma or closing brace. In "{1,2}" the first item is
                // text[1..2), giving 1. An empty item, as in "{}" or "{1,}", fails in parseDouble.
                size_t end = text.find_first_of(",}", i);
                if (end == std::string::npos) return false;
                double v;
                if (!parseDouble(text.substr(i, end - i).c_str(), v)) return false;
                out.push_back(static_cast<float>(v));
                i = end;
            }
            skipBlanks();
            if (i >= text.size()) return false;
            if (text[i++] == '}') return true;
        }
    };
    if (!list()) return false;
    skipBlanks();
    // Text after the outermost brace fails the call, so "{1,2}x" is false even though out already
    // holds 1 and 2.
    return i == text.size();
}

} // namespace eng
