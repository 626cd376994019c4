/*
 * Runs the shop panel with its gem and energy tabs, each built when first shown and after that
 * only slid in and out. A pack's buy button sets productId_ and asks for confirmation; a yes puts
 * a mask over the scene, and buy() starts the purchase a moment later. The answer comes back
 * through purchaseEnded(), which removes the mask. Trading gems for energy is a separate path that
 * goes straight to gDataManager. Two flags follow a purchase: maskAwaitingPurchase_ until the
 * request is started, startedPurchase_ until it is answered.
 */
#include "UI/IAPLayer.h"

#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/IAPMaskLayer.h"
#include "UI/NormalTip.h"
#include "UI/StationCalls.h"
#include "UI/TextFormat.h"
#include "UI/UtilEx.h"
#include "Utils/Pay.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

const eng::Size kPanelSize(605, 680);
constexpr int kPanelZ = 200;
constexpr float kPanelBelowTop = 37;
// Extra height for the way out: the panel's lower edge ends 70 above the window.
constexpr float kOutBeyondTop = 70;
constexpr float kSlideSeconds = 0.28f;
constexpr float kTabY = 6;
constexpr int kTabMenuZ = 200;
constexpr float kBuyDelaySeconds = 0.2f;

constexpr int kGemPacks = 7;
constexpr int kEnergyPacks = 5;
// Keeps both kinds of pack in one range of ids: gem packs are 1 to 7, energy packs 1001 to 1005.
constexpr int kFirstEnergyProduct = 1000;
const eng::Size kRowSize(548, 70);
constexpr float kRowStep = 80;
constexpr float kGemRowsTop = 25;
constexpr float kExchangeTop = 25;
constexpr float kEnergyRowsTop = 185;
constexpr int kGemRowZ = 200;
// Under the exchange strip (z 99), whose count buttons drop down over these rows.
constexpr int kEnergyRowZ = 90;
constexpr uint8_t kBoxOpacity = 180;
const eng::Color3B kBoxColor(30, 160, 200);
const eng::Size kBuyButtonSize(140, 60);
const eng::Color3B kBuyCaptionColor(20, 20, 20);

const eng::Size kExchangeBoxSize(548, 120);
const eng::Size kStripSize(544, 70);
constexpr float kStripTop = 72;
constexpr int kStripZ = 99;
constexpr uint8_t kStripOpacity = 80;
const eng::Size kCountButtonSize(136, 56);
constexpr float kCountX = 125;
// Measured from the strip's lower edge, so the negative values hang below it. The step of 54 is 2
// less than the button height of 56, which makes neighbours overlap slightly.
const float kCountYs[IAPLayer::kExchangeCounts] = {-20, -74, -128, -182, -236};
const eng::Color3B kCyan(0, 255, 255);
const eng::Color3B kYellow(255, 255, 0);
constexpr float kDigitScale = 0.74f;
constexpr float kBonusScale = 0.68f;
constexpr uint8_t kDisabledOpacity = 125;

struct PackLayout {
    float amountX, bonusX, priceX;
};
constexpr PackLayout kGemLayout{55, 185, 325};
constexpr PackLayout kEnergyLayout{55, 155, 300};
constexpr float kIconX = 30;
constexpr float kBuyX = 475;

// Not an owner: initLayer() sets it after a good init() and onExit() clears it.
IAPLayer* gShop = nullptr;

eng::FiniteAction* easeOut(eng::IntervalAction* move) { return eng::EaseExponentialOut::create(move); }

float fontSizeForLanguage() { return gLanguage.getLanCode() == kLangEn ? 24 : 28; }

// The width 3 is a minimum, so a price of 6 without decimals comes out with two blanks before the
// digit, while 4.99 gives $4.99 in the other languages.
std::string priceText(float price) {
    return gLanguage.getLanCode() == kLangZh ? formatText("\xc2\xa5%3.0f", static_cast<double>(price))
                                             : formatText("$%3.2f", static_cast<double>(price));
}

