#pragma once
// The hangar, station panel 1: a row of the player's first five fighters, the stats of
// the selected one at its saved level with the bonuses of the captain on duty, fifteen
// level pips, and one button that raises the level (PlainUpgradeTip) or, at the top
// level of a fighter that can reform, reforms it (PlainReformTip). A double tap on a
// fighter opens the same window. When the player owns fragments, a second button slides
// the fragment list over the page. One page at a time; main thread only.

#include <vector>

#include "UI/CropLayer.h"
#include "engine/base/Array.h"

namespace eng {
class DigitLabel;
class Label;
class Layer;
class Menu;
class MenuItemSprite;
class Object;
class Sprite;
} // namespace eng

class TatterCollectionList;

class PlainInfoLayer : public CropLayer {
public:
    // Fighters at this level or above cannot be raised, whatever their file declares.
    static constexpr int kTopLevel = 15;
    static constexpr int kMaxShownFighters = 5;
    static constexpr int kIconTag = 200;           // the fighter icon on its button
    static constexpr int kUpgradeArrowTag = 220;   // the can-upgrade arrow on a button
    static constexpr int kDoubleTapActionTag = 911;
    static constexpr int kNoTappedFighter = 999;
    static constexpr int kGlowTag = 91999;         // under the selected fighter
    static constexpr float kSlideHeight = 684;     // the content and the fragment list slide this far
    static constexpr int kWindowZ = 99999;         // the level-up and reform windows
    static constexpr int kTatterListZ = 999;

    // The notifications the windows post, each with an engine integer: the new level.
    static constexpr const char* kUpgradedNotification = "upgrade_plain_level";
    static constexpr const char* kReformedNotification = "reform_plain_level";

    // The new autoreleased page, or null when it cannot be built; the open page from
    // then until it leaves the stage.
    static PlainInfoLayer* initLayer();
    static PlainInfoLayer* getInstance();
    ~PlainInfoLayer() override;

    bool init() override;
    void onExit() override;

    // Refreshes the captain bonuses of the fighter on show (the progress registry calls
    // it when a captain or a skill changes).
    virtual void captainStats();
    // Slides the fragment list in, or out again.
    virtual void showTatterCollection();
    // The can-upgrade arrows, against the gems now owned (the shop calls it after a purchase).
    virtual void censorUpgradeTipArrow();
    // Open the level-up or the reform window for the fighter on show.
    virtual void touchUpgradePlain();
    virtual void touchReformPlain();
    virtual void hideTatterCollection();
    virtual void tatterLayerAnimationEnd();
    // Lights pip k exactly when level >= k.
    virtual void setLevelProgress(int level);
    // Observer of both notifications.
    virtual void updateLevelProgress(eng::Object* level);
    // The button reforms (true) or raises the level (false); it is enabled.
    virtual void setUpButtonStatus(bool reform, int position);
    virtual void touchPlain(eng::Node* button);
    virtual void displayPlainAnimation(eng::Node* button);
    virtual void touchLockedPlain(eng::Node* button);
    // Shows the fighter at that list position (1 to 5); with refreshIcon its button's
    // icon is made again at the saved level.
    virtual void showPlain(int position, bool refreshIcon);
    virtual void doubleClickCall();

    // The disabled "max" button.
    void setMaxLevel();

    // Buttons on and off (the windows, the station guide). Each does nothing while its
    // widget is absent.
    void enableAllButton(bool on);
    void setUpButtonEnable(bool on);
    void setPlainMenuEnable(bool on);
    void setCollectionButtonEnable(bool on);

    int selectedFighter() const { return selected_; }
    int classCode() const { return classCode_; }
    eng::Node* contentLayer() const { return content_; }
    eng::Node* fighterRow() const { return rowLayer_; }
    eng::Menu* fighterMenu() const { return fighterMenu_; }
    eng::MenuItemSprite* upgradeButton() const { return upgradeButton_; }
    eng::Label* upgradeCaption() const { return upgradeCaption_; }
    eng::Label* titleLabel() const { return titleLabel_; }
    eng::Label* descriptionLabel() const { return descriptionLabel_; }
    // Rows: life, the class row, defence, speed, build.
    eng::Label* statLabel(int row) const { return statLabels_[row]; }
    eng::DigitLabel* valueText(int row) const { return valueTexts_[row]; }
    eng::DigitLabel* bonusText(int row) const { return bonusTexts_[row]; }
    eng::Sprite* litPip(int k) const;   // 1 to 15
    // The fragment-collection button; null while the player owns no fragments.
    eng::MenuItemSprite* getCollectionButton() const { return collectionButton_; }
    eng::Label* collectionCaption() const { return collectionCaption_; }
    eng::Sprite* collectionArrow() const { return collectionArrow_; }
    TatterCollectionList* tatterList() const { return tatterList_; }
    eng::Sprite* lockedTip() const { return lockedTip_; }

private:
    void buildTitle();
    void buildUpgradeBar();
    void buildStats();
    void buildFighterRow();
    void buildCollectionButton();
    eng::MenuItemSprite* fighterButton(int position) const;
    void setButtonImages(const char* image, eng::Color3B pressedTint, uint8_t opacity);
    void openWindow(eng::Node* window);
    void forgetTatterList();
    // Menu-item forms of the operations above.
    void touchUpgradeFromButton(eng::Node*);
    void touchReformFromButton(eng::Node*);
    void showFromButton(eng::Node*);
    void hideFromButton(eng::Node*);

    int selected_ = 1;
    int classCode_ = -1;
    eng::RefArray<eng::Sprite> pips_;
    eng::Layer* content_ = nullptr;
    eng::Label* titleLabel_ = nullptr;
    eng::Label* descriptionLabel_ = nullptr;
    eng::Menu* fighterMenu_ = nullptr;
    eng::MenuItemSprite* upgradeButton_ = nullptr;
    eng::Label* upgradeCaption_ = nullptr;
    eng::Label* statLabels_[5] = {};
    eng::DigitLabel* valueTexts_[5] = {};
    eng::DigitLabel* bonusTexts_[5] = {};
    eng::MenuItemSprite* collectionButton_ = nullptr;
    eng::Label* collectionCaption_ = nullptr;
    eng::Sprite* collectionArrow_ = nullptr;
    eng::Node* rowLayer_ = nullptr;
    TatterCollectionList* tatterList_ = nullptr;   // on the content layer while open
    eng::Sprite* lockedTip_ = nullptr;
    int lastTappedTag_ = kNoTappedFighter;
    bool doubleTap_ = false;
};
