/*
 * Copies saved counts from gData into a map, so that later lookups are answered from the copy.
 */
#include "Model/ArticlesNum.h"

#include "Model/Data.h"

int ArticlesNum::getArticleNum(int articleId) const {
    auto it = counts_.find(articleId);
    return it == counts_.end() ? 0 : it->second;
}

void ArticlesNum::load(const std::vector<int>& articleIds) {
    for (int id : articleIds) {
        // Starts at 0 so that a read that leaves it untouched stores 0.
        int n = 0;
        gData.getCollectionNumber(id, n);
        setArticleNum(id, n);
    }
}

bool ArticlesNum::checkCollected(const std::vector<int>& articleIds) const {
    for (int id : articleIds)
        if (getArticleNum(id) < 1) return false;
    return true;
}
