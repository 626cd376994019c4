/*
 * Cuts a text into fields and hands them out as ints, floats or strings. The public functions are
 * thin: the type of the delimiter argument picks one of the two forEachField overloads, which walk
 * the text once and pass fields to a visitor. The number functions go through splitInto, which
 * fills a caller's array up to its size, or appendTo, which grows a vector. Nothing is kept
 * between calls.
 */
#include "Utils/StringSplit.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace {

// Calls visit(field) for each field, in order, until it returns false. Returns false
// (with the assertion lines) for a null text or delimiter set.
template <class Visit>
bool forEachField(const char* text, const char* delimiters, Visit visit) {
    if (!text || !delimiters) {
        ENG_ASSERT(false, "stringSplit of a null text");
        return false;
    }
    const char* start = text;
    for (const char* p = text;; ++p) {
        bool end = *p == '\0';
        if (end || std::strchr(delimiters, *p)) {
            // The p > start test is what drops empty fields: "1,,3" cut at "," visits "1" and "3".
            // With an empty delimiter set nothing matches before the end, so the whole text is one
            // field.
            if (p > start && !visit(std::string(start, p))) return true;
            if (end) return true;
            start = p + 1;
        }
    }
}

// Visits empty fields too, including the one that ends at the NUL: "1,,3" gives "1", "" and "3",
// and an empty text gives one empty field. False means a null text; a visitor that stops early
// still yields true.
template <class Visit>
bool forEachField(const char* text, char delimiter, Visit visit) {
    if (!text) {
        ENG_ASSERT(false, "stringSplit of a null text");
        return false;
    }
    const char* start = text;
    for (const char* p = text;; ++p) {
        bool end = *p == '\0';
        if (end || *p == delimiter) {
            if (!visit(std::string(start, p))) return true;
            if (end) return true;
            start = p + 1;
        }
    }
}

// atoi and strtod stop at the first character that does not fit, so "12px" reads as 12 and a field
// without a number as 0.
int readInt(const std::string& field) { return std::atoi(field.c_str()); }
float readFloat(const std::string& field) { return static_cast<float>(std::strtod(field.c_str(), nullptr)); }

template <class T, class Delimiters, class Read>
unsigned splitInto(const char* text, Delimiters delimiters, T* values, unsigned n, Read read) {
    // Has to come before the walk: the visitor stores a value first and compares with n
    // afterwards, so an n of 0 would still be written to.
    if (n == 0) return 0;
    if (!values) {
        ENG_ASSERT(false, "stringSplit without room for the values");
        return 0;
    }
    unsigned stored = 0;
    forEachField(text, delimiters, [&](const std::string& field) {
        values[stored++] = read(field);
        // Ends the walk once the array is full: for "5,6,7" and n = 2 it stores 5 and 6, and the
        // rest of the text is not read.
        return stored < n;
    });
    return stored;
}

// Keeps what values already holds and adds behind it, so *count is the number added by this call
// and not the size of the vector.
template <class T, class Delimiters, class Read>
void appendTo(const char* text, Delimiters delimiters, std::vector<T>& values, unsigned* count, Read read) {
    if (count) *count = 0;
    unsigned appended = 0;
    forEachField(text, delimiters, [&](const std::string& field) {
        values.push_back(read(field));
        ++appended;
        return true;
    });
    if (count) *count = appended;
}

} // namespace

unsigned stringSplitIntV(const char* text, const char* delimiters, int* values, unsigned n) {
    return splitInto(text, delimiters, values, n, readInt);
}

unsigned stringSplitFloatV(const char* text, const char* delimiters, float* values, unsigned n) {
    return splitInto(text, delimiters, values, n, readFloat);
}

unsigned stringSplitIntV(const char* text, char delimiter, int* values, unsigned n) {
    return splitInto(text, delimiter, values, n, readInt);
}

unsigned stringSplitFloatV(const char* text, char delimiter, float* values, unsigned n) {
    return splitInto(text, delimiter, values, n, readFloat);
}

void stringSplitIntV(const char* text, const char* delimiters, std::vector<int>& values, unsigned* count) {
    appendTo(text, delimiters, values, count, readInt);
}

void stringSplitFloatV(const char* text, const char* delimiters, std::vector<float>& values, unsigned* count) {
    appendTo(text, delimiters, values, count, readFloat);
}

void stringSplitIntV(const char* text, char delimiter, std::vector<int>& values, unsigned* count) {
    appendTo(text, delimiter, values, count, readInt);
}

void stringSplitFloatV(const char* text, char delimiter, std::vector<float>& values, unsigned* count) {
    appendTo(text, delimiter, values, count, readFloat);
}

void stringSplit(const char* text, const char* delimiters, std::vector<std::string>& fields) {
    forEachField(text, delimiters, [&](const std::string& field) {
        fields.push_back(field);
        return true;
    });
}

void stringSplit(const char* text, char delimiter, std::vector<std::string>& fields) {
    forEachField(text, delimiter, [&](const std::string& field) {
        fields.push_back(field);
        return true;
    });
}
