/*
 * Keeps texts by number in the settings store: save encodes one and sets it, load decodes it and
 * reads it as a decimal, and commit flushes the store.
 */
#include "Model/Archive.h"

#include <cstdlib>
#include <vector>

#include "Utils/NuvoCodec.h"
#include "engine/storage/SettingsStore.h"

// Part of each stored key (7 becomes "QRVT7"), so changing it would lose sight of saved values.
Archive::Archive() : prefix_("QRVT") {}

std::string Archive::key(int n) const { return prefix_ + std::to_string(n); }

void Archive::save(int n, const std::string& text) {
    std::string encoded =
        nuvoSaveData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    eng::SettingsStore::instance().setString(key(n), encoded);
}

int Archive::load(int n) const {
    std::string stored = eng::SettingsStore::instance().getString(key(n));
    std::vector<unsigned char> bytes = nuvoLoadData(stored.c_str());
    std::string text(bytes.begin(), bytes.end());
    return std::atoi(text.c_str());
}

bool Archive::commit() { return eng::SettingsStore::instance().flush(); }
