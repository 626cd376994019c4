#pragma once
// Scrambling of packaged data files and saved values: each byte is exclusive-ored with
// the data loader's key, repeated. The same call unscrambles what it scrambled.

// In place. False, with a log line, when there is no key; the buffer is then left as it is.
bool xorEn(char* buffer, unsigned length);

// Into *output, which must hold length + 1 bytes; a NUL follows the bytes. The input is
// not touched. Without a key nothing is unscrambled: *output is left an empty text.
bool xorEn(const char* input, unsigned length, char** output);
