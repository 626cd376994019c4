#pragma once
// One achievement: a goal of some kind with a target, the progress the progress registry
// advances from game events, and the rewards claimed on the achievements screen. Its
// state (exchanged flag and progress) is saved per achievement and galaxy page.

#include <array>
#include <string>

class AchievementType {
public:
    // The eight fragment ids, in the order of the fragment amounts.
    static constexpr std::array<int, 8> kFragmentIds{100, 101, 200, 201, 300, 301, 400, 401};
    // Starting progress of kinds 0 and 1: the starting gem and diamond balances.
    static constexpr int kStartGems = 200;
    static constexpr int kStartDiamonds = 30;

    AchievementType() = default;

    // Binds the galaxy page and loads or writes the saved state: with haveDone > 0 (a claim)
    // the achievement becomes exchanged with progress = target and is written; otherwise a
    // saved record is read back, or a new one is started and written.
    void setExchange(int galaxyIndex, int haveDone);
    // Adds n; on reaching the target the progress is capped, written at once and counted
    // as unseen on its page, else the record is only marked dirty.
    void setCurrentProgress(int n);
    void clearCurrentProgress() { progress_ = 0; }
    // Exchanged already, or the progress has reached the target.
    bool getIsMeetExchangeConditions() const { return exchanged_ != 0 || progress_ >= target_; }
    // Writes the state and clears the dirty flag.
    bool saveCurrentProgressToDB();

    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    int getGalaxyIndex() const { return galaxyIndex_; }
    bool isBound() const { return bound_; }
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }
    const std::string& getText() const { return text_; }
    void setText(const std::string& text) { text_ = text; }
    int getExchanged() const { return exchanged_; }
    const std::string& getValueName1() const { return valueName1_; }
    void setValueName1(const std::string& name) { valueName1_ = name; }
    const std::string& getValueName2() const { return valueName2_; }
    void setValueName2(const std::string& name) { valueName2_ = name; }
    int getValue1() const { return value1_; }
    void setValue1(int value) { value1_ = value; }
    int getValue2() const { return value2_; }
    void setValue2(int value) { value2_ = value; }
    int getCurrentProgress() const { return progress_; }
    int getConditionForm() const { return conditionForm_; }
    void setConditionForm(int form) { conditionForm_ = form; }
    int getKind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    const std::string& getConditionName() const { return conditionName_; }
    void setConditionName(const std::string& name) { conditionName_ = name; }
    // The galaxy name that stage and endless goals are matched against.
    const std::string& getSecondConditionName() const { return secondConditionName_; }
    void setSecondConditionName(const std::string& name) { secondConditionName_ = name; }
    const std::string& getThirdConditionName() const { return thirdConditionName_; }
    void setThirdConditionName(const std::string& name) { thirdConditionName_ = name; }
    int getTarget() const { return target_; }
    void setTarget(int target) { target_ = target; }
    // The last fragment reward read, 0 when none.
    int getFragmentRewardId() const { return fragmentRewardId_; }
    int getEnergyReward() const { return energyReward_; }
    void setEnergyReward(int n) { energyReward_ = n; }
    int getGemReward() const { return gemReward_; }
    void setGemReward(int n) { gemReward_ = n; }
    int getDiamondReward() const { return diamondReward_; }
    void setDiamondReward(int n) { diamondReward_ = n; }
    // Amount of a fragment id; 0 for ids that are not fragments.
    int getFragmentAmount(int fragmentId) const;
    // False for ids that are not fragments; otherwise also makes it the reward id.
    bool setFragmentAmount(int fragmentId, int amount);
    bool isDirty() const { return dirty_; }

private:
    int id_ = 0;
    int galaxyIndex_ = 0;
    std::string key_;
    std::string text_;
    int exchanged_ = 0;
    std::string valueName1_;
    std::string valueName2_;
    int value1_ = 0;
    int value2_ = 0;
    int progress_ = 0;
    int conditionForm_ = 0;
    int kind_ = -1;
    std::string conditionName_;
    std::string secondConditionName_;
    std::string thirdConditionName_;
    int target_ = 0;
    int fragmentRewardId_ = 0;
    int energyReward_ = 0;
    int gemReward_ = 0;
    int diamondReward_ = 0;
    std::array<int, 8> fragmentAmounts_{};
    bool dirty_ = false;
    bool bound_ = false;   // setExchange has tied it to its page
};

// Nothing creates or uses it.
struct Mission {
    int a = 0;
    int b = 1;
    int c = 0;
};
