#pragma once
// Saved collected counts of a chosen set of collection articles, copied for the
// collection screen.

#include <map>
#include <vector>

class ArticlesNum {
public:
    // 0 for an id that was not loaded or set.
    int getArticleNum(int articleId) const;
    void setArticleNum(int articleId, int n) { counts_[articleId] = n; }
    // Sets each id to its saved count (0 when unreadable).
    void load(const std::vector<int>& articleIds);
    void clear() { counts_.clear(); }
    // Every listed article is held at least once; true for an empty list.
    bool checkCollected(const std::vector<int>& articleIds) const;

private:
    std::map<int, int> counts_;
};