// The anchor is the middle of the top edge, so the y that callers set is the top of the box, not
// its centre.
eng::Scale9Sprite* box(const char* image, eng::Size size, uint8_t opacity, eng::Color3B color) {
    eng::Scale9Sprite* b = eng::Scale9Sprite::create(image);
    b->setPreferredSize(size);
    b->setAnchorPoint(eng::Vec2(0.5f, 1));
    b->setOpacity(opacity);
    b->setColor(color);
    return b;
}

eng::MenuItemSprite* tabItem(const char* normal, const char* selected, eng::Vec2 at, eng::MenuItem::Handler handler) {
    // The number picks the language's picture: buy_gem_text_1.png for kLangZh, buy_gem_text_0.png
    // for the rest.
    const int code = gLanguage.getLanCode() == kLangZh ? 1 : 0;
    eng::Sprite* up = eng::Sprite::create(formatText(normal, code));
    eng::Sprite* down = eng::Sprite::create(formatText(normal, code));
    down->setColor(CreaterEx::kPressedTint);
    eng::Sprite* chosen = eng::Sprite::create(formatText(selected, code));
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(up, down, chosen, std::move(handler));
    item->setAnchorPoint(eng::Vec2(0.5f, 1));
    item->setPosition(at);
    return item;
}

} // namespace

IAPLayer* IAPLayer::initLayer() {
    auto* shop = new IAPLayer();
    if (!shop->init()) {
        shop->release();
        return nullptr;
    }
    shop->autorelease();
    gShop = shop;
    return shop;
}

IAPLayer* IAPLayer::getInstance() { return gShop; }

bool IAPLayer::init() {
    setBackKeyEnabled(true);
    // While the shop listens for the back key the status bar should not; the shop passes the key
    // on itself, through touchBack() in onBackKey().
    stationCalls().setStatusbarBackKeyEnabled(false);
    const eng::Size win = eng::Director::instance().winSize();

    panel_ = eng::Scale9Sprite::create("img/main_under.png");
    panel_->setPreferredSize(kPanelSize);
    panel_->setAnchorPoint(eng::Vec2(0.5f, 1));
    // With the anchor at the top, this puts the lower edge exactly on the window's upper edge, so
    // the panel starts out of sight.
    panel_->setPosition(win.width / 2, win.height + kPanelSize.height);
    addChild(panel_, kPanelZ);
    panel_->runAction(easeOut(eng::MoveTo::create(kSlideSeconds, eng::Vec2(win.width / 2, win.height - kPanelBelowTop))));

    gemTab_ = tabItem("img/image_text/buy_gem_text_%d.png", "img/image_text/buy_gem_text_selected_%d.png",
                      eng::Vec2(kPanelSize.width * 0.3f, kTabY),
                      eng::MenuItem::Handler([this](eng::MenuItem*) { showGemUI(); }));
    energyTab_ = tabItem("img/image_text/buy_energy_text_%d.png", "img/image_text/buy_energy_text_selected_%d.png",
                         eng::Vec2(kPanelSize.width * 0.7f, kTabY),
                         eng::MenuItem::Handler([this](eng::MenuItem*) { showEnergyUI(); }));
    tabMenu_ = eng::Menu::create({gemTab_, energyTab_});
    tabMenu_->setPosition(0, 0);
    panel_->addChild(tabMenu_, kTabMenuZ);

    // Brings answers to purchaseEnded(); onExit() takes it back. No tab is open yet: the panel
    // stays without rows until showGemUI() or showEnergyUI() is called.
    PendingPurchase::instance().addObserver(this);
    return true;
}

// ---------------------------------------------------------------- tabs

