#pragma once
// The station's achievements page: one achievement galaxy per page, a row per
// achievement with its title, progress bar, description and claim button. A claim pays
// the rewards and shows them in the reward dialog. The progress registry refreshes the
// open page through the live instance as progress changes.

#include <map>
#include <string>
#include <vector>

#include "UI/PagedRewardList.h"

class AchievementType;

class Achievement : public PagedRewardList {
public:
    // Tags of the nodes of row k (k from 1 over the rows shown). The claim button is
    // tagged k itself.
    static constexpr int kRowTag = 190;
    static constexpr int kTitleTag = 290;
    static constexpr int kBarFrameTag = 390;
    static constexpr int kBarFillTag = 490;
    static constexpr int kProgressTag = 590;
    static constexpr int kClaimLabelTag = 790;
    static constexpr int kBadgeTag = 890;
    static constexpr int kBadgeLabelTag = 990;

    // The page, recorded as the live instance; null when it cannot be built.
    static Achievement* initLayer();
    // The live page, null when there is none.
    static Achievement* getInstance();

    Achievement();
    ~Achievement() override;

    virtual bool init();
    // Refreshes the progress of the rows when the list shows that page, and enables the
    // claim of each achievement that has become claimable.
    void reloadShowAchievement(int page);
    virtual int showAchievementList(eng::Node* layer, int page);
    void touchGetBonusEnd(eng::Control* button) override;
    void listAnimationEnd() override;
    void onExit() override;

    // The achievement id the shown list's row k stands for; 0 for none.
    int achievementIdOfRow(int row) const;

protected:
    int showList(eng::Node* layer, int page) override { return showAchievementList(layer, page); }
    std::string pageNameKey(int page) const override;

private:
    void reloadRows(eng::Node* layer, int page);
    void showProgress(eng::Node* row, int k, const AchievementType& record);
    void addBadge(eng::Node* row, int k);

    // The achievement ids of each list's rows, in row order.
    std::map<const eng::Node*, std::vector<int>> rowIds_;
};
