#pragma once
// String-keyed dictionary of retained objects.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Values.h"

namespace eng {

class Dictionary : public Object {
public:
    Dictionary() = default;
    ~Dictionary() override;
    static Dictionary* create() { return makeAutoreleased<Dictionary>(); }

    void set(const std::string& key, Object* value);       // null removes the key
    void setString(const std::string& key, const std::string& text);
    void setInt(const std::string& key, int value);
    Object* get(const std::string& key) const;
    template <class T> T* getAs(const std::string& key) const { return dynamic_cast<T*>(get(key)); }
    // The text of a StringValue, or the number of an IntValue/DoubleValue as text; fallback otherwise.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const { return entries_.count(key) != 0; }
    void remove(const std::string& key) { set(key, nullptr); }
    void clear();
    size_t size() const { return entries_.size(); }
    std::vector<std::string> keys() const;

private:
    std::map<std::string, Object*> entries_;
};

} // namespace eng
