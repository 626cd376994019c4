/*
 * Takes one host-paid purchase from request to credited save. start sends the request and keeps
 * the product with the fee id that was sent; the host's answers land in an inbox, from which a
 * repeating timer lets handleEvents take them one at a time. A matching answer leads to credit or
 * straight to end, and end frees the record before it tells the observers. listen must come before
 * keepDraining, since the timer is keyed by the inbox.
 */
#include "Model/PendingPurchase.h"

#include <algorithm>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "Model/DataManager.h"
#include "Model/MainInterfaceManager.h"
#include "Utils/Analytics.h"
#include "Utils/EventCenter.h"
#include "Utils/HostEventQueue.h"
#include "Utils/Pay.h"
#include "Utils/Store.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/scheduler/Scheduler.h"

namespace {

constexpr float kDrainSeconds = 0.1f;
constexpr int kFirstEnergyProduct = 1000;
constexpr int kFirstCaptainProduct = 2000;
constexpr int kCaptainProductOffset = 1997;   // product 2000 is captain 3

PendingPurchase* gRecord = nullptr;

// Unlocks in the save; a captain not loaded just now is unlocked through a record of its
// own, so that the save is written the same way.
bool unlockCaptain(int captainId) {
    if (Captain* loaded = gMainInterfaceManager.findCaptain(captainId)) {
        loaded->setCaptainLock(false);
        // The lock is read back because the purchase is reported as credited only if the unlock
        // held.
        return !loaded->getCaptainLock();
    }
    Captain record;
    record.setId(captainId);
    record.setCaptainLock(false);
    return !record.getCaptainLock();
}

} // namespace

PendingPurchase::Observer::~Observer() {
    // Uses gRecord rather than instance(), so destroying an observer neither creates the record
    // nor starts listening.
    if (gRecord) gRecord->removeObserver(this);
}

PendingPurchase& PendingPurchase::instance() {
    if (!gRecord) gRecord = new PendingPurchase();   // never destroyed: the host may answer until process end
    // Repeated on each call so that listening resumes after stopListening.
    gRecord->listen();
    return *gRecord;
}

void PendingPurchase::listen() {
    if (inbox_) return;
    inbox_ = HostEventQueue::create();
    inbox_->listen(kCenterEventPayResult);
    inbox_->listen(kCenterEventPayClosed);
}

void PendingPurchase::keepDraining() {
    // The director's end (at shutdown, and in tests) clears every timer, so this is
    // checked again whenever the record is used.
    static const eng::SelectorKey key = eng::selectorKeyOf(&PendingPurchase::handleEvents);
    eng::Scheduler* scheduler = eng::Scheduler::main();
    if (scheduler->isScheduled(inbox_.get(), key)) return;
    // The inbox is the timer's target, which is how stopListening finds the timer again.
    scheduler->schedule(inbox_.get(), key, [this](float) { handleEvents(); }, kDrainSeconds, eng::kRepeatForever, 0,
                        false);
}

PendingPurchase::Start PendingPurchase::start(int productId) {
    listen();
    keepDraining();
    if (isPending()) {
        eng::log("Purchase: product %d refused, product %d is still waiting for the host", productId, productId_);
        return Start::Busy;
    }
    if (store_) store_->setNULL();
    store_ = Store::initWithSEL(nullptr, nullptr, nullptr);
    // Set before buy, because end reads it to tell the observers which product failed. On a
    // refusal they are therefore called before start returns.
    productId_ = productId;
    if (!store_->buy(productId)) {
        eng::log("Purchase: product %d could not be sent to the host; it failed", productId);
        end(false);
        return Start::Refused;
    }
    // Kept as text to compare with "waresid": a sent 12 matches "12" but not "012".
    feeId_ = std::to_string(store_->sentRequest()->getInt("feeid"));
    eng::log("Purchase: product %d sent, waiting for the host", productId);
    return Start::Sent;
}

