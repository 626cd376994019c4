/*
 * Answers the game's host calls on the desktop and keeps purchases in a queue until their delay
 * has passed. startIAPay fills the queue; either a worker thread or the host loop's giveDueAnswers
 * empties it, depending on the clock option, and both deliver through the same event entry. The
 * mutex guards the queue, the stop flag and the start of the thread, and it is released before an
 * event is delivered.
 */
#include "DesktopHostBridge.h"

#include <utility>

#include "engine/app/Clock.h"
#include "engine/base/Log.h"

namespace host {

std::optional<PurchaseAnswer> purchaseAnswerNamed(const std::string& name) {
    if (name == "succeed") return PurchaseAnswer::Succeed;
    if (name == "fail") return PurchaseAnswer::Fail;
    return std::nullopt;
}

DesktopHostBridge::DesktopHostBridge() : DesktopHostBridge(Options{}) {}

DesktopHostBridge::DesktopHostBridge(Options options) : options_(std::move(options)) {}

DesktopHostBridge::~DesktopHostBridge() {
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the thread cannot miss it between testing the flag and going to
        // sleep. An answer being delivered has already left the queue, so it is not counted, and
        // the join waits for it to finish.
        stopping_ = true;
        dropped = answers_.size();
    }
    wake_.notify_all();
    if (answerer_.joinable()) answerer_.join();
    if (dropped > 0) eng::log("host: %zu purchase answer(s) dropped at shutdown", dropped);
}

void DesktopHostBridge::openWebBrowser(const std::string& url) {
    eng::log("host: not opening %s on the desktop", url.c_str());
}

void DesktopHostBridge::quitGame() {
    eng::log("host: quit requested");
    quitRequested_.store(true);
}

std::string DesktopHostBridge::getVersion() { return options_.version; }

std::optional<eng::HostTable> DesktopHostBridge::checkAppVersion() { return std::nullopt; }

bool DesktopHostBridge::isNetReachable() { return true; }

bool DesktopHostBridge::startIAPay(const eng::PaymentRequest& request) {
    Answer answer;
    // Both due times are filled in, but the thread reads the first and giveDueAnswers the second.
    answer.due = std::chrono::steady_clock::now() + options_.answerDelay;
    answer.dueMs = eng::Clock::nowMs() + options_.answerDelay.count();
    if (options_.purchases == PurchaseAnswer::Succeed) {
        answer.eventId = kPayResultEvent;
        auto feeId = request.integers.find("feeid");
        auto feeIdText = request.texts.find("feeid");
        // An integer "feeid" wins over a text one: 12 becomes "12". With neither, the id is empty
        // and the purchase is still answered.
        std::string waresId = feeId != request.integers.end() ? std::to_string(feeId->second)
                              : feeIdText != request.texts.end() ? feeIdText->second
                                                                  : std::string();
        answer.data = {{"waresid", waresId}, {"state", kPaidState}};
    } else {
        answer.eventId = kPayClosedEvent;
    }

    auto name = request.texts.find("feename");
    eng::log("host: purchase of '%s' taken; answering %d in %lld ms",
             name != request.texts.end() ? name->second.c_str() : "", answer.eventId,
             static_cast<long long>(options_.answerDelay.count()));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;
        answers_.push_back(std::move(answer));
        if (options_.onEngineClock) return true;
        // Starting it under the lock keeps two simultaneous purchases from creating two threads.
        // The new thread waits for the mutex until this block ends.
        if (!answerer_.joinable()) answerer_ = std::thread(&DesktopHostBridge::answerLoop, this);
    }
    wake_.notify_all();
    return true;
}

void DesktopHostBridge::giveDueAnswers() {
    if (!options_.onEngineClock) return;
    // Read once for the whole call. A purchase taken at 1000 with the default delay is due at
    // 1300: a call at 1299 leaves it, one at 1300 gives it.
    const int64_t now = eng::Clock::nowMs();
    for (;;) {
        Answer answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (answers_.empty() || answers_.front().dueMs > now) return;
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
        // The lock is already released, so a receiver may start another purchase without
        // deadlocking on the mutex.
        eng::HostBridge::deliverEvent(answer.eventId, &answer.data);
    }
}

void DesktopHostBridge::answerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (answers_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < answers_.front().due) {
            // New answers join at the back, so the front stays the one to wait for. After any
            // wake-up, early or not, the loop tests everything again.
            wake_.wait_until(lock, answers_.front().due);
            continue;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        // Delivered unlocked: the receiver may take its time, and purchases may still come in.
        lock.unlock();
        eng::HostBridge::deliverEvent(answer.eventId, &answer.data);
        lock.lock();
    }
}

} // namespace host
