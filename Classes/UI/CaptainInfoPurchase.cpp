// Buying the shown captain: with gems at once, or with money through the host, where
// the pending purchase credits the captain and this screen only shows the outcome.
#include "UI/CaptainInfo.h"

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Model/DataManager.h"
#include "UI/ButtonSound.h"
#include "UI/IAPMaskLayer.h"
#include "UI/NormalTip.h"
#include "UI/StationCalls.h"
#include "UI/TextFormat.h"
#include "UI/UtilEx.h"
#include "Utils/Pay.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kBuyDelay = 0.2f;
constexpr int kCaptainProductOffset = 1997;   // captain 3 is product 2000

} // namespace

// Both kinds ask first, but they differ in what stays usable. The gem question goes on the running
// scene with this screen's buttons disabled, and either answer enables them again; the money
// question is a child of this screen, and the buttons stay as they are until it is confirmed. Any
// other purchase type does nothing.
void CaptainInfo::touchBuyCaptain() {
    Captain* captain = shownCaptain();
    if (!captain) return;
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (captain->getPurchaseType() == Captain::kPurchaseGems) {
        enableAllButton(false);
        const std::string text = formatText(gLanguage.getString("are_you_sure_buy_captain"), captain->getPrice());
        NormalTip* tip = NormalTip::initLayer(text.c_str(), false, this, &CaptainInfo::gemBuyCaptainCallBack,
                                              &CaptainInfo::gemBuyCaptainCancel);
        // No answer can come from a tip that was not shown, so the buttons are given back here.
        if (tip && scene) scene->addChild(tip, kBoxZ, kGemConfirmTag);
        else enableAllButton(true);
        return;
    }
    if (captain->getPurchaseType() != Captain::kPurchaseShop) return;
    // Kept in a member because buy runs after a delay and buyCompleted works the captain out of it
    // again: 2001 - 1997 is captain 4.
    productId_ = shown_ + kCaptainProductOffset;
    const char* name = gLanguage.getString(captain->getName().c_str());
    const std::string text = formatText(escapedText(gLanguage.getString("confirm_buy_captain")).c_str(), name,
                                        static_cast<double>(Pay::getCaptainPrice(shown_)), name);
    if (NormalTip* tip = NormalTip::initLayer(text.c_str(), false, this, &CaptainInfo::dealConfirmed,
                                              &CaptainInfo::dealCanceled))
        addChild(tip, kBoxZ, kMoneyConfirmTag);
}

void CaptainInfo::gemBuyCaptainCallBack() {
    enableAllButton(true);
    Captain* captain = shownCaptain();
    if (!captain) return;
    // The gems go first: unless spendGem reports kDone, the captain stays locked and no save is
    // asked for.
    if (gDataManager.spendGem(captain->getPrice(), true) != DataManager::kDone) {
        UtilEx::showNotEnoughGemTip();
        return;
    }
    // Unlocked before the refresh, since flushCaptainInfo chooses its texts by the lock.
    captain->setCaptainLock(false);
    touchReplaceCaptain();
    stationCalls().replaceCaptainHead(shown_);
    flushCaptainInfo();
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
}

void CaptainInfo::gemBuyCaptainCancel() { enableMyButton(); }

void CaptainInfo::dealConfirmed() { confirmToBuy(); }

void CaptainInfo::dealCanceled() {}

void CaptainInfo::confirmToBuy() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) return;
    if (IAPMaskLayer* mask = IAPMaskLayer::initLayer()) scene->addChild(mask, kMaskZ);
    maskAwaitingPurchase_ = true;
    enableAllButton(false);
    scheduleOnce(&CaptainInfo::buy, kBuyDelay);
}

void CaptainInfo::buy(float) {
    maskAwaitingPurchase_ = false;
    // Set before the call, so that an end reported from inside start would still be taken as this
    // screen's own. Busy takes it back, because the end that arrives later belongs to another
    // purchase.
    startedPurchase_ = true;
    if (PendingPurchase::instance().start(productId_) == PendingPurchase::Start::Busy) startedPurchase_ = false;
}

void CaptainInfo::purchaseEnded(int productId, bool credited) {
    if (startedPurchase_) {
        startedPurchase_ = false;
        if (credited) buyCompleted();
        else buyFailed();
        return;
    }
    // Bought elsewhere, or started before this screen opened: show it as it is now.
    if (credited && productId - kCaptainProductOffset == shown_) {
        flushCaptainInfo();
        flushButtonStatus();
    }
}

void CaptainInfo::buyCompleted() {
    const int bought = productId_ - kCaptainProductOffset;
    // The mask keeps the pages still while the purchase waits, so the bought captain is
    // the one shown; had it changed, only the pages are refreshed.
    if (bought == shown_) {
        touchReplaceCaptain();
        stationCalls().replaceCaptainHead(shown_);
    }
    flushCaptainInfo();
    IAPMaskLayer::destroyInstance();
    enableMyButton();
}

// Nothing is undone here: confirming took no gems and left the lock alone, so lifting the mask and
// freeing the buttons is enough.
void CaptainInfo::buyFailed() {
    IAPMaskLayer::destroyInstance();
    enableMyButton();
}