void IAPLayer::slideIn(eng::Node* shown) {
    // Drops a slide-out that has not finished: its last step hides the node and would blank the
    // tab just opened.
    shown->stopAllActions();
    shown->setVisible(true);
    // The tab menu is locked while the slide runs; the last step of this sequence is what unlocks
    // it.
    shown->runAction(eng::Sequence::create({
        easeOut(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))),
        eng::CallFunc::create(this, &IAPLayer::enableTabMenu),
    }));
}

void IAPLayer::slideOut(eng::Node* hidden, float to) {
    // Null when the other tab has never been opened.
    if (!hidden) return;
    hidden->stopAllActions();
    // Hiding comes after the move, so isVisible() tells showGemUI() and showEnergyUI() whether the
    // tab is parked outside.
    hidden->runAction(eng::Sequence::create({
        easeOut(eng::MoveTo::create(kSlideSeconds, eng::Vec2(to, 0))),
        eng::Hide::create(),
    }));
}

void IAPLayer::showGemUI() {
    // A disabled menu means a slide is under way, and a call during it is dropped.
    if (!tabMenu_->isEnabled()) return;
    const float w = eng::Director::instance().winSize().width;
    if (!gemContainer_) {
        gemContainer_ = buildGemTab();
        gemContainer_->setPosition(-w, 0);
        panel_->addChild(gemContainer_);
    } else if (!gemContainer_->isVisible()) {
        // Only a hidden tab is put back at its starting side; one still in sight goes on from
        // where it is.
        gemContainer_->setPosition(-w, 0);
    }
    slideIn(gemContainer_);
    slideOut(energyContainer_, w);
    // slideIn() turns the menu on again at its end. The open tab's own item stays disabled so that
    // it cannot be opened twice.
    tabMenu_->setEnabled(false);
    gemTab_->setEnabled(false);
    energyTab_->setEnabled(true);
}

// Mirror of showGemUI(): the energy tab lives on the right and enters from +w while the gem tab
// leaves to -w.
void IAPLayer::showEnergyUI() {
    if (!tabMenu_->isEnabled()) return;
    const float w = eng::Director::instance().winSize().width;
    if (!energyContainer_) {
        energyContainer_ = buildEnergyTab();
        energyContainer_->setPosition(w, 0);
        panel_->addChild(energyContainer_);
    } else if (!energyContainer_->isVisible()) {
        energyContainer_->setPosition(w, 0);
    }
    slideIn(energyContainer_);
    slideOut(gemContainer_, -w);
    tabMenu_->setEnabled(false);
    energyTab_->setEnabled(false);
    gemTab_->setEnabled(true);
}

void IAPLayer::enableTabMenu() { tabMenu_->setEnabled(true); }

eng::Node* IAPLayer::buildGemTab() {
    eng::Node* container = eng::Node::create();
    // With a rowOffset_ of 0, the row tops run from 680 - 25 = 655 down to 655 - 6 * 80 = 175.
    for (int i = 0; i < kGemPacks; ++i)
        addPackRow(container, i, kPanelSize.height - kGemRowsTop - kRowStep * i + rowOffset_, kGemRowZ, false);
    return container;
}

