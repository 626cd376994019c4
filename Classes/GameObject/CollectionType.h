#pragma once
// One collection set: up to five article ids and the reward its completion is exchanged
// for (code 1 energy, 2 gems, 3 diamonds, or a fragment id).

#include <string>
#include <vector>

class CollectionType {
public:
    static constexpr int kMaxArticles = 5;
    static constexpr int kRewardEnergy = 1;
    static constexpr int kRewardGems = 2;
    static constexpr int kRewardDiamonds = 3;

    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    bool getHaveDone() const { return haveDone_; }
    void setHaveDone(bool done) { haveDone_ = done; }
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const std::vector<int>& getArticles() const { return articles_; }
    bool hasArticle(int articleId) const;
    // Appends the ids in order, up to five in all; null logs a failed precondition.
    void setCollectionVector(const std::vector<int>* ids);
    int getRewardAmount() const { return rewardAmount_; }
    int getRewardCode() const { return rewardCode_; }
    void setReward(int code, int amount) {
        rewardCode_ = code;
        rewardAmount_ = amount;
    }
    // All five articles are held (each saved count at least 1).
    bool isComplete() const;

private:
    int id_ = 0;
    std::string name_;
    bool haveDone_ = false;
    int index_ = 0;
    std::vector<int> articles_;
    int rewardAmount_ = 0;
    int rewardCode_ = 0;
};
