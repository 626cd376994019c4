/*
 * Exclusive-ors a buffer with the data loader's key, either in place or into a second buffer. Both
 * forms ask usableKey for the key first and return false without one.
 */
#include "Utils/XorEn.h"

#include <cstring>

#include "Model/DataLoader.h"
#include "engine/base/Log.h"

namespace {

// The key, or null (logged) when there is none to scramble with.
const char* usableKey(unsigned* keyLength) {
    const char* key = gDataLoader ? gDataLoader->getScrambleKey() : "";
    *keyLength = static_cast<unsigned>(std::strlen(key));
    // Returning null here also keeps a zero length away from the i % keyLength in both loops,
    // which would divide by zero.
    if (*keyLength == 0) {
        eng::log("xorEn: no scramble key; data left as it is");
        return nullptr;
    }
    return key;
}

} // namespace

bool xorEn(char* buffer, unsigned length) {
    if (!buffer && length > 0) {
        ENG_ASSERT(false, "xorEn without a buffer");
        return false;
    }
    unsigned keyLength = 0;
    const char* key = usableKey(&keyLength);
    if (!key) return false;
    // The key repeats over the data: with a key of 3 bytes, byte 4 meets key[1]. The length rules,
    // so NUL bytes in the data are handled like others.
    for (unsigned i = 0; i < length; ++i) buffer[i] = static_cast<char>(buffer[i] ^ key[i % keyLength]);
    return true;
}

bool xorEn(const char* input, unsigned length, char** output) {
    if (!output || !*output || (!input && length > 0)) {
        ENG_ASSERT(false, "xorEn without input or output buffer");
        return false;
    }
    char* out = *output;
    unsigned keyLength = 0;
    const char* key = usableKey(&keyLength);
    if (!key) {
        out[0] = '\0';
        return false;
    }
    for (unsigned i = 0; i < length; ++i) out[i] = static_cast<char>(input[i] ^ key[i % keyLength]);
    out[length] = '\0';
    return true;
}
