#pragma once
// The phone's digest service: it has no digests, so both give "".

#include "Utils/CryptManager.h"

class CryptManagerAndroid : public CryptManager {
public:
    std::string stringMd5Digest(const char* text, size_t length) override;
    std::string fileMd5Digest(const char* path, size_t length) override;
};
