#pragma once
// The captain screen: the four captains on pages the player swipes or pages through with
// arrows; a captain's level bought by holding a button that spends a diamond a frame;
// its skills, each opening the skill window; putting an unlocked captain on duty; and
// buying a locked one with gems or with money through the host (see PendingPurchase).
// The status bar adds it under itself, after reloading every captain, and closes it with
// moveOutAnimation. Captains are looked up by id each time: the status bar's reloads
// delete the records.

#include "Model/PendingPurchase.h"
#include "engine/scene/Layer.h"

namespace eng {
class ControlButton;
class DigitLabel;
class FiniteAction;
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Scale9Sprite;
class Sprite;
struct HttpResponse;
} // namespace eng

class Captain;

class CaptainInfo : public eng::Layer, public PendingPurchase::Observer {
public:
    static constexpr int kPlaceholderTag = 111;
    static constexpr int kLoadedPageTag = 1;
    static constexpr int kMoneyConfirmTag = 555;   // on this screen
    static constexpr int kGemConfirmTag = 556;     // on the running scene
    static constexpr int kBoxZ = 999;
    static constexpr int kMaskZ = 9999;
    static constexpr int kSkillWindowZ = 999;
    static constexpr int kCaptains = 4;
    static constexpr int kBonusRows = 5;
    static constexpr float kSwipeDistance = 90;
    static constexpr float kCancelledSwipeDistance = 60;
    static constexpr float kTouchFloor = 235;   // touches starting lower are the buttons'

    static CaptainInfo* initLayer();
    static CaptainInfo* getInstance();

    virtual bool init();

    // Slides the screen away and removes it.
    virtual void moveOutAnimation();
    // The diamond counter.
    virtual void setDimonNumber(int n);
    virtual void enableAllButton(bool enabled);
    virtual void enableMyButton();
    virtual void touchLeftArrow();
    virtual void touchRightArrow();
    // Loads the captain's portrait into its page the first time; the page.
    virtual eng::Node* getCaptainFromCode(unsigned captainId);
    // A move to the point in the duration, after 0.3 s when delayed.
    virtual eng::FiniteAction* getArrowAnimation(float duration, eng::Vec2 to, bool delayed);
    virtual float getCaptainLayerPosX(int index);
    virtual void captainLayerAnimationEnd();
    virtual void censorArrowButtonStatus();
    virtual void touchSkillButton(eng::Node* button);
    virtual void touchReplaceCaptain();
    virtual void touchBuyCaptain();
    virtual void gemBuyCaptainCallBack();
    virtual void gemBuyCaptainCancel();
    virtual void createBuyCaptainButton();
    virtual void upgradeButtonTouchDown();
    virtual void upgradeButtonTouchEnd();
    virtual void upgradeButtonTouchCancle();
    virtual void setCaptainExpProgress();
    virtual void flushButtonStatus();
    virtual void flushCaptainInfo();
    // Saves the shown captain's level and experience.
    virtual void saveStatus();
    virtual void updateSkillLevel(eng::Object* notification);
    virtual void noDiamonTipCallBack(eng::Node* tip);
    // How the purchase this screen started ended; the pending purchase has credited it.
    virtual void buyCompleted();
    virtual void buyFailed();
    // The one-time "new skill" settings of captains 1 to 4, skills 2 and 3; 0 otherwise.
    virtual void setCaptainSkillTip(int captainId, int skill, int value);
    virtual int getCaptainSkillTip(int captainId, int skill);
    virtual void dealConfirmed();
    virtual void dealCanceled();
    virtual void confirmToBuy();
    void onPayCodeListRead(void* client, eng::HttpResponse* response);

    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void onBackKey() override;
    void onExit() override;
    void purchaseEnded(int productId, bool credited) override;