void IAPLayer::addPackRow(eng::Node* container, int index, float y, int z, bool energy) {
    // Rows count from 0 and Pay counts its packs from 1.
    const int pack = index + 1;
    const PackLayout& at = energy ? kEnergyLayout : kGemLayout;
    eng::Scale9Sprite* row = box("img/black_blue_stroke.png", kRowSize, kBoxOpacity, kBoxColor);
    row->setPosition(kPanelSize.width / 2, y);
    container->addChild(row, z);
    const float mid = kRowSize.height / 2;

    if (energy) CreaterEx::createEnergyIcon(row, eng::Vec2(kIconX, mid), true, true);
    else CreaterEx::createGemIcon(row, eng::Vec2(kIconX, mid), true, true);
    const int amount = energy ? Pay::getEnergys(pack) : Pay::getGems(pack);
    const int bonus = energy ? Pay::getEnergyBouns(pack) : Pay::getGemBouns(pack);
    CreaterEx::createAtlasText(row, std::to_string(amount).c_str(), eng::Vec2(0, 0.5f), eng::Vec2(at.amountX, mid),
                               kDigitScale, 255, energy ? kCyan : kYellow, true);
    CreaterEx::createAtlasText(row, ("+" + std::to_string(bonus)).c_str(), eng::Vec2(0, 0.5f),
                               eng::Vec2(at.bonusX, mid), kBonusScale, 255, eng::Color3B(100, 255, 0), true);

    const float price = energy ? Pay::getEnergyPrice(pack) : Pay::getGemPrice(pack);
    eng::Label* priceLabel = eng::Label::create(priceText(price), gLanguage.getString("font_name"),
                                                fontSizeForLanguage());
    priceLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    priceLabel->setPosition(at.priceX, mid);
    row->addChild(priceLabel);
    UtilEx::createStroke(priceLabel, 2.4f, eng::Color3B(35, 45, 35));

    eng::MenuItemSprite* buyButton = CreaterEx::createS9ItemSprite(
        "img/buttons/bt_common.png", kBuyButtonSize, eng::Vec2(kBuyX, mid), eng::MenuItem::Handler(),
        gLanguage.getString("buy"), kBuyCaptionColor, 28);
    if (energy) buyButton->setCallback(this, &IAPLayer::touchBuyEnergy);
    else buyButton->setCallback(this, &IAPLayer::touchBuyGem);
    // The tag carries the 0-based row to touchBuyGem() and touchBuyEnergy(), which add 1 to get
    // the pack.
    buyButton->setTag(index);
    if (energy) energyBuyButtons_[index] = buyButton;
    else gemBuyButtons_[index] = buyButton;
    eng::Menu* menu = eng::Menu::create({buyButton});
    menu->setPosition(0, 0);
    row->addChild(menu);
}

eng::Node* IAPLayer::buildEnergyTab() {
    eng::Node* container = eng::Node::create();
    buildExchange(container);
    // With a rowOffset_ of 0, the first row top is 680 - 185 = 495 and the fifth lands at 175,
    // level with the last gem row.
    for (int i = 0; i < kEnergyPacks; ++i)
        addPackRow(container, i, kPanelSize.height - kEnergyRowsTop - kRowStep * i + rowOffset_, kEnergyRowZ, true);
    return container;
}

