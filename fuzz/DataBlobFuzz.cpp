// Arbitrary bytes as a stored save value: as the scrambled blob itself, as the plain
// "key@value" text scrambled into one (so mutations reach the text's grammar), and as the
// plain two-number text. Whatever is accepted must round-trip through the encoder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzQuiet.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Utils/XorEn.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    gDataLoader = new DataLoader();
    gDataLoader->setScrambleKey("Fuzz&Blob=K3");
    return 0;
}

namespace {

void decodeAndRoundTrip(const std::string& blob) {
    int key = 0;
    std::string text;
    if (!Data::decodeString(blob, key, text)) return;
    std::string again;
    Data::encodeString(key, text, again);
    int againKey = 0;
    std::string againText;
    if (!Data::decodeString(again, againKey, againText) || againKey != key || againText != text) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);

    decodeAndRoundTrip(bytes);
    std::string scrambled = bytes;
    if (!xorEn(scrambled.data(), static_cast<unsigned>(scrambled.size()))) std::abort();
    decodeAndRoundTrip(scrambled);

    int number = 0, value = 0;
    Data::decodeInt(bytes, number, value);
    float f = 0;
    Data::decodeFloat(bytes, number, f);
    return 0;
}
