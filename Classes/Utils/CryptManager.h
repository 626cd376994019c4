#pragma once
// Digest service with one variant per platform. The variant is made by instance() the
// first time and deleted by purge(). Main thread only.

#include <cstddef>
#include <string>

class CryptManager {
public:
    virtual ~CryptManager() = default;

    // Hex digests; "" when the platform has none.
    virtual std::string stringMd5Digest(const char* text, size_t length) = 0;
    virtual std::string fileMd5Digest(const char* path, size_t length) = 0;

    static CryptManager* instance();
    static void purge();
};