void IAPLayer::buildExchange(eng::Node* container) {
    eng::Scale9Sprite* exchangeBox = box("img/black_blue_stroke.png", kExchangeBoxSize, kBoxOpacity, kBoxColor);
    exchangeBox->setPosition(kPanelSize.width / 2, kPanelSize.height - kExchangeTop + rowOffset_);
    container->addChild(exchangeBox);
    const float titleY = kExchangeBoxSize.height - 9;
    eng::Label* title = eng::Label::create(gLanguage.getString("gem_exchange_energy"), gLanguage.getString("font_name"), 28);
    title->setAnchorPoint(eng::Vec2(0, 1));
    title->setPosition(13, titleY);
    title->setColor(eng::Color3B(255, 230, 0));
    exchangeBox->addChild(title);
    UtilEx::createStroke(title, 2.4f, eng::Color3B(45, 35, 35));
    exchangesLeft_ = eng::Label::create("", gLanguage.getString("font_name"), 28);
    exchangesLeft_->setAnchorPoint(eng::Vec2(0, 1));
    exchangesLeft_->setPosition(485, titleY);
    exchangeBox->addChild(exchangesLeft_);

    eng::Scale9Sprite* strip = box("img/black_fillet_3px.png", kStripSize, kStripOpacity, kBoxColor);
    strip->setPosition(kPanelSize.width / 2, kPanelSize.height - kStripTop + rowOffset_);
    // Added to the container and not to the box, so that its z is compared with that of the pack
    // rows.
    container->addChild(strip, kStripZ);
    const float mid = kStripSize.height / 2;
    CreaterEx::createEnergyIcon(strip, eng::Vec2(28, mid), true, true);

    countButton_ = CreaterEx::createS9ItemSprite("img/black_gray_stroke.png", kCountButtonSize,
                                                 eng::Vec2(kCountX, mid - 1), eng::MenuItem::Handler(), nullptr);
    countButton_->setCallback(eng::MenuItem::Handler([this](eng::MenuItem*) { showExchangeNumButton(); }));
    eng::Label* prompt = eng::Label::create(gLanguage.getString("input_number"), gLanguage.getString("font_name"), 28);
    prompt->setColor(eng::Color3B(119, 172, 171));
    prompt->setPosition(kCountButtonSize.width / 2, kCountButtonSize.height / 2);
    // The tag lets selectExchangeNum() find this prompt and put the chosen number in its place.
    countButton_->addChild(prompt, CreaterEx::kCaptionZ, kCountCaptionTag);

    countMenu_ = eng::Menu::create();
    countMenu_->setPosition(0, 0);
    for (int n = 1; n <= kExchangeCounts; ++n) {
        eng::MenuItemSprite* count = CreaterEx::createS9ItemSprite(
            "img/black_gray_stroke.png", kCountButtonSize, eng::Vec2(kCountX, kCountYs[n - 1]), eng::MenuItem::Handler());
        count->setCallback(this, &IAPLayer::selectExchangeNum);
        // Here the tag is the count itself, from 1, and not an index.
        count->setTag(n);
        CreaterEx::createAtlasText(count, std::to_string(n).c_str(), eng::Vec2(0.5f, 0.5f),
                                   eng::Vec2(kCountButtonSize.width / 2, kCountButtonSize.height / 2), kDigitScale, 255,
                                   kCyan, true);
        countMenu_->addChild(count);
    }
    countMenu_->setVisible(false);
    strip->addChild(countMenu_, 1);

    eng::Label* equals = eng::Label::create("=", gLanguage.getString("font_name"), 28);
    equals->setColor(kCyan);
    equals->setPosition(215, mid);
    strip->addChild(equals);
    CreaterEx::createGemIcon(strip, eng::Vec2(215 + 35, mid), false, false);
    gemCost_ = CreaterEx::createAtlasText(strip, "0", eng::Vec2(0, 0.5f), eng::Vec2(215 + 35 + 60, mid), kDigitScale,
                                          255, kYellow, true);

    exchangeButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kBuyButtonSize, eng::Vec2(473, mid),
                                                    eng::MenuItem::Handler(), gLanguage.getString("exchange"),
                                                    kBuyCaptionColor, fontSizeForLanguage());
    exchangeButton_->setCallback(eng::MenuItem::Handler([this](eng::MenuItem*) { touchExchangeEnergy(); }));
    eng::Menu* stripMenu = eng::Menu::create({countButton_, exchangeButton_});
    stripMenu->setPosition(0, 0);
    strip->addChild(stripMenu);

    // The maximum stands if getExchangeGemNumber() writes nothing into left. The label and the
    // exchange button must exist by now, as showExchangesLeft() uses both.
    int left = Data::kMaxExchangeGem;
    gData.getExchangeGemNumber(left);
    showExchangesLeft(left);
}

eng::MenuItemSprite* IAPLayer::buyButton(bool energy, int index) const {
    // The valid range depends on the kind: 0 to 4 for energy, 0 to 6 for gems. Any other index
    // gives null.
    if (energy) return index >= 0 && index < kEnergyPacks ? energyBuyButtons_[index] : nullptr;
    return index >= 0 && index < kGemPacks ? gemBuyButtons_[index] : nullptr;
}

