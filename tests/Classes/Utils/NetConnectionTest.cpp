/*
 * Runs NetConnection against a scripted loopback server and records what it posts as
 * "update_server_time". getData() starts a request whose answer comes back through the main-thread
 * queue, so a test sees it only while it runs that queue. An accepted reply is posted as its data
 * text, a failed request as null, and a reply of the wrong shape is logged without a post. The
 * server address and the timeout are static state shared between tests and have to be put back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ConfigServer.h"
#include "Utils/NetConnection.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/notify/NotificationCenter.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using configserver::bindLoopback;
using configserver::ConfigServer;

// What "update_server_time" carried: nullopt for null, the text of a string object.
class ServerTimeRecorder : public eng::Object {
public:
    // The text is copied during the post, so the recorder does not depend on how long the posted
    // object lives. The thread is noted beside it at the same index.
    void onServerTime(eng::Object* object) {
        threads.push_back(std::this_thread::get_id());
        if (!object) {
            posts.emplace_back();
        } else if (auto* s = dynamic_cast<eng::StringValue*>(object)) {
            posts.emplace_back(s->value);
        } else {
            // A marker that matches no expected value, so an object of the wrong type fails the
            // comparison instead of passing as null.
            posts.emplace_back("<not a string object>");
        }
    }
    std::vector<std::optional<std::string>> posts;
    std::vector<std::thread::id> threads;
};

class NetConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A proxy set in the environment could otherwise take the loopback requests away from the
        // test server. Both spellings are set because either may be the one that is read.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }
    void SetUp() override {
        // Work left by earlier tests runs before the recorder listens, so its posts are not
        // counted here.
        eng::MainThreadQueue::instance().runPending();
        eng::NotificationCenter::instance().addObserver(&recorder_, &ServerTimeRecorder::onServerTime,
                                                        "update_server_time");
    }
    void TearDown() override {
        // Let late answers land before the recorder goes.
        pumpUntil([] { return eng::HttpClient::instance().outstanding() == 0; });
        eng::MainThreadQueue::instance().runPending();
        eng::NotificationCenter::instance().removeAllObservers(&recorder_);
        // Without this a later test would inherit the address, or the 200 ms timeout that one test
        // sets.
        NetConnection::setServerBase("");
        NetConnection::setRequestTimeout(30s);
        eng::AutoreleasePool::instance().drain();
    }

    // Runs main-thread work until `done` holds or the limit passes.
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            // Work runs before the check, since the conditions passed in depend on what that work
            // changes.
            eng::MainThreadQueue::instance().runPending();
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        // A last run after the limit, so that work queued during the final sleep still counts.
        eng::MainThreadQueue::instance().runPending();
        return done();
    }
    // Returns as soon as n posts are there, even if there are more; tests that need the exact
    // number check it themselves.
    bool waitForPosts(size_t n) { return pumpUntil([&] { return recorder_.posts.size() >= n; }); }

    ServerTimeRecorder recorder_;
};

TEST_F(NetConnectionTest, GoodReplyPostsTheDataTextOnTheMainThread) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    server.answer("200 OK", R"({"code":1,"data":"500&&600"})");
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    // Compared again after the pool is drained: an equal count shows that the exchange left no
    // engine object behind.
    long before = eng::Object::liveCount();

    NetConnection::getInstance()->getData();
    ASSERT_TRUE(waitForPosts(1));
    // Gives the request time to finish completely before live objects are counted.
    pumpUntil([] { return eng::HttpClient::instance().outstanding() == 0; }, 200ms);

    ASSERT_EQ(recorder_.posts.size(), 1u);
    EXPECT_EQ(recorder_.posts[0], std::optional<std::string>("500&&600"));
    EXPECT_EQ(recorder_.threads[0], std::this_thread::get_id());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /mobile/voidmantle_config.php HTTP/1.1\r\n", 0), 0u)
        << server.requests()[0];
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(eng::Object::liveCount(), before);
}

TEST_F(NetConnectionTest, RepliesOutsideTheAcceptedShapePostNothingAndFailuresPostNull) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base() + "/"));
    // Null tells listeners that the request itself failed. A reply that arrived but is not
    // acceptable stays silent, so listeners hear nothing of it.
    enum Posted { kText, kNull, kNothing };
    // The accepted shape is one object with the integer code 1 and a data string of two positive
    // ints joined by "&&". Spaces are allowed between the JSON tokens but not inside the data.
    // 2147483647 passes as the largest 32-bit int; one more is refused.
    const struct {
        const char* status;
        std::string body;
        Posted posted;
        std::string text = "";
    } cases[] = {
        {"200 OK", R"({ "code" : 1 , "data" : "1700000000&&1800" })", kText, "1700000000&&1800"},
        {"200 OK", R"({"code":0,"code":1,"data":"1&&2"})", kText, "1&&2"},   // the last "code" counts
        {"200 OK", R"({"code":1,"code":0,"data":"1&&2"})", kNothing},
        {"200 OK", R"({"code":0,"data":"1&&2"})", kNothing},
        {"200 OK", R"({"code":"1","data":"1&&2"})", kNothing},
        {"200 OK", R"({"code":1.0,"data":"1&&2"})", kNothing},
        {"200 OK", R"({"code":1,"data":"1&&2","extra":3})", kNothing},
        {"200 OK", R"({"code":"code":1,"data":"1&&2"})", kNothing},
        {"200 OK", R"({"code":1,"data":"x)", kNothing},
        {"200 OK", R"({"code":1})", kNothing},
        {"200 OK", R"({"code":1,"data":500})", kNothing},
        {"200 OK", R"([{"code":1,"data":"1&&2"}])", kNothing},
        {"200 OK", "", kNothing},
        {"200 OK", R"({"code":1,"data":"0&&600"})", kNothing},
        {"200 OK", R"({"code":1,"data":"500&&0"})", kNothing},
        {"200 OK", R"({"code":1,"data":"-500&&600"})", kNothing},
        {"200 OK", R"({"code":1,"data":"500&&6.5"})", kNothing},
        {"200 OK", R"({"code":1,"data":" 500&&600"})", kNothing},
        {"200 OK", R"({"code":1,"data":"500&&"})", kNothing},
        {"200 OK", R"({"code":1,"data":"&&600"})", kNothing},
        {"200 OK", R"({"code":1,"data":"500&600"})", kNothing},
        {"200 OK", R"({"code":1,"data":"500&&600&&7"})", kNothing},
        {"200 OK", R"({"code":1,"data":"500&&2147483648"})", kNothing},   // beyond an int
        {"200 OK", R"({"code":1,"data":"500&&2147483647"})", kText, "500&&2147483647"},
        {"500 Internal Server Error", R"({"code":1,"data":"500&&600"})", kNull},   // a failed request
        {"404 Not Found", "", kNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.body);
        server.answer(c.status, c.body);
        // Posts pile up over the whole table, so each case is measured against the count just
        // before its own request.
        const size_t before = recorder_.posts.size();
        NetConnection::getInstance()->getData();
        ASSERT_TRUE(pumpUntil([] { return eng::HttpClient::instance().outstanding() == 0; }));
        // Runs whatever is still queued once the client is done, or a case that expects no post
        // could pass too early.
        eng::MainThreadQueue::instance().runPending();
        if (c.posted == kNothing) {
            EXPECT_EQ(recorder_.posts.size(), before);
        } else {
            ASSERT_EQ(recorder_.posts.size(), before + 1);
            EXPECT_EQ(recorder_.posts.back(),
                      c.posted == kText ? std::optional<std::string>(c.text) : std::nullopt);
        }
    }
    // One request per case, so failed ones are not repeated either.
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(NetConnectionTest, BadReplyIsLoggedWithTheReason) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    server.answer("200 OK", R"({"code":0,"data":"1&&2"})");
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    eng::LogCapture log;
    NetConnection::getInstance()->getData();
    // No post follows such a reply, so the log line is the sign that it has been handled.
    ASSERT_TRUE(pumpUntil([&] { return log.containsSubstring("bad server-time reply"); }));
    EXPECT_TRUE(log.contains("NetConnection: bad server-time reply from " + server.base() +
                             "/mobile/voidmantle_config.php: code is not 1"));
    EXPECT_TRUE(recorder_.posts.empty());
}

TEST_F(NetConnectionTest, RequestsInFlightAreAnsweredEachOnItsOwn) {
    ConfigServer server;
    ASSERT_TRUE(server.ok());
    server.answer("200 OK", R"({"code":1,"data":"500&&600"})");
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    NetConnection::getInstance()->getData();
    // The queue is not run between the two calls, so the first answer cannot have been handled
    // yet. Two posts show that the second request neither replaces the first nor is merged with
    // it.
    NetConnection::getInstance()->getData();
    ASSERT_TRUE(waitForPosts(2));
    pumpUntil([] { return eng::HttpClient::instance().outstanding() == 0; }, 200ms);
    EXPECT_EQ(recorder_.posts, (std::vector<std::optional<std::string>>{"500&&600", "500&&600"}));
}

TEST_F(NetConnectionTest, TimeOutPostsNull) {
    ConfigServer server(/*silent=*/true);
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(NetConnection::setServerBase(server.base()));
    // Well below the five seconds that waitForPosts() allows, so the null arrives while the test
    // is still waiting.
    NetConnection::setRequestTimeout(200ms);
    NetConnection::getInstance()->getData();
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(recorder_.posts[0], std::nullopt);
}

