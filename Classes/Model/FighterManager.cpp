/*
 * Owns the loaded fighter, weapon and giant types and hands out plain pointers to them. Fighters
 * are keyed by name and marked as belonging to the player or to the current battle, which decides
 * how they leave: a removed player type moves to a retired list, while a battle type is destroyed.
 * Pointers to a player type thus outlive its removal, until removeAllFighterType clears both
 * containers or takeFighterType passes the type to a caller.
 */
#include "Model/FighterManager.h"

#include "GameObject/FighterType.h"
#include "GameObject/GiantType.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

FighterManager::FighterManager() = default;
FighterManager::~FighterManager() = default;

FighterType* FighterManager::findFighterType(int id) const {
    // The map is sorted by name, so a search by id has to walk through it.
    for (const auto& entry : fighters_)
        if (entry.second.type->id == id) return entry.second.type.get();
    return nullptr;
}

FighterType* FighterManager::findFighterType(const char* name) const {
    if (!name) return nullptr;
    auto it = fighters_.find(name);
    return it == fighters_.end() ? nullptr : it->second.type.get();
}

WeaponType* FighterManager::findWeaponType(const char* name) const {
    if (!name) return nullptr;
    auto it = weapons_.find(name);
    return it == weapons_.end() ? nullptr : it->second.get();
}

FighterType* FighterManager::addFighterType(std::unique_ptr<FighterType> type, Origin origin) {
    ENG_ASSERT(type, "addFighterType of a null type");
    if (!type) return nullptr;
    eng::log("Fighter Type Loaded: %d %d", type->type, type->id);
    auto it = fighters_.find(type->name);
    if (it != fighters_.end()) {
        eng::log("Fighter Already Loaded!");
        // A battle type that the player also owns is promoted, so the cleanup after battle leaves
        // it. The reverse never happens: loading a player type for a battle keeps it a player
        // type.
        if (origin == Origin::Player) it->second.origin = Origin::Player;
        // The first loaded object stays and the one passed in is destroyed on return, so callers
        // must continue with the returned pointer.
        return it->second.type.get();
    }
    std::string name = type->name;
    HeldFighter& held = fighters_[name];
    held.type = std::move(type);
    held.origin = origin;
    return held.type.get();
}

WeaponType* FighterManager::addWeaponType(std::unique_ptr<WeaponType> type) {
    ENG_ASSERT(type, "addWeaponType of a null type");
    if (!type) return nullptr;
    std::unique_ptr<WeaponType>& held = weapons_[type->name];
    // The lookup creates an empty slot for a new name. A filled slot is kept, so pointers to the
    // earlier weapon stay valid.
    if (!held) held = std::move(type);
    return held.get();
}

void FighterManager::addWeaponTypes(std::vector<std::unique_ptr<WeaponType>>& types) {
    for (std::unique_ptr<WeaponType>& type : types) addWeaponType(std::move(type));
    types.clear();
}

GiantType* FighterManager::addGiantType(std::unique_ptr<GiantType> type) {
    // Only one giant is held; the previous one is destroyed here.
    giant_ = std::move(type);
    return giant_.get();
}

void FighterManager::takeOut(std::map<std::string, HeldFighter>::iterator it) {
    // Must come before the erase, which would destroy the type along with its entry.
    if (it->second.origin == Origin::Player) retired_.push_back(std::move(it->second.type));
    fighters_.erase(it);
}

bool FighterManager::removeFighterType(const char* name) {
    if (!name) return false;
    auto it = fighters_.find(name);
    if (it == fighters_.end()) return false;
    takeOut(it);
    return true;
}

bool FighterManager::removeFighterType(int id) {
    for (auto it = fighters_.begin(); it != fighters_.end(); ++it) {
        if (it->second.type->id == id) {
            takeOut(it);
            return true;
        }
    }
    return false;
}

std::unique_ptr<FighterType> FighterManager::takeFighterType(const char* name) {
    if (!name) return nullptr;
    auto it = fighters_.find(name);
    if (it == fighters_.end()) return nullptr;
    std::unique_ptr<FighterType> type = std::move(it->second.type);
    // The entry must go too, since searches by id dereference the type of every entry left in the
    // map.
    fighters_.erase(it);
    return type;
}

bool FighterManager::removeBattleFighterType(const char* name) {
    if (!name) return false;
    auto it = fighters_.find(name);
    if (it == fighters_.end() || it->second.origin != Origin::Battle) return false;
    fighters_.erase(it);
    return true;
}

void FighterManager::removeBattleFighterTypes() {
    // Erasing invalidates the iterator, so the loop continues from the one erase returns.
    for (auto it = fighters_.begin(); it != fighters_.end();) {
        if (it->second.origin == Origin::Battle)
            it = fighters_.erase(it);
        else
            ++it;
    }
}

void FighterManager::removeAllFighterType() {
    fighters_.clear();
    retired_.clear();
}

void FighterManager::removeAllWeaponType() { weapons_.clear(); }

bool FighterManager::isBattleFighterType(const char* name) const {
    if (!name) return false;
    auto it = fighters_.find(name);
    return it != fighters_.end() && it->second.origin == Origin::Battle;
}
