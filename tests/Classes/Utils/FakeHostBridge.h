#pragma once
// A host for tests: records what the game asked of it and answers as configured.
// Installs itself for its lifetime; main thread, like the calls it serves.

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

class FakeHostBridge final : public eng::HostBridge {
public:
    FakeHostBridge() { eng::HostBridge::install(this); }
    ~FakeHostBridge() override { eng::HostBridge::install(nullptr); }

    void openWebBrowser(const std::string& url) override { urlsOpened.push_back(url); }
    void quitGame() override { ++quits; }
    std::string getVersion() override { return version; }
    std::optional<eng::HostTable> checkAppVersion() override { return updateOffer; }
    bool startIAPay(const eng::PaymentRequest& request) override {
        payments.push_back(request);
        return takesPayments;
    }
    bool isNetReachable() override { return reachable; }

    // Answers.
    std::string version = "2.3.1";
    std::optional<eng::HostTable> updateOffer;
    bool takesPayments = true;
    bool reachable = true;

    // What was asked.
    std::vector<std::string> urlsOpened;
    int quits = 0;
    std::vector<eng::PaymentRequest> payments;
};
