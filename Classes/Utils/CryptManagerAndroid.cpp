/*
 * Answers each digest request with an empty string, ignoring its arguments.
 */
#include "Utils/CryptManagerAndroid.h"

std::string CryptManagerAndroid::stringMd5Digest(const char*, size_t) { return std::string(); }
std::string CryptManagerAndroid::fileMd5Digest(const char*, size_t) { return std::string(); }
