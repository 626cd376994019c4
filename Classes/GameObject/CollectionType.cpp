/*
 * Fills a set with at most five article ids and tells whether it is finished by looking up the
 * saved count of each id in gData.
 */
#include "GameObject/CollectionType.h"

#include <algorithm>

#include "Model/Data.h"
#include "engine/base/Log.h"

bool CollectionType::hasArticle(int articleId) const {
    return std::find(articles_.begin(), articles_.end(), articleId) != articles_.end();
}

void CollectionType::setCollectionVector(const std::vector<int>* ids) {
    ENG_ASSERT(ids, "Null Collection Vector!");
    if (!ids) return;
    for (int id : *ids) {
        if (articles_.size() >= static_cast<size_t>(kMaxArticles)) break;
        articles_.push_back(id);
    }
}

bool CollectionType::isComplete() const {
    // A set with fewer than five ids is not complete, even when each of them is held.
    if (articles_.size() != static_cast<size_t>(kMaxArticles)) return false;
    for (int article : articles_) {
        int count = 0;
        if (!gData.getCollectionNumber(article, count) || count < 1) return false;
    }
    return true;
}
