#pragma once
// The station's top layer: a tall stand hanging from the top of the screen that holds
// the open content panel, with the captain's head, the energy bar and its clock, the gem
// bar, a get-more button and a back button. It opens the captain screen (the head) and
// the shop (the bars) by sliding the stand down, runs the station's guide steps, shows
// the banners of a complete collection set and of achievements to claim, and answers the
// back key with a prompt to return to the title. One live instance while on stage.
//
// The energy clock (StatusbarEnergyClock.cpp) refills one energy per period up to 10
// while the status bar exists, on the server time that NetConnection announces; the
// guide steps are in StatusbarGuide.cpp.

#include <string>
#include <vector>

#include "UI/StatusbarLink.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {
class DigitLabel;
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class Scale9Sprite;
class Sprite;
} // namespace eng

class Statusbar : public eng::Layer, public StatusbarLink {
public:
    static constexpr float kStandWidth = 628;
    static constexpr float kStandHeight = 274;
    static constexpr float kStandDownY = 249;
    static constexpr float kStandAboveTop = 118;   // the stand's top sits this far above the window
    static constexpr int kPanelZ = 9950;            // panels: above the content box, below the frame
    static constexpr int kGuideLayerTag = 200;
    static constexpr int kBackTextTag = 123;
    static constexpr int kBannerTextTag = 1203;
    static constexpr int kMaxFullEnergy = 10;
    // Periods outside this range are refused, wherever they come from.
    static constexpr int kMinPeriod = 60;
    static constexpr int kMaxPeriod = 86400;

    static Statusbar* initLayer();   // autoreleased; it becomes the live instance
    static Statusbar* getInstance();

    virtual bool init();
    ~Statusbar() override;

    // --- Buttons and doors ---
    virtual void touchBack();
    virtual void touchCaptainHead();
    virtual void touchEnergybar();
    virtual void touchGembar();
    virtual void showBuyEnergyUI() { touchEnergybar(); }
    void showBuyGemUI() override { touchGembar(); }
    void showBuyCancel() override {}
    virtual void enabledAllMenu(bool enabled);
    virtual void moveToDown();
    virtual void moveToUp();
    virtual void onMoveUpFinished();
    virtual void onMoveDownFinished();
    void backToMainMenuOK();
    void backToMainMenuCancel();
    void onBackKey() override;

    // --- Numbers and pictures ---
    virtual void setGemNumber(int gems);
    virtual void playGemBarAnimation(bool gained);
    virtual void changeLanguage();
    virtual void replaceCaptainHead(int captainId);
    virtual bool canUpgradeOfCaptainLevel(int captainId);
    virtual eng::Sprite* getEnergyIcon() const { return energyIcon_; }

    // --- Panels ---
    // Event 27, then a mini loading bar for the panel unless it is open or one is running.
    virtual void loadingUI(int panel);
    virtual void showUI(eng::Node* node);

    // --- Energy clock ---
    virtual void setEnergyProgress(int energy);
    virtual void setCountdownLabel();
    virtual void setNetWorkEnable(bool ok);
    virtual void updateNetWorkEnable(float dt = 0);
    virtual void updateCountDownTime(float dt = 0);
    virtual void getServerTime(eng::Object* reply);
    int getCurrentCountDownTime();
    void setCurrentCountDownTime(int period);
    virtual long getARecetnInterentTime();
    virtual void setARecetnInterentTime(long seconds);
    virtual void updateARecetnInterentTime();
    void saveTimer() { updateARecetnInterentTime(); }
    void setGoneTime(bool clear);
    int getGoneTime();

    // --- Station guide (steps 12 to 16) ---
    void initTutorial();
    void initTutorialLayer();
    void showTutorialPanel(float dt = 0);
    void updateTutorialPanel(eng::Object* step);
    void setTouchEnableOnShowTutorial(bool enabled);
    void showTatterTutorial();
    // After a panel load while the guide has not run: step 12 in 0.5 s, unless a step runs.
    void beginStationGuide();
    int guideStep() const { return guideStep_; }
    eng::Layer* guidePanel() const { return guidePanel_; }

    // How the guide panel is made for a captain and shows one step (the text, the step,
    // the target or null, the target's point): the tutorial panel unless a test says
    // otherwise. A maker that gives null means no guide can be shown.
    struct GuidePanelHooks {
        eng::Layer* (*create)(int captainId) = nullptr;
        void (*show)(eng::Layer* panel, const std::string& text, int step, eng::Node* target,
                     eng::Vec2 point) = nullptr;
    };
    static void setGuidePanelHooks(const GuidePanelHooks& hooks);   // tests; empty restores the default

