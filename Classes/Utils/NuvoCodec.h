#pragma once
// Text form of arbitrary bytes: the Base64 block layout (three bytes to four symbols,
// '=' padding) over the program's own ordering of the 64 symbols A-Z a-z 0-9 + /.

#include <string>
#include <vector>

// The program's alphabet: the symbol at position p stands for the 6-bit value p.
const char* nuvoAlphabet();

// An empty input gives an empty text. `alphabet` must hold 64 distinct symbols.
std::string nuvoSaveData(const unsigned char* bytes, unsigned length, const char* alphabet = nuvoAlphabet());

// Decoding stops at the first '=' or at the first character that is not a letter,
// digit, '+' or '/'; a single symbol left over at the end gives nothing.
std::vector<unsigned char> nuvoLoadData(const char* text, const char* alphabet = nuvoAlphabet());
