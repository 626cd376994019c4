#pragma once
// The desktop's stand-in for the phone's host application: a purchase is answered after
// a short delay from a thread of its own, through the same entry a phone host calls;
// the network is always reachable; no page is opened; quitting asks the host loop to stop.
// In a scripted run the delay is counted on the engine's clock instead and the host loop
// gives the answers between frames, so they land on the same frame every time.

#include <atomic>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/HostBridge.h"

namespace host {

enum class PurchaseAnswer { Succeed, Fail };

// "succeed" or "fail", as the command line spells them; nothing for any other word.
std::optional<PurchaseAnswer> purchaseAnswerNamed(const std::string& name);

class DesktopHostBridge final : public eng::HostBridge {
public:
    static constexpr int kPayResultEvent = 500;
    static constexpr int kPayClosedEvent = 998;
    static constexpr const char* kPaidState = "102";

    struct Options {
        PurchaseAnswer purchases = PurchaseAnswer::Succeed;
        std::chrono::milliseconds answerDelay{300};
        std::string version = "1.0.0";
        bool onEngineClock = false;   // no thread: answers wait for giveDueAnswers()
    };

    DesktopHostBridge();
    explicit DesktopHostBridge(Options options);
    ~DesktopHostBridge() override;   // drops answers not yet given
    DesktopHostBridge(const DesktopHostBridge&) = delete;
    DesktopHostBridge& operator=(const DesktopHostBridge&) = delete;

    void openWebBrowser(const std::string& url) override;
    void quitGame() override;
    std::string getVersion() override;
    std::optional<eng::HostTable> checkAppVersion() override;
    // Answers 500 {"waresid": the request's "feeid", "state": "102"}, or 998 {} when
    // purchases fail.
    bool startIAPay(const eng::PaymentRequest& request) override;
    bool isNetReachable() override;

    // The host loop polls this once per frame.
    bool quitRequested() const { return quitRequested_.load(); }
    // On the engine's clock: gives, on the calling thread, every answer whose delay has
    // passed by eng::Clock::nowMs(). The host loop calls it before each frame.
    void giveDueAnswers();

private:
    struct Answer {
        std::chrono::steady_clock::time_point due;
        int64_t dueMs = 0;   // on the engine's clock
        int eventId;
        eng::HostTable data;
    };

    void answerLoop();

    const Options options_;
    std::atomic<bool> quitRequested_{false};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Answer> answers_;   // in due order: every answer waits the same delay
    bool stopping_ = false;
    std::thread answerer_;         // started with the first purchase
};

} // namespace host