    // --- Banners ---
    void showNewBonusTip(int kind);   // 1 collection, 2 achievement
    void censorNewCollection();
    void censorNewAchievement();

    // --- App update offer (nothing asks for the list) ---
    void onUpgradeAppInfoListRead();
    void showUpgradeTips(float dt = 0);
    void dealUpdateConfirmed();
    void dealUpdateCanceled();

    // StatusbarLink.
    eng::Node* statusbarNode() override { return this; }
    eng::Node* contentBox() override;

    void onEnter() override;
    void onExit() override;

    // For the screens that place things by it, and for tests.
    eng::Node* stand() const { return stand_; }
    bool isSmallWindow() const { return small_; }
    bool isStandDown() const;
    bool isStandUp() const;
    eng::Menu* menu() const { return menu_; }
    eng::MenuItemSprite* captainHead() const { return head_; }
    eng::MenuItemSprite* backCaptainItem() const { return backCaptain_; }
    eng::MenuItemSprite* energyBar() const { return energyBar_; }
    eng::MenuItemSprite* gemBar() const { return gemBar_; }
    eng::MenuItemSprite* getMoreButton() const { return getMore_; }
    eng::MenuItemSprite* backButton() const { return back_; }
    eng::Sprite* levelUpTip() const { return levelTipHolder_; }
    const eng::RefArray<eng::Sprite>& energyCells() const { return energyCells_; }
    eng::DigitLabel* extraEnergyLabel() const { return extraEnergy_; }
    eng::DigitLabel* countdownLabel() const { return countdown_; }
    eng::Label* stateLabel() const { return stateText_; }
    eng::DigitLabel* gemLabel() const { return gemNumber_; }
    eng::Node* collectionBanner() const { return collectionBanner_; }
    eng::Node* achievementBanner() const { return achievementBanner_; }
    int energy() const { return energy_; }
    int period() const { return period_; }
    int countdownSeconds() const { return countdownSeconds_; }
    long serverTime() const { return serverTime_; }
    bool networkOK() const { return network_; }
    bool awaitingReply() const { return awaiting_; }

private:
    void buildStand();
    void forgetStand();
    void buildBars();
    void startEnergyClock();
    void showState(const char* key);
    void showCountdown();
    void hidePanelsBelowDoors();
    void showHiddenPanels();
    void reenableMenu(float dt);
    void refreshLevelUpTip(int captainId);
    void endGuide();
    void removeBanner(eng::Node*& banner);
    eng::MenuItemSprite* makeItem(const std::string& image, void (Statusbar::*tap)(eng::MenuItem*));
    void tapHead(eng::MenuItem*) { touchCaptainHead(); }
    void tapEnergy(eng::MenuItem*) { touchEnergybar(); }
    void tapGems(eng::MenuItem*) { touchGembar(); }
    void tapBack(eng::MenuItem*) { touchBack(); }

    eng::Node* stand_ = nullptr;          // a child while on stage
    eng::Menu* menu_ = nullptr;
    eng::RefArray<eng::Sprite> energyCells_;
    eng::DigitLabel* extraEnergy_ = nullptr;
    eng::DigitLabel* countdown_ = nullptr;
    eng::Label* stateText_ = nullptr;
    const char* stateKey_ = nullptr;   // the language key the state text shows
    eng::DigitLabel* gemNumber_ = nullptr;
    eng::Label* getMoreLabel_ = nullptr;
    eng::Sprite* backText_ = nullptr;
    eng::MenuItemSprite* gemBar_ = nullptr;
    eng::MenuItemSprite* energyBar_ = nullptr;
    eng::MenuItemSprite* getMore_ = nullptr;
    eng::MenuItemSprite* back_ = nullptr;
    int energy_ = 0;
    bool small_ = false;
    eng::MenuItemSprite* head_ = nullptr;
    eng::MenuItemSprite* backCaptain_ = nullptr;
    eng::Sprite* levelTip_ = nullptr;
    eng::Sprite* levelTipHolder_ = nullptr;
    int period_ = -1;
    int countdownSeconds_ = -1;
    long serverTime_ = 0;
    bool network_ = false;
    bool awaiting_ = true;
    eng::Sprite* energyIcon_ = nullptr;
    eng::Layer* guideLayer_ = nullptr;
    eng::Layer* guidePanel_ = nullptr;
    int guideStep_ = 0;
    eng::Node* collectionBanner_ = nullptr;
    eng::Node* achievementBanner_ = nullptr;
    bool achievementBannerRaised_ = false;
    eng::Scale9Sprite* contentBox_ = nullptr;
    std::vector<eng::Retained<eng::Node>> hiddenPanels_;
    float upY_ = 0;
};
