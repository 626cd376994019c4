#pragma once
// Reads a whole packaged data file and unscrambles it, for the catalogue loaders.

#include <string>

// False, with a log line naming the file, when it cannot be read or unscrambled.
bool readUnscrambledFile(const char* path, std::string& text);
