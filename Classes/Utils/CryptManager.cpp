/*
 * Creates the digest service on first use and shares it; pointers obtained before purge() dangle
 * afterwards.
 */
#include "Utils/CryptManager.h"

#include "Utils/CryptManagerAndroid.h"

namespace {
CryptManager* gInstance = nullptr;
}

CryptManager* CryptManager::instance() {
    if (!gInstance) gInstance = new CryptManagerAndroid();
    return gInstance;
}

void CryptManager::purge() {
    delete gInstance;
    gInstance = nullptr;
}
