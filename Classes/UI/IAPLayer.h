#pragma once
// The shop: a panel that slides down from the top of the station with two tabs, gem
// packs and energy packs, bought with money through the host (see PendingPurchase), and
// on the energy tab an exchange of gems for energy, at most three times a day. The status
// bar adds it (under itself) and opens a tab, and closes it with moveOutAnimation.

#include "Model/PendingPurchase.h"
#include "engine/scene/Layer.h"

namespace eng {
class DigitLabel;
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class Scale9Sprite;
struct HttpResponse;
} // namespace eng

class IAPLayer : public eng::Layer, public PendingPurchase::Observer {
public:
    static constexpr int kConfirmTag = 555;
    static constexpr int kConfirmZ = 999;
    static constexpr int kExchangeBoxZ = 9999;
    static constexpr int kMaskZ = 9999;
    static constexpr int kCountCaptionTag = 123;
    static constexpr int kGemsPerEnergy = 5000;
    static constexpr int kExchangeCounts = 5;

    // An autoreleased, initialised shop (or null), remembered as the open one. The caller
    // adds it and opens a tab.
    static IAPLayer* initLayer();
    static IAPLayer* getInstance();

    virtual bool init();

    virtual void showEnergyUI();
    virtual void showGemUI();
    // Slides the panel away and removes the shop.
    virtual void moveOutAnimation();
    virtual void enableTabMenu();
    virtual void touchBuyGem(eng::MenuItem* item);
    virtual void touchBuyEnergy(eng::MenuItem* item);
    virtual void showExchangeNumButton();
    virtual void selectExchangeNum(eng::MenuItem* item);
    virtual void touchExchangeEnergy();
    virtual void exchangeEnergyOkCallBack();
    virtual void exchangeEnergyCancelCallBack();
    virtual void touchRestore();
    // How the purchase the shop started ended; the pending purchase has credited it.
    virtual void buyCompleted();
    virtual void buyFailed();
    virtual void dealConfirmed();
    virtual void dealCanceled();
    virtual void confirmToBuy();
    void onPayCodeListRead(void* client, eng::HttpResponse* response);

    void onBackKey() override;
    void onExit() override;
    void purchaseEnded(int productId, bool credited) override;

    // For the screens and tests that look inside.
    eng::Scale9Sprite* panel() const { return panel_; }
    eng::Node* gemContainer() const { return gemContainer_; }
    eng::Node* energyContainer() const { return energyContainer_; }
    eng::Menu* tabMenu() const { return tabMenu_; }
    eng::MenuItemSprite* gemTab() const { return gemTab_; }
    eng::MenuItemSprite* energyTab() const { return energyTab_; }
    eng::MenuItemSprite* exchangeButton() const { return exchangeButton_; }
    eng::MenuItemSprite* countButton() const { return countButton_; }
    eng::Menu* countMenu() const { return countMenu_; }
    eng::DigitLabel* gemCostLabel() const { return gemCost_; }
    eng::Label* exchangesLeftLabel() const { return exchangesLeft_; }
    int exchangeCount() const { return exchangeCount_; }
    // The buy button of pack index 0..6 (gems) or 0..4 (energy); null before its tab is built.
    eng::MenuItemSprite* buyButton(bool energy, int index) const;
    int productId() const { return productId_; }

private:
    void buy(float);
    eng::Node* buildGemTab();
    eng::Node* buildEnergyTab();
    void buildExchange(eng::Node* container);
    // One pack row of a tab: icon, amount, bonus, price and a buy button tagged by index.
    void addPackRow(eng::Node* container, int index, float y, int z, bool energy);
    void slideIn(eng::Node* shown);
    void slideOut(eng::Node* hidden, float to);
    void showExchangesLeft(int left);
    void confirmPurchase(const char* textKey, float price, int amount);

    int productId_ = 0;
    float rowOffset_ = -40;
    eng::Scale9Sprite* panel_ = nullptr;
    eng::Node* gemContainer_ = nullptr;
    eng::Node* energyContainer_ = nullptr;
    eng::MenuItemSprite* countButton_ = nullptr;
    eng::Menu* countMenu_ = nullptr;
    int exchangeCount_ = 0;
    eng::DigitLabel* gemCost_ = nullptr;
    eng::Menu* tabMenu_ = nullptr;
    eng::MenuItemSprite* gemTab_ = nullptr;
    eng::MenuItemSprite* energyTab_ = nullptr;
    eng::MenuItemSprite* exchangeButton_ = nullptr;
    eng::Label* exchangesLeft_ = nullptr;
    eng::MenuItemSprite* gemBuyButtons_[7] = {};
    eng::MenuItemSprite* energyBuyButtons_[5] = {};
    bool maskAwaitingPurchase_ = false;   // the mask is up, the request not sent yet
    bool startedPurchase_ = false;        // the pending purchase is this shop's
};