    // For the skill window and for tests.
    int shownCaptainId() const { return shown_; }
    bool isReady() const { return ready_; }
    bool isHolding() const { return holding_; }
    int experienceShown() const { return experience_; }
    int experienceNeeded() const { return needed_; }
    eng::Sprite* diamondIcon() const { return diamondIcon_; }
    eng::DigitLabel* diamondCounter() const { return diamondCounter_; }
    eng::ControlButton* upgradeButton() const { return upgradeButton_; }
    eng::Scale9Sprite* experienceFill() const { return fill_; }
    eng::Node* experienceBar() const { return bar_; }
    eng::Node* pages() const { return pages_; }
    eng::Node* page(int captainId) const;
    eng::Menu* arrowsMenu() const { return arrowsMenu_; }
    eng::MenuItemSprite* leftArrow() const { return leftArrow_; }
    eng::MenuItemSprite* rightArrow() const { return rightArrow_; }
    eng::Menu* skillsMenu() const { return skillsMenu_; }
    eng::MenuItemSprite* skillButton(int slot) const;
    eng::Label* skillStatus(int slot) const;
    eng::Menu* buyMenu() const { return buyMenu_; }
    eng::MenuItemSprite* replaceButton() const { return replaceButton_; }
    eng::MenuItemSprite* gemBuyButton() const { return gemBuyButton_; }
    eng::MenuItemSprite* moneyBuyButton() const { return moneyBuyButton_; }
    eng::Node* plate() const { return plate_; }
    eng::Label* levelLabel() const { return levelLabel_; }
    eng::Label* nameLabel() const { return nameLabel_; }
    eng::Label* bonusLabel(int row) const;
    eng::Label* moneyPriceLabel() const { return moneyPrice_; }
    eng::DigitLabel* gemPriceLabel() const { return gemPrice_; }

private:
    Captain* shownCaptain() const;
    void buildInfoBox();
    void buildTopBar();
    void buildArrows();
    void createBuyCaptainButtonLater(float);
    void buy(float);
    void enableBackKeyLater(float);
    void slidePages(float by);
    // Ends a hold: the update stops and the experience it bought is saved.
    void finishHold();
    void levelUp(Captain* captain);
    void showNoDiamonTip();
    void flyDiamond();
    void setUpgradeEnabled(bool enabled, const char* labelKey);
    void setSkillTexts(Captain* captain, int level, bool unlocked);

    int shown_ = 1;
    bool ready_ = true;
    int productId_ = 0;
    int experience_ = 0;
    int needed_ = 0;
    int holdCounter_ = 10;
    bool holding_ = false;
    bool noDiamonShown_ = false;   // once per hold
    bool maskAwaitingPurchase_ = false;
    bool startedPurchase_ = false;
    eng::Vec2 touchStart_;

    eng::Node* pages_ = nullptr;
    eng::Node* pageNodes_[kCaptains] = {};
    eng::Menu* arrowsMenu_ = nullptr;
    eng::MenuItemSprite* leftArrow_ = nullptr;
    eng::MenuItemSprite* rightArrow_ = nullptr;
    eng::Scale9Sprite* topBar_ = nullptr;
    eng::Sprite* diamondIcon_ = nullptr;
    eng::DigitLabel* diamondCounter_ = nullptr;
    eng::Scale9Sprite* infoBox_ = nullptr;
    eng::Label* nameLabel_ = nullptr;
    eng::Label* levelLabel_ = nullptr;
    eng::Label* bonusTexts_[kBonusRows] = {};
    eng::Label* bonusNumbers_[kBonusRows] = {};
    eng::Node* bar_ = nullptr;
    eng::Scale9Sprite* fill_ = nullptr;
    eng::ControlButton* upgradeButton_ = nullptr;
    eng::Menu* skillsMenu_ = nullptr;
    eng::MenuItemSprite* skillButtons_[3] = {};
    eng::Label* skillCaptions_[3] = {};
    eng::Label* skillStatus_[3] = {};
    eng::Node* plate_ = nullptr;
    eng::Menu* buyMenu_ = nullptr;
    eng::MenuItemSprite* replaceButton_ = nullptr;
    eng::MenuItemSprite* gemBuyButton_ = nullptr;
    eng::MenuItemSprite* moneyBuyButton_ = nullptr;
    eng::DigitLabel* gemPrice_ = nullptr;
    eng::Label* moneyPrice_ = nullptr;
    float arrowsY_ = 0;
};