void IAPLayer::showExchangesLeft(int left) {
    exchangesLeft_->setString(std::to_string(left));
    // At 0 or below the button goes off and dims. Nothing in this class turns it on again, so it
    // stays so for the life of this shop.
    if (left > 0) return;
    exchangeButton_->setEnabled(false);
    exchangeButton_->setOpacity(kDisabledOpacity);
}

// ---------------------------------------------------------------- buying a pack

void IAPLayer::touchBuyGem(eng::MenuItem* item) {
    // Row 0 becomes product 1. For gems the product id and the pack number are the same.
    productId_ = item->tag() + 1;
    confirmPurchase("confirm_buy_gem", Pay::getGemPrice(productId_), Pay::getGems(productId_));
}

void IAPLayer::touchBuyEnergy(eng::MenuItem* item) {
    // Row 2 becomes product 1003, while Pay is asked for pack 3.
    productId_ = item->tag() + 1 + kFirstEnergyProduct;
    const int pack = item->tag() + 1;
    confirmPurchase("confirm_buy_energy", Pay::getEnergyPrice(pack), Pay::getEnergys(pack));
}

// The language text is a format string that receives the price as a double and then the amount as
// an int, so a translation has to take them in that order. It is escaped before the values go in.
void IAPLayer::confirmPurchase(const char* textKey, float price, int amount) {
    const std::string text =
        formatText(escapedText(gLanguage.getString(textKey)).c_str(), static_cast<double>(price), amount);
    if (NormalTip* tip = NormalTip::initLayer(text.c_str(), false, this, &IAPLayer::dealConfirmed,
                                              &IAPLayer::dealCanceled))
        addChild(tip, kConfirmZ, kConfirmTag);
}

void IAPLayer::dealConfirmed() { confirmToBuy(); }

// Nothing to undo: no request has been made, and the next buy tap overwrites productId_.
void IAPLayer::dealCanceled() {}

void IAPLayer::confirmToBuy() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) return;
    // The mask is a child of the scene, not of the shop, so removing the shop does not remove it.
    if (IAPMaskLayer* mask = IAPMaskLayer::initLayer()) scene->addChild(mask, kMaskZ);
    maskAwaitingPurchase_ = true;
    scheduleOnce(&IAPLayer::buy, kBuyDelaySeconds);
}

void IAPLayer::buy(float) {
    maskAwaitingPurchase_ = false;
    // Set before start(), so that an answer given while that call is still running is not dropped
    // by purchaseEnded().
    startedPurchase_ = true;
    PendingPurchase::Start started = PendingPurchase::instance().start(productId_);
    if (started == PendingPurchase::Start::Busy) startedPurchase_ = false;
    playButtonSound();
}

void IAPLayer::purchaseEnded(int productId, bool credited) {
    // An answer to a purchase this shop did not start is ignored.
    if (!startedPurchase_) return;
    startedPurchase_ = false;
    if (credited) {
        // Gem packs only: id 3 gets here, 1003 does not.
        if (productId < kFirstEnergyProduct) stationCalls().censorUpgradeTipArrow();
        buyCompleted();
    } else {
        buyFailed();
    }
}

// Only ends the wait; the goods are not credited here.
void IAPLayer::buyCompleted() { IAPMaskLayer::destroyInstance(); }

void IAPLayer::buyFailed() { IAPMaskLayer::destroyInstance(); }

void IAPLayer::touchRestore() { playButtonSound(); }

void IAPLayer::onPayCodeListRead(void*, eng::HttpResponse*) {}

// ---------------------------------------------------------------- gems for energy

void IAPLayer::showExchangeNumButton() { countMenu_->setVisible(!countMenu_->isVisible()); }

