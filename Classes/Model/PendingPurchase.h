#pragma once
// The one purchase paid through the host at a time, shared by every screen that sells.
// Starting it sends the request and records the product and the "feeid" sent. The host
// answers later on its own thread with 500 ("waresid", "state") or 998; the answer is
// queued and taken on the main thread, one every 0.1 s. It counts only while the
// purchase is pending and, for 500, only when "waresid" is the "feeid" that was sent. A
// paid answer credits the pending item and saves it, whatever screen is open by then;
// any other counted answer ends the purchase with nothing given. Duplicates and strays
// are logged and ignored. Main thread only, apart from the host's listener.

#include <string>
#include <vector>

#include "engine/base/Object.h"

class HostEventQueue;
class Store;

class PendingPurchase {
public:
    // A screen that wants to hear how a purchase ended.
    class Observer {
    public:
        virtual ~Observer();   // stops observing
        // Called once per purchase, after the credit has been saved.
        virtual void purchaseEnded(int productId, bool credited) = 0;
    };

    enum class Start {
        Sent,      // waiting for the host's answer
        Busy,      // another purchase is pending: nothing was sent
        Refused,   // the host could not be asked: the purchase has already ended, failed
    };

    // Created on first use; from then on it listens to the host for the whole process.
    static PendingPurchase& instance();

    // Product ids as the screens pass them: 1 to 7 gem packs, 1001 to 1005 energy packs,
    // 2000 and 2001 captains 3 and 4.
    Start start(int productId);
    bool isPending() const { return productId_ != 0; }
    int productId() const { return productId_; }   // 0 while none is pending

    // Observers are not retained; one added twice is called once.
    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);

    // Takes at most one queued answer. Runs every 0.1 s by itself once a purchase was
    // started or an observer added.
    void handleEvents();

    // Tests: forgets the pending purchase, the queued answers and the observers, and
    // keeps listening; stopListening() also ends that.
    void reset();
    void stopListening();
    size_t queuedAnswers() const;

private:
    PendingPurchase() = default;
    void listen();
    void keepDraining();
    void end(bool credited);
    void credit(int productId);

    eng::Retained<HostEventQueue> inbox_;
    eng::Retained<Store> store_;   // the request of the pending purchase
    int productId_ = 0;
    std::string feeId_;            // as sent, in text
    std::vector<Observer*> observers_;
};
