/*
 * Turns bytes into text and back, three bytes to four symbols of 6 bits each, in the manner of
 * Base64 but with the symbol order given by the caller's alphabet. Both directions must use the
 * same alphabet, or the bytes come back different. Loading reports no error: it stops at the first
 * character it cannot use and returns what it has so far.
 */
#include "Utils/NuvoCodec.h"

namespace {

const char kAlphabet[] = "pkceEK+8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT/sOBV73wtXJzQr";
// sizeof counts the closing zero too, hence 65.
static_assert(sizeof kAlphabet == 65, "the alphabet has 64 symbols");

// ASCII only, whatever the locale.
bool isSymbolChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

} // namespace

const char* nuvoAlphabet() { return kAlphabet; }

// The alphabet is indexed with 0 to 63 unchecked, so it must hold 64 symbols. The bytes 1, 2, 3
// become the symbols at positions 0, 16, 8 and 3.
std::string nuvoSaveData(const unsigned char* bytes, unsigned length, const char* alphabet) {
    std::string text;
    if (!bytes || length == 0) return text;
    text.reserve((length + 2) / 3 * 4);
    unsigned i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += alphabet[b2 & 63];
    }
    unsigned left = length - i;
    // One byte left over gives two symbols and "==", two give three symbols and "="; the unused
    // low bits are 0.
    if (left > 0) {
        unsigned b0 = bytes[i], b1 = left == 2 ? bytes[i + 1] : 0;
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        if (left == 2) text += alphabet[(b1 & 15) << 2];
        while (text.size() % 4 != 0) text += '=';
    }
    return text;
}

std::vector<unsigned char> nuvoLoadData(const char* text, const char* alphabet) {
    std::vector<unsigned char> bytes;
    if (!text || !alphabet) return bytes;

    int value[256];
    // -1 marks characters outside the alphabet, since 0 is a valid position.
    for (int& v : value) v = -1;
    for (int p = 0; p < 64 && alphabet[p]; ++p) value[static_cast<unsigned char>(alphabet[p])] = p;

    unsigned group[4];
    unsigned count = 0;
    for (const char* c = text; *c && *c != '=' && isSymbolChar(*c); ++c) {
        int v = value[static_cast<unsigned char>(*c)];
        if (v < 0) break;   // a symbol the alphabet lacks: the text ends early
        group[count++] = static_cast<unsigned>(v);
        if (count == 4) {
            bytes.push_back(static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4)));
            bytes.push_back(static_cast<unsigned char>(((group[1] & 15) << 4) | (group[2] >> 2)));
            bytes.push_back(static_cast<unsigned char>(((group[2] & 3) << 6) | group[3]));
            count = 0;
        }
    }
    // An unfinished group of two symbols holds one whole byte and one of three holds two; a single
    // symbol has only 6 bits and is dropped.
    if (count >= 2) bytes.push_back(static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4)));
    if (count == 3) bytes.push_back(static_cast<unsigned char>(((group[1] & 15) << 4) | (group[2] >> 2)));
    return bytes;
}
