/*
 * Drives the free functions that pass the game's requests to the platform host, first with no host
 * installed and then through a fake that records calls and gives preset answers. The fake is
 * installed globally, so each one lives inside a single test body and removes itself at its end.
 * The HTTP test takes another path: a real loopback server answers from its own thread, and the
 * response comes back through the main-thread queue, which the test has to run itself.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "FakeHostBridge.h"
#include "Utils/HostCalls.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Values.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/HostBridge.h"

using namespace std::chrono_literals;

namespace {

// Autoreleased objects, such as the update offer, stay alive until the pool is drained, so
// draining after each test keeps them from piling up into the next.
class HostCallsTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

TEST_F(HostCallsTest, WithoutAHostEveryCallIsNeutral) {
    ASSERT_FALSE(eng::HostBridge::hasHost());
    EXPECT_FALSE(isNetworkOK());

    // Starts non-empty to show that the output is overwritten with an empty string, not left
    // alone, when no host can answer.
    std::string version = "stale";
    getAppVersion(version);
    EXPECT_EQ(version, "");

    EXPECT_EQ(checkAppVersion(), nullptr);

    eng::Dictionary* request = eng::Dictionary::create();
    request->setString("feename", "gems_1");
    EXPECT_EQ(startPay(request), 0);

    // These calls give no result to compare; the check is that they return normally with no host
    // to serve them.
    openURL("https://example.org/");
    quitApplication();
    rateGame(123456789u);
    rateGameFinished();
}

TEST_F(HostCallsTest, CallsReachTheHostAndItsAnswersComeBack) {
    FakeHostBridge host;
    openURL("https://example.org/credits");
    quitApplication();
    EXPECT_EQ(host.urlsOpened, std::vector<std::string>{"https://example.org/credits"});
    EXPECT_EQ(host.quits, 1);

    EXPECT_TRUE(isNetworkOK());
    host.reachable = false;
    EXPECT_FALSE(isNetworkOK());

    std::string version;
    getAppVersion(version);
    host.version = "changed";
    EXPECT_EQ(version, "2.3.1");   // the caller's own copy

    eng::LogCapture log;
    // A null URL ends in a logged assertion before the host is reached, so the count stays at the
    // one URL opened above.
    openURL(nullptr);
    EXPECT_EQ(host.urlsOpened.size(), 1u);
    EXPECT_TRUE(log.contains("Assert failed: openURL without a URL"));
}

// The request is split into a text map and an integer map, and a value is taken only when its type
// fits its key. In the second request the price "5" is a string and the feename 7 an integer, so
// both vanish, while feeid 3 goes through.
TEST_F(HostCallsTest, PaymentRequestCarriesOnlyItsKeysWithTheirTypes) {
    FakeHostBridge host;
    {
        eng::Dictionary* request = eng::Dictionary::create();
        request->setString("feename", "gems_1");
        request->setInt("price", 1);
        EXPECT_EQ(startPay(request), 1);
        ASSERT_EQ(host.payments.size(), 1u);
        EXPECT_EQ(host.payments[0].texts, (eng::HostTable{{"feename", "gems_1"}}));
        EXPECT_EQ(host.payments[0].integers, (std::map<std::string, int>{{"price", 1}}));
    }
    {
        // A key under the wrong type is left out, and so is any key the host does not know.
        eng::Dictionary* request = eng::Dictionary::create();
        request->setString("feenumber", "987654321");
        request->setString("feecode", "12345678901201");
        request->setString("tip", "t");
        request->setString("successtip", "s");
        request->setString("price", "5");
        request->setInt("feeid", 3);
        request->setInt("feename", 7);
        request->setString("other", "x");
        EXPECT_EQ(startPay(request), 1);
        ASSERT_EQ(host.payments.size(), 2u);
        EXPECT_EQ(host.payments[1].texts, (eng::HostTable{{"feenumber", "987654321"},
                                                          {"feecode", "12345678901201"},
                                                          {"tip", "t"},
                                                          {"successtip", "s"}}));
        EXPECT_EQ(host.payments[1].integers, (std::map<std::string, int>{{"feeid", 3}}));
    }

    // The fake records a request before it refuses it, so this empty one is the third payment; the
    // null one below adds none.
    host.takesPayments = false;
    EXPECT_EQ(startPay(eng::Dictionary::create()), 0);

    eng::LogCapture log;
    EXPECT_EQ(startPay(nullptr), 0);
    EXPECT_EQ(host.payments.size(), 3u);
    EXPECT_TRUE(log.contains("Assert failed: startPay without a request"));
}

TEST_F(HostCallsTest, UpdateOfferKeepsItsFiveKeys) {
    FakeHostBridge host;
    // The fake has no offer by default, and that comes back as a null pointer, not as an empty
    // dictionary.
    EXPECT_EQ(checkAppVersion(), nullptr);

    host.updateOffer = eng::HostTable{{"VersionID", "1.4"}, {"FileURL", "https://example.org/a.apk"},
                                      {"Comment", "fixes"}, {"Extra", "dropped"}};
    eng::Dictionary* offer = checkAppVersion();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(eng::AutoreleasePool::instance().contains(offer));
    // Absent keys are not filled in: four entries go in, "Extra" is dropped and three come out.
    EXPECT_EQ(offer->size(), 3u);
    EXPECT_EQ(offer->getString("VersionID"), "1.4");
    EXPECT_EQ(offer->getString("FileURL"), "https://example.org/a.apk");
    EXPECT_NE(offer->getAs<eng::StringValue>("Comment"), nullptr);
    EXPECT_FALSE(offer->has("Extra"));
}

// One-shot HTTP server on 127.0.0.1: keeps the first request it reads and answers 200 "ok".
class OneShotServer {
public:
    // Binding to port 0 lets the system choose a free port, so getsockname() has to follow to
    // learn which. On failure the port stays 0 and no thread starts, which the test checks before
    // it connects.
    OneShotServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The thread is joined before the socket is closed, because serve() may still be polling or
    // accepting on it.
    ~OneShotServer() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    // The server thread fills request_ without a lock, so it may be read only after the join. The
    // call therefore blocks until serve() has ended.
    std::string request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    void serve() {
        pollfd p{fd_, POLLIN, 0};
        // Gives up after five seconds, or the joins would hang when no client connects.
        if (::poll(&p, 1, 5000) != 1) return;
        int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[4096];
        // The test's request is small: read until its body ("body=1") has arrived.
        for (int i = 0; i < 50 && request_.find("body=1") == std::string::npos; ++i) {
            // Each round waits at most 100 ms, so 50 rounds end in about five seconds even if the
            // client falls silent.
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 100) != 1) continue;
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            request_.append(buffer, static_cast<size_t>(n));
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ssize_t written = ::write(client, reply, sizeof reply - 1);
        (void)written;
        ::close(client);
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
};

class Receiver : public eng::Object {
public:
    void onResponse(eng::HttpResponse* response) {
        ok = response->success;
        body = response->bodyText();
        onMain = eng::AutoreleasePool::onMainThread();
        done = true;
    }
    bool ok = false;
    bool onMain = false;
    std::string body;
    bool done = false;
};

TEST_F(HostCallsTest, HttpRequestSendsTheBodyAndAnswersOnTheMainThread) {
    OneShotServer server;
    ASSERT_GT(server.port(), 0);
    eng::Retained<Receiver> receiver(new Receiver);
    // The handle holds its own reference; this gives up the one from new, so the handle is the
    // sole owner until a request retains the object.
    receiver->release();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/ask";
    startHttpRequest(url.c_str(), receiver.get(), &Receiver::onResponse, eng::HttpRequest::Method::Post, "body=1");
    EXPECT_GT(receiver->refCount(), 1u);   // kept alive while in flight

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The callback runs from runPending(), so sleeping alone would never see done set.
    while (!receiver->done && std::chrono::steady_clock::now() < deadline) {
        eng::MainThreadQueue::instance().runPending();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(receiver->done);
    EXPECT_TRUE(receiver->ok);
    EXPECT_TRUE(receiver->onMain);
    EXPECT_EQ(receiver->body, "ok");
    const std::string request = server.request();
    EXPECT_EQ(request.rfind("POST /ask ", 0), 0u) << request;
    EXPECT_NE(request.find("\r\n\r\nbody=1"), std::string::npos) << request;
}

} // namespace
