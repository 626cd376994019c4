#pragma once
// One page of collection sets, in file order; its name is a language key and the name
// of the stage galaxy whose enemies drop its articles.

#include <memory>
#include <string>
#include <vector>

#include "GameObject/CollectionType.h"

class CollectionGalaxy {
public:
    CollectionGalaxy() = default;
    CollectionGalaxy(const CollectionGalaxy&) = delete;
    CollectionGalaxy& operator=(const CollectionGalaxy&) = delete;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }

    // 1-based; out of range logs "Index out of range!" and gives null.
    CollectionType* getCollectionType(int i) const;
    int getCollectionTypeCount() const { return static_cast<int>(types_.size()); }
    CollectionType* findCollectionType(const char* name) const;
    // The first set, in file order, that lists the article.
    CollectionType* findArticleCollection(int articleId) const;
    // Takes the set; a name already present (logged) or null frees it and gives false.
    bool addCollectionType(CollectionType* type);
    void removeAllCollectionType() { types_.clear(); }

private:
    std::vector<std::unique_ptr<CollectionType>> types_;
    std::string name_;
    bool locked_ = true;
    int index_ = 0;
};
