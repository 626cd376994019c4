/*
 * Owns a list of collection sets and finds them by position, name or article. Searches run in
 * insertion order, and the pointers they return still belong to the list, so they become invalid
 * once removeAllCollectionType runs.
 */
#include "GameObject/CollectionGalaxy.h"

#include "engine/base/Log.h"

CollectionType* CollectionGalaxy::getCollectionType(int i) const {
    if (i < 1 || i > getCollectionTypeCount()) {
        eng::log("Index out of range!");
        return nullptr;
    }
    return types_[static_cast<size_t>(i - 1)].get();
}

CollectionType* CollectionGalaxy::findCollectionType(const char* name) const {
    if (!name) return nullptr;
    for (const auto& type : types_)
        if (type->getName() == name) return type.get();
    return nullptr;
}

CollectionType* CollectionGalaxy::findArticleCollection(int articleId) const {
    for (const auto& type : types_)
        if (type->hasArticle(articleId)) return type.get();
    return nullptr;
}

bool CollectionGalaxy::addCollectionType(CollectionType* type) {
    // Owned from the start, so a refused set is deleted on return and the caller's pointer is then
    // dead.
    std::unique_ptr<CollectionType> owned(type);
    ENG_ASSERT(type, "Null CollectionType!");
    if (!type) return false;
    eng::log("Add Collection: %d %s", type->getId(), type->getName().c_str());
    // Names must stay unique, because findCollectionType stops at the first match.
    if (findCollectionType(type->getName().c_str())) {
        eng::log("Collection Exists!");
        return false;
    }
    types_.push_back(std::move(owned));
    return true;
}