void IAPLayer::selectExchangeNum(eng::MenuItem* item) {
    countMenu_->setVisible(false);
    exchangeCount_ = item->tag();
    // Takes away the prompt or the earlier number, which share one tag, so the button shows a
    // single caption.
    countButton_->removeChildByTag(kCountCaptionTag);
    const eng::Size s = countButton_->contentSize();
    eng::DigitLabel* number = CreaterEx::createAtlasText(nullptr, std::to_string(exchangeCount_).c_str(),
                                                         eng::Vec2(0.5f, 0.5f), eng::Vec2(s.width / 2, s.height / 2),
                                                         kDigitScale, 255, kCyan, true);
    countButton_->addChild(number, CreaterEx::kCaptionZ, kCountCaptionTag);
    // The same product is worked out again for the question and for the payment; the three have to
    // agree.
    gemCost_->setString(std::to_string(exchangeCount_ * kGemsPerEnergy));
    playButtonSound();
}

void IAPLayer::touchExchangeEnergy() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    NormalTip* tip = nullptr;
    if (exchangeCount_ <= 0) {
        tip = NormalTip::initLayer(escapedText(gLanguage.getString("please_enter_the_number_of_exchange")).c_str(), false,
                                   NormalTip::Action(), NormalTip::Action());
    } else {
        // The text takes the gems first and the energy second.
        const std::string text = formatText(escapedText(gLanguage.getString("need_xx_gem_exchange_xx_energy")).c_str(),
                                            exchangeCount_ * kGemsPerEnergy, exchangeCount_);
        tip = NormalTip::initLayer(text.c_str(), false, this, &IAPLayer::exchangeEnergyOkCallBack,
                                   &IAPLayer::exchangeEnergyCancelCallBack);
    }
    if (tip && scene) scene->addChild(tip, kExchangeBoxZ);
    playButtonSound();
}

void IAPLayer::exchangeEnergyOkCallBack() {
    if (exchangeCount_ <= 0) return;
    // Payment comes first: on any result but kDone the player gets no energy and keeps the
    // exchange.
    if (gDataManager.spendGem(exchangeCount_ * kGemsPerEnergy, true) != DataManager::kDone) {
        UtilEx::showNotEnoughGemTip();
        return;
    }
    gDataManager.gainEnergy(exchangeCount_, true);
    int left = Data::kMaxExchangeGem;
    gData.getExchangeGemNumber(left);
    // One trade uses up one exchange whatever its size: 5 energy at once costs the same single
    // exchange as 1.
    left -= 1;
    gData.setExchangeGemNumber(left);
    showExchangesLeft(left);
}

void IAPLayer::exchangeEnergyCancelCallBack() {}

// ---------------------------------------------------------------- leaving

void IAPLayer::onBackKey() {
    // An open confirmation takes the key first and closes without buying; the shop stays.
    if (eng::Node* confirm = getChildByTag(kConfirmTag)) {
        confirm->removeFromParent();
        return;
    }
    // A purchase waiting for the host ends only with its answer.
    if (IAPMaskLayer::getInstance()) return;
    stationCalls().touchBack();
}

void IAPLayer::moveOutAnimation() {
    // A second press of the back key during the slide would start leaving again.
    setBackKeyEnabled(false);
    const eng::Size win = eng::Director::instance().winSize();
    panel_->stopAllActions();
    panel_->runAction(eng::Sequence::create({
        easeOut(eng::MoveTo::create(kSlideSeconds, eng::Vec2(panel_->position().x,
                                                                 win.height + kPanelSize.height + kOutBeyondTop))),
        eng::CallFunc::create(eng::Callback<>([this] { removeFromParent(); }, this)),
    }));
}

void IAPLayer::onExit() {
    if (gShop == this) gShop = nullptr;
    setBackKeyEnabled(false);
    // Without this PendingPurchase would go on calling a shop that may be gone.
    PendingPurchase::instance().removeObserver(this);
    // The request was never sent: nothing will end the wait.
    if (maskAwaitingPurchase_) {
        maskAwaitingPurchase_ = false;
        IAPMaskLayer::destroyInstance();
    }
    eng::Layer::onExit();
}
