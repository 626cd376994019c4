#include "Model/SqlFormat.h"

#include <cstdarg>
#include <cstdio>

// Formats twice: once to measure, once to write. The second pass needs its own va_list because the
// first uses up ap.
std::string sqlFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        // One extra byte holds the terminator, then is cut off.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, copy);
        out.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    return out;
}
