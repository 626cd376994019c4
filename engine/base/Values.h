/*
 * Wraps plain values in reference-counted objects, so that containers can retain them and readers
 * can tell the type by dynamic_cast. Each create() returns an object whose only reference belongs
 * to the frame pool, so a caller must retain it to keep it past the drain; the constructors leave
 * that reference with the caller.
 */
#pragma once
// Boxed values, for places that hold engine objects: dictionaries, notification
// objects, values handed over from scripts.

#include <string>

#include "engine/base/Object.h"

namespace eng {

class BoolValue : public Object {
public:
    explicit BoolValue(bool v) : value(v) {}
    static BoolValue* create(bool v) { return makeAutoreleased<BoolValue>(v); }
    bool value;
};

class IntValue : public Object {
public:
    explicit IntValue(int v) : value(v) {}
    static IntValue* create(int v) { return makeAutoreleased<IntValue>(v); }
    int value;
};

class DoubleValue : public Object {
public:
    explicit DoubleValue(double v) : value(v) {}
    static DoubleValue* create(double v) { return makeAutoreleased<DoubleValue>(v); }
    double value;
};

class StringValue : public Object {
public:
    explicit StringValue(std::string v) : value(std::move(v)) {}
    static StringValue* create(std::string v) { return makeAutoreleased<StringValue>(std::move(v)); }
    // The pointer holds only while this object lives and value is unchanged.
    const char* c_str() const { return value.c_str(); }
    std::string value;
};

} // namespace eng
