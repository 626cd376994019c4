#pragma once
// Shared HTTP client. Requests run on one worker thread; each request gets
// exactly one response, delivered on the main thread through MainThreadQueue.
// Peer and host certificates are always verified.

#include <chrono>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace eng {

class HttpClient {
public:
    using ResponseCallback = Callback<HttpResponse*>;

    // Lives for the whole process; at exit the worker aborts what is in flight and is joined.
    static HttpClient& instance();

    // Any thread. The callback runs on the main thread.
    void send(HttpRequest request);
    void get(const std::string& url, const std::string& tag, ResponseCallback callback,
             std::chrono::milliseconds timeout = std::chrono::milliseconds{0});
    void post(const std::string& url, const std::string& body, const std::string& tag,
              ResponseCallback callback, std::chrono::milliseconds timeout = std::chrono::milliseconds{0});

    // Defaults for requests that set none. A default request time-out of zero means no limit.
    void setConnectTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds connectTimeout() const;
    void setDefaultTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds defaultTimeout() const;

    // Requests sent whose response has not been posted to the main thread yet.
    size_t outstanding() const;

    // Aborts queued and running requests (each is answered as failed with
    // "aborted") and joins the worker. A later send() starts a new one.
    void shutdown();

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
