#pragma once
// Reads a whole packaged data file and unscrambles it in place: the one way the loaders
// get at their files. It logs nothing of its own (the file layer logs a missing file),
// so each loader keeps its own failure lines.

#include <vector>

enum class PackageRead {
    Ok,
    Unreadable,       // missing or unreadable
    Empty,            // read, but holds no bytes (nothing to unscramble)
    NotUnscrambled,   // there is no data-file key; the bytes would only parse as garbage
};

// `data` holds the unscrambled bytes when the result is Ok.
PackageRead readPackageData(const char* path, std::vector<char>& data);
