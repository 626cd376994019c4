/*
 * Runs a small HTTP server on a thread of its own, so that a test can make real requests without
 * leaving the machine. The constructor opens the port and starts the thread, which serves one
 * connection at a time; the test sets the answer and reads the requests from its own thread. A
 * mutex guards what both threads touch, and an atomic flag ends the loop. Check ok() before using
 * the address.
 */
#pragma once
// A configuration server on 127.0.0.1 for one test: it answers every request with the
// status and body it was last given, or, when silent, takes connections and never
// answers. It stops by itself after ten seconds at most.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace configserver {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A socket on 127.0.0.1 with an ephemeral port; -1 on failure.
inline int bindLoopback(int& port, bool listening) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the system choose a free one. Only
    // getsockname can tell which it was, so it has to come after bind.
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (listening && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

class ConfigServer {
public:
    explicit ConfigServer(bool silent = false) {
        fd_ = bindLoopback(port_, true);
        // A silent server has no thread at all: the kernel completes connections into the listen
        // queue and nobody reads them, so a client waits until its own timeout. The thread starts
        // in the body, when all members are ready.
        if (fd_ >= 0 && !silent) thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the thread uses the socket until it has been joined, so closing comes
    // last.
    ~ConfigServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    bool ok() const { return fd_ >= 0; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Status and body change under one lock, so a response never mixes an old status with a new
    // body.
    void answer(const std::string& status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        body_ = body;
    }
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        const auto deadline = SteadyClock::now() + 10s;
        while (!stop_ && SteadyClock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting at most 20 ms at a time lets the loop notice the stop flag soon, even when
            // no one connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string request;
            // Reads up to the blank line that ends the headers, which may arrive in several
            // pieces. A request body is not waited for.
            while (!stop_ && SteadyClock::now() < deadline && request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                char buf[2048];
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            std::string response;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Noted before the answer is sent, so a client that has its response will find its
                // request in the list.
                requests_.push_back(request);
                response = "HTTP/1.1 " + status_ + "\r\nContent-Length: " + std::to_string(body_.size()) +
                           "\r\nConnection: close\r\n\r\n" + body_;
            }
            for (size_t sent = 0; sent < response.size();) {
                // A send may take only part of the data, so the loop goes on from there.
                // MSG_NOSIGNAL turns a client that has hung up into an error return instead of a
                // signal that would end the test process.
                ssize_t n = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string status_ = "200 OK";
    std::string body_;
    std::vector<std::string> requests_;
};

} // namespace configserver