TEST_F(NetConnectionTest, RefusedConnectionPostsNull) {
    int port = 0;
    // The descriptor stays open until the end of the test, which keeps the port from being taken
    // by a process that would answer.
    int fd = bindLoopback(port, /*listening=*/false);   // bound, not listening: refused
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(NetConnection::setServerBase("http://127.0.0.1:" + std::to_string(port)));
    NetConnection::getInstance()->getData();
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(recorder_.posts[0], std::nullopt);
    ::close(fd);
}

TEST_F(NetConnectionTest, NoAddressPostsNullWithoutARequest) {
    ASSERT_TRUE(NetConnection::setServerBase(""));
    size_t outstanding = eng::HttpClient::instance().outstanding();
    eng::LogCapture log;

    NetConnection::getInstance()->getData();
    EXPECT_TRUE(recorder_.posts.empty());   // never from inside getData()
    EXPECT_EQ(eng::HttpClient::instance().outstanding(), outstanding);
    // The null is queued like the answer to a real request, so callers of getData() meet the same
    // order of events with or without an address.
    eng::MainThreadQueue::instance().runPending();

    EXPECT_EQ(recorder_.posts, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_TRUE(log.contains("NetConnection: no configuration server address is set"));
}

TEST_F(NetConnectionTest, OnlyTheServerTimeTagIsRead) {
    eng::HttpResponse other;
    other.success = true;
    other.tag = "Other";
    // This body would be accepted under the right tag, so the tag alone explains why nothing is
    // posted.
    const std::string body = R"({"code":1,"data":"1&&2"})";
    other.body.assign(body.begin(), body.end());
    NetConnection::getInstance()->httpReqFinished(&other);
    EXPECT_TRUE(recorder_.posts.empty());

    // A failure is announced whatever the tag.
    other.success = false;
    NetConnection::getInstance()->httpReqFinished(&other);
    EXPECT_EQ(recorder_.posts, (std::vector<std::optional<std::string>>{std::nullopt}));
}

// Exactly one slash ends up between base and path, a path in the base is kept, and the scheme may
// be in capitals. An empty base gives an empty URL, not a bare path.
TEST(NetConnectionAddressTest, BaseIsJoinedWithTheEndpointPath) {
    const struct {
        const char* base;
        const char* url;
    } cases[] = {
        {"", ""},
        {"https://config.example.org", "https://config.example.org/mobile/voidmantle_config.php"},
        {"https://config.example.org/", "https://config.example.org/mobile/voidmantle_config.php"},
        {"HTTP://10.0.0.2:8080/game", "HTTP://10.0.0.2:8080/game/mobile/voidmantle_config.php"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ASSERT_TRUE(NetConnection::setServerBase(c.base));
        EXPECT_EQ(NetConnection::requestUrl(), c.url);
    }
    // These tests have no fixture to put the static address back.
    NetConnection::setServerBase("");
}

// The endpoint path is appended to the base, so after "?id=1" or "#top" it would become part of
// the query or fragment. A refused address leaves the one set before in force.
TEST(NetConnectionAddressTest, AddressesThatCannotTakeThePathAreRefused) {
    ASSERT_TRUE(NetConnection::setServerBase("https://config.example.org"));
    eng::LogCapture log;
    for (const char* bad : {"config.example.org", "ftp://config.example.org", "file:///etc",
                            "https://config.example.org/?id=1", "https://config.example.org/#top",
                            "https://config example.org"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(NetConnection::setServerBase(bad));
        EXPECT_EQ(NetConnection::serverBase(), "https://config.example.org");
    }
    EXPECT_TRUE(log.containsSubstring("refused: an http or https address is needed"));
    NetConnection::setServerBase("");
}

} // namespace