void PendingPurchase::addObserver(Observer* observer) {
    listen();
    keepDraining();
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void PendingPurchase::removeObserver(Observer* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void PendingPurchase::handleEvents() {
    if (!inbox_) return;
    int eventId = 0;
    eng::Dictionary* data = nullptr;
    if (!inbox_->drainOne(eventId, data)) return;
    const std::string waresId = data ? data->getString("waresid") : std::string();
    const std::string state = data ? data->getString("state") : std::string();

    // A repeated answer stops here as long as no new purchase has started, since end has cleared
    // productId_.
    if (!isPending()) {
        eng::log("Purchase: host answer %d (\"%s\", \"%s\") ignored, no purchase is waiting", eventId, waresId.c_str(),
                 state.c_str());
        return;
    }
    if (eventId == kCenterEventPayClosed) {
        eng::log("Purchase: product %d closed by the host without payment", productId_);
        end(false);
        return;
    }
    if (eventId != kCenterEventPayResult) return;
    // Returns without calling end, so the purchase goes on waiting for its own answer.
    if (!data || !data->has("waresid") || waresId != feeId_) {
        eng::log("Purchase: host answer for \"%s\" ignored, product %d (\"%s\") is waiting", waresId.c_str(), productId_,
                 feeId_.c_str());
        return;
    }
    if (!EventCenter::isPaySuccessState(state)) {
        eng::log("Purchase: product %d not paid (state \"%s\")", productId_, state.c_str());
        end(false);
        return;
    }
    credit(productId_);
}

void PendingPurchase::credit(int productId) {
    bool saved = false;
    // Tested from the highest range down, since 2000 is also above 1000. 2001 gives captain 2001 -
    // 1997 = 4, 1003 gives energy pack 3, and 3 is gem pack 3.
    if (productId >= kFirstCaptainProduct) {
        const int captainId = productId - kCaptainProductOffset;
        saved = unlockCaptain(captainId);
        if (saved) {
            gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
            if (productId == 2000) UM_BUY_CAPTAIN_3_6RMB();
            if (productId == 2001) UM_BUY_CAPTAIN_4_12RMB();
        }
    } else if (productId >= kFirstEnergyProduct) {
        const int pack = productId - kFirstEnergyProduct;
        saved = gDataManager.gainEnergy(Pay::getEnergys(pack) + Pay::getEnergyBouns(pack), true) == DataManager::kDone;
    } else {
        saved = gDataManager.gainGem(Pay::getGems(productId) + Pay::getGemBouns(productId), true) == DataManager::kDone;
    }
    if (saved) eng::log("Purchase: product %d paid and credited", productId);
    else eng::log("Purchase: product %d paid, but the save refused the credit", productId);
    // The purchase ends either way and a new one can start; observers hear false when it was paid
    // but the save refused the credit.
    end(saved);
}

void PendingPurchase::end(bool credited) {
    // Copied first, then the record is cleared before anyone is told, so an observer can call
    // start from purchaseEnded without getting Busy, and later observers still hear the old id.
    const int productId = productId_;
    productId_ = 0;
    feeId_.clear();
    store_.reset();
    // An observer may stop observing, or another, while it is told.
    const std::vector<Observer*> told = observers_;
    for (Observer* observer : told) {
        // Checks the live list, so an observer removed or destroyed by an earlier callback is not
        // called. One added meanwhile first hears of the next purchase to end.
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
        observer->purchaseEnded(productId, credited);
    }
}

void PendingPurchase::reset() {
    productId_ = 0;
    feeId_.clear();
    store_.reset();
    observers_.clear();
    if (inbox_) inbox_->clear();
}

void PendingPurchase::stopListening() {
    reset();
    if (!inbox_) return;
    // Must run while inbox_ still holds the queue, whose pointer identifies the timer.
    eng::Scheduler::main()->unscheduleAll(inbox_.get());
    inbox_->stopListening();
    inbox_.reset();
}

size_t PendingPurchase::queuedAnswers() const { return inbox_ ? inbox_->pending() : 0; }
