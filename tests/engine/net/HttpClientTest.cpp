/*
 * Runs the HTTP client against small servers on the loopback interface. A test starts a server on
 * its own thread, sends a request through the shared client and then pumps the main thread queue
 * until the callback has stored what it saw. The checks cover successful and failed replies,
 * timeouts, refused connections, unusable addresses, the lifetime of callback targets, shutdown
 * and process exit. Because callbacks arrive through the main thread queue, a test that does not
 * pump it sees no response.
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

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Object.h"
#include "engine/net/HttpClient.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A listening socket on 127.0.0.1 with an ephemeral port.
int listenOnLoopback(int& port, bool listening = true) {
    // Returns the descriptor, which the caller must close, or -1 on failure. With listening set to
    // false the port is reserved but refuses connections.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so parallel test runs do not collide; getsockname
    // below finds out which one it was.
    addr.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    if (listening && ::listen(fd, 8) != 0) return -1;
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Tiny HTTP server for one test. It answers each request through `handler`
// (raw request in, raw response out), or holds connections open unanswered
// when there is no handler. It stops by itself after ten seconds at most.
class TestServer {
public:
    using Handler = std::function<std::string(const std::string& request)>;

    explicit TestServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = listenOnLoopback(port_);
        // The thread starts in the constructor body, after the members have been initialised,
        // because serve uses the stop flag, the counter and the mutex declared after thread_.
        if (fd_ >= 0) thread_ = std::thread([this] { serve(); });
    }
    ~TestServer() {
        // The order matters: raise the flag, wait for the thread to notice it, and only then close
        // the socket the thread polls.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    // Tests check this first, since a constructor that could not get a socket starts no thread and
    // just leaves fd_ at -1.
    bool ok() const { return fd_ >= 0; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int accepted() const { return accepted_; }
    // Returns a copy made under the lock, because the server thread may append while the test is
    // reading.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // Content-Length is counted from the string's size, so bodies with zero bytes are announced in
    // full. Closing after each reply matches serve, which handles one request per connection.
    static std::string reply(const std::string& status, const std::string& body) {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void serve() {
        // A test that goes wrong cannot keep the thread, and the destructor waiting for it,
        // running forever.
        const auto deadline = Clock::now() + 10s;
        std::vector<int> held;
        while (!stop_ && Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting at most 20 ms at a time lets the loop notice stop_ soon, where a blocking
            // accept could hold up the destructor's join.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++accepted_;
            if (!handler_) {
                // The connection stays open without an answer, so the client sees a server that
                // accepted it and then went silent. Closing it here would end the request early
                // instead of letting it time out.
                held.push_back(c);
                continue;
            }
            std::string request = readRequest(c, deadline);
            {
                // The request is recorded before the reply goes out, so a test that has received
                // its response will also find the request in requests(). The lock is released
                // before the handler runs.
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            std::string response = handler_(request);
            for (size_t sent = 0; sent < response.size();) {
                // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
                // connection closed by the client into an error return; otherwise SIGPIPE could
                // end the whole test process.
                ssize_t n = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
        for (int c : held) ::close(c);
    }

    // Headers, then as many body bytes as Content-Length says.
    std::string readRequest(int c, Clock::time_point deadline) {
        std::string data;
        // The length is unknown until the headers are complete, so npos keeps the loop reading
        // until then.
        size_t wanted = std::string::npos;
        while (!stop_ && Clock::now() < deadline && data.size() < wanted) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
            // Searches the whole buffer each time, because the blank line may be split across two
            // reads.
            size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos && wanted == std::string::npos) {
                size_t length = 0;
                size_t at = data.find("Content-Length: ");
                // Only a match before the blank line is a header; the same words in a body are
                // ignored. The name with its colon and space is 16 characters long, so the number
                // starts there. Without the header the length stays 0.
                if (at != std::string::npos && at < end) length = std::stoul(data.substr(at + 16));
                // Adds the four characters of the blank line. If it is found at offset 100 and the
                // length is 23, reading goes on until 127 bytes have arrived.
                wanted = end + 4 + length;
            }
        }
        return data;
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Runs main-thread work until `done` holds or the limit passes.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        // Callbacks run inside this call, on the thread that pumps, so done can read what they
        // stored without a lock.
        eng::MainThreadQueue::instance().runPending();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    // One last round after the limit, so that work queued during the final sleep still counts.
    eng::MainThreadQueue::instance().runPending();
    return done();
}

// What a callback saw, copied out of the response.
struct Seen {
    std::optional<eng::HttpResponse> response;
    std::thread::id thread;

    eng::HttpClient::ResponseCallback callback() {
        return [this](eng::HttpResponse* r) {
            // Takes a copy because the test looks at the response after the callback has returned.
            response = *r;
            thread = std::this_thread::get_id();
        };
    }
    bool arrived() const { return response.has_value(); }
};

class Receiver : public eng::Object {
public:
    void onResponse(eng::HttpResponse* r) { tags.push_back(r->tag); }
    std::vector<std::string> tags;
};

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The loopback servers must be reached directly even where a proxy is configured.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }
    // Runs whatever an earlier test left in the shared queue, so that its callbacks do not turn up
    // in the middle of this one.
    void SetUp() override { eng::MainThreadQueue::instance().runPending(); }
};

} // namespace

TEST_F(HttpClientTest, GetDeliversBodyStatusAndTagOnTheMainThread) {
    // The explicit length of 11 keeps the zero byte and what follows it; a plain C string would
    // stop after "fleet". The body thus shows that arbitrary bytes survive the trip.
    const std::string body("fleet\0data\xff", 11);
    TestServer server([&](const std::string&) { return TestServer::reply("200 OK", body); });
    ASSERT_TRUE(server.ok());

    Seen seen;
    eng::HttpClient::instance().get(server.url("/galaxy?id=7"), "galaxy-7", seen.callback());
    ASSERT_TRUE(pumpUntil([&] { return seen.arrived(); }));

    const auto& r = *seen.response;
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.bodyText(), body);
    EXPECT_EQ(r.tag, "galaxy-7");
    EXPECT_EQ(r.url, server.url("/galaxy?id=7"));
    EXPECT_TRUE(r.error.empty());
    // The test itself pumps the queue, so its own thread must be the one the callback ran on.
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    ASSERT_EQ(server.requests().size(), 1u);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix check on the request line.
    EXPECT_EQ(server.requests()[0].rfind("GET /galaxy?id=7 HTTP/1.1\r\n", 0), 0u) << server.requests()[0];
}

TEST_F(HttpClientTest, OnlyTwoHundredsCountAsSuccess) {
    struct Case { const char* status; long code; bool success; };
    const Case cases[] = {
        {"200 OK", 200, true},
        {"204 No Content", 204, true},
        {"301 Moved Permanently", 301, false},   // no Location: nothing to follow
        {"404 Not Found", 404, false},
        {"500 Internal Server Error", 500, false},
    };
    for (const auto& c : cases) {
        // A 204 reply carries no body by definition, so its expected text is empty.
        const std::string body = c.code == 204 ? "" : std::string("page ") + c.status;
        TestServer server([&](const std::string&) { return TestServer::reply(c.status, body); });
        ASSERT_TRUE(server.ok());
        Seen seen;
        // Captures the log per case: a success must log nothing, while a failure must log the
        // method, the address and the same error text the response carries.
        eng::LogCapture capture;
        eng::HttpClient::instance().get(server.url("/x"), "t", seen.callback());
        ASSERT_TRUE(pumpUntil([&] { return seen.arrived(); })) << c.status;

        const auto& r = *seen.response;
        EXPECT_EQ(r.success, c.success) << c.status;
        EXPECT_EQ(r.status, c.code);
        EXPECT_EQ(r.bodyText(), body);   // an error page's body is still handed over
        if (c.success) {
            EXPECT_TRUE(capture.lines().empty());
        } else {
            EXPECT_EQ(r.error, "HTTP status " + std::to_string(c.code));
            EXPECT_TRUE(capture.contains("HTTP GET " + server.url("/x") + " failed: " + r.error));
        }
    }
}

TEST_F(HttpClientTest, PostBodyAndHeadersReachTheServer) {
    TestServer server([](const std::string&) { return TestServer::reply("201 Created", "stored"); });
    ASSERT_TRUE(server.ok());
    // 18 characters, a zero byte and "tail" make 23, so a client that measured the body as a C
    // string would send only the first 18.
    const std::string payload("score=900&name=Ada\0tail", 23);

    Seen seen;
    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::Post;
    request.url = server.url("/submit");
    request.tag = "score";
    request.body = payload;
    request.headers = {"Content-Type: application/octet-stream", "X-Build: 42"};
    request.callback = seen.callback();
    eng::HttpClient::instance().send(std::move(request));
    ASSERT_TRUE(pumpUntil([&] { return seen.arrived(); }));

    EXPECT_TRUE(seen.response->success) << seen.response->error;
    EXPECT_EQ(seen.response->status, 201);
    EXPECT_EQ(seen.response->bodyText(), "stored");
    EXPECT_EQ(seen.response->tag, "score");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string got = server.requests()[0];
    EXPECT_EQ(got.rfind("POST /submit HTTP/1.1\r\n", 0), 0u) << got;
    // The line breaks on both sides make sure the header stands on a line of its own and is not
    // part of another one.
    EXPECT_NE(got.find("\r\nX-Build: 42\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("\r\nContent-Type: application/octet-stream\r\n"), std::string::npos) << got;
    ASSERT_GE(got.size(), payload.size());
    // The body is the end of the raw request, so comparing the tail checks it byte for byte,
    // including the zero.
    EXPECT_EQ(got.substr(got.size() - payload.size()), payload);

    // The convenience form sends a plain body too.
    Seen second;
    eng::HttpClient::instance().post(server.url("/again"), "k=v", "again", second.callback());
    ASSERT_TRUE(pumpUntil([&] { return second.arrived(); }));
    EXPECT_TRUE(second.response->success) << second.response->error;
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].substr(server.requests()[1].size() - 3), "k=v");
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    // Without a handler the server accepts the connection and stays silent, which leaves the
    // client's own time limit as the way out.
    TestServer server(nullptr);
    ASSERT_TRUE(server.ok());
    Seen seen;
    eng::LogCapture capture;
    eng::HttpClient::instance().get(server.url("/slow"), "slow", seen.callback(), 1000ms);
    // The pump waits much longer than the one second given to the request, so a slow machine does
    // not fail the test before the timeout is reported.
    ASSERT_TRUE(pumpUntil([&] { return seen.arrived(); }, 8s));

    const auto& r = *seen.response;
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.tag, "slow");
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // The connection itself was made, so the timeout was spent waiting for an answer and not on
    // connecting. No status line came, hence status 0.
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_TRUE(capture.containsSubstring("HTTP GET " + server.url("/slow") + " failed"));
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    // Bound but not listening: the port is ours, and a connection to it is refused.
    int port = 0;
    // The socket stays open until the response has arrived; closing it sooner would free the port
    // for another process that might answer.
    int fd = listenOnLoopback(port, false);
    ASSERT_GE(fd, 0);
    Seen seen;
    eng::LogCapture capture;
    eng::HttpClient::instance().get("http://127.0.0.1:" + std::to_string(port) + "/", "refused", seen.callback());
    ASSERT_TRUE(pumpUntil([&] { return seen.arrived(); }));
    ::close(fd);

    EXPECT_FALSE(seen.response->success);
    EXPECT_EQ(seen.response->status, 0);
    EXPECT_EQ(seen.response->tag, "refused");
    EXPECT_FALSE(seen.response->error.empty());
    EXPECT_TRUE(capture.containsSubstring("failed: "));
}

TEST_F(HttpClientTest, BadUrlsFailWithoutTraffic) {
    // An empty address, a missing host, a port above 65535 and two schemes other than HTTP. Each
    // must still reach the callback with an error, so callers need no separate path for a bad
    // address.
    const char* urls[] = {"", "http://", "http://127.0.0.1:99999/", "ftp://127.0.0.1/file", "file:///etc/hostname"};
    for (const char* url : urls) {
        Seen seen;
        eng::LogCapture capture;
        eng::HttpClient::instance().get(url, "bad", seen.callback());
        ASSERT_TRUE(pumpUntil([&] { return seen.arrived(); })) << url;
        EXPECT_FALSE(seen.response->success) << url;
        EXPECT_FALSE(seen.response->error.empty()) << url;
    }
}

TEST_F(HttpClientTest, CallbackTargetIsRetainedUntilDelivery) {
    TestServer server([](const std::string&) { return TestServer::reply("200 OK", "ok"); });
    ASSERT_TRUE(server.ok());
    auto* receiver = new Receiver();
    eng::HttpClient::instance().get(server.url("/"), "for-receiver", {receiver, &Receiver::onResponse});
    // One reference belongs to the test and one to the pending callback, so the receiver would
    // survive even if the test released its own before delivery.
    EXPECT_EQ(receiver->refCount(), 2u);

    ASSERT_TRUE(pumpUntil([&] { return !receiver->tags.empty(); }));
    EXPECT_EQ(receiver->tags, std::vector<std::string>{"for-receiver"});
    // Delivery has given the callback's reference back, leaving the test's own for the release
    // below.
    EXPECT_EQ(receiver->refCount(), 1u);
    receiver->release();
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsInFlightAndTheClientStartsAgain) {
    TestServer hang(nullptr);
    TestServer answer([](const std::string&) { return TestServer::reply("200 OK", "back"); });
    ASSERT_TRUE(hang.ok() && answer.ok());

    auto& client = eng::HttpClient::instance();
    // Sized up front because the callbacks keep pointers to the elements; growing the vector later
    // would move them.
    std::vector<Seen> seen(6);
    client.get(hang.url("/a"), "in-flight", seen[0].callback(), 60s);
    // Waits until the server has accepted the first request, so that one is really in flight when
    // shutdown comes. The 60 second limits keep timeouts out of the picture.
    const auto until = Clock::now() + 5s;
    while (hang.accepted() < 1 && Clock::now() < until) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(hang.accepted(), 1);
    // More than run at once, so some are still queued when the worker stops.
    for (size_t i = 1; i < seen.size(); ++i) client.get(hang.url("/q"), "queued", seen[i].callback(), 60s);

    client.shutdown();
    // Nothing is outstanding once shutdown returns, yet the callbacks still wait in the main
    // thread queue and arrive with the pumping below.
    EXPECT_EQ(client.outstanding(), 0u);
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& s : seen) if (!s.arrived()) return false;
        return true;
    }));
    for (auto& s : seen) {
        EXPECT_FALSE(s.response->success);
        // Started and queued requests end alike: each gets its callback with this error instead of
        // being dropped silently.
        EXPECT_EQ(s.response->error, "aborted");
    }
    EXPECT_EQ(seen[0].response->tag, "in-flight");

    Seen after;
    // A new request is enough to bring the client back after a shutdown; the test makes no
    // separate start call.
    client.get(answer.url("/"), "after", after.callback());
    ASSERT_TRUE(pumpUntil([&] { return after.arrived(); }));
    EXPECT_TRUE(after.response->success) << after.response->error;
    EXPECT_EQ(after.response->bodyText(), "back");
}

// Child side of the exit test: a request waits on a server that never answers
// when the process exits.
[[noreturn]] void exitWithARequestInFlight() {
    alarm(20);   // a worker that cannot be stopped would hold the exit for the request's minute
    // Registered before the client exists, so it runs after the client's own exit
    // handler: by then the request must have been aborted and answered.
    std::atexit([] {
        // Each failure has its own exit code, so the death test's output tells which step went
        // wrong. _Exit is used because calling exit again from an exit handler is undefined.
        if (eng::HttpClient::instance().outstanding() != 0) std::_Exit(5);
        // Nothing pumps the queue in this process, so the aborted request's callback must still be
        // waiting there, exactly once.
        if (eng::MainThreadQueue::instance().pending() != 1) std::_Exit(6);
    });
    int port = 0;
    int fd = listenOnLoopback(port);
    auto* receiver = new Receiver();
    eng::HttpClient::instance().get("http://127.0.0.1:" + std::to_string(port) + "/", "exit",
                                    {receiver, &Receiver::onResponse}, 60s);
    pollfd p{fd, POLLIN, 0};
    // A waiting connection proves that the worker has started the request; exiting sooner might
    // catch it still queued.
    if (::poll(&p, 1, 5000) != 1) std::_Exit(3);
    if (::accept(fd, nullptr, nullptr) < 0) std::_Exit(4);
    // exit runs the registered handlers in reverse order of registration, which is what this test
    // relies on. The code 0 is reached only if the handler above found nothing wrong.
    std::exit(0);
}

using HttpClientDeathTest = HttpClientTest;

TEST_F(HttpClientDeathTest, ProcessExitWithARequestInFlightIsClean) {
    // In this style the child starts the test program afresh instead of carrying on from a fork,
    // which matters because earlier tests may have left a client thread running in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithARequestInFlight(), ::testing::ExitedWithCode(0), "");
}
