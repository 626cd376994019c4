/*
 * Stores retained objects under string keys and converts boxed values on reading. Changes to
 * single entries go through set(), which holds one reference per stored value. Readers get
 * borrowed pointers or converted copies, never a new reference.
 */
#include "engine/base/Dictionary.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

Dictionary::~Dictionary() { clear(); }

void Dictionary::set(const std::string& key, Object* value) {
    auto it = entries_.find(key);
    // Retain comes before the old value's release, so storing the same object again is harmless:
    // its count goes 1, 2, 1 and never touches 0.
    if (value) value->retain();
    if (it != entries_.end()) {
        Object* old = it->second;
        if (value) it->second = value;
        else entries_.erase(it);
        // Released last, once the map no longer holds it, because its destructor may run here.
        old->release();
    } else if (value) {
        entries_.emplace(key, value);
    }
}

void Dictionary::setString(const std::string& key, const std::string& text) {
    StringValue* v = new StringValue(text);
    set(key, v);
    // Drops the creator's reference: new gives 1, set() makes it 2, and this leaves the
    // dictionary's 1.
    v->release();
}

void Dictionary::setInt(const std::string& key, int value) {
    IntValue* v = new IntValue(value);
    set(key, v);
    v->release();
}

Object* Dictionary::get(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

std::string Dictionary::getString(const std::string& key, const std::string& fallback) const {
    Object* o = get(key);
    if (auto* s = dynamic_cast<StringValue*>(o)) return s->value;
    if (auto* i = dynamic_cast<IntValue*>(o)) return std::to_string(i->value);
    if (auto* d = dynamic_cast<DoubleValue*>(o)) {
        char buf[64];
        // %g keeps six significant digits, so 0.5 gives "0.5" but 1234567 gives "1.23457e+06".
        std::snprintf(buf, sizeof buf, "%g", d->value);
        return buf;
    }
    return fallback;
}

int Dictionary::getInt(const std::string& key, int fallback) const {
    Object* o = get(key);
    if (auto* i = dynamic_cast<IntValue*>(o)) return i->value;
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = dynamic_cast<DoubleValue*>(o)) return static_cast<int>(d->value);
    // Text without a leading number gives 0, not the fallback; "12abc" gives 12.
    if (auto* s = dynamic_cast<StringValue*>(o)) return std::atoi(s->value.c_str());
    if (auto* b = dynamic_cast<BoolValue*>(o)) return b->value ? 1 : 0;
    return fallback;
}

void Dictionary::clear() {
    std::map<std::string, Object*> old;
    // Swapped out first, so a destructor that looks back here finds an empty dictionary.
    old.swap(entries_);
    for (auto& e : old) e.second->release();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> k;
    k.reserve(entries_.size());
    for (auto& e : entries_) k.push_back(e.first);
    return k;
}

} // namespace eng
