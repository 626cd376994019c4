/*
 * Runs HTTP requests on one worker thread with curl's multi interface and hands the results to the
 * main thread. send() wraps a request in a Transfer, queues it and starts or wakes the worker;
 * run() moves queued transfers into its own active list, drives them and passes them to finish()
 * or fail(). Both end in deliver(), which posts the callback to the main thread queue. The mutex
 * guards the queue, the worker handle and the stop flags; stop() joins the worker before the multi
 * handle goes away.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Object.h"

namespace eng {

namespace {

constexpr size_t kMaxParallel = 4;
// Both waits are upper limits in milliseconds: socket activity or curl_multi_wakeup() ends them
// sooner.
constexpr int kIdlePollMs = 5000;
constexpr int kBusyPollMs = 1000;

const char* methodName(HttpRequest::Method m) { return m == HttpRequest::Method::Post ? "POST" : "GET"; }

// One request on its way: the request, what has arrived so far, and the curl handle.
struct Transfer {
    // curl holds pointers into this object (the body, the error buffer, the Transfer itself), so
    // it must not move or die while its handle is in use. That is why transfers are passed around
    // by unique_ptr.
    HttpRequest request;
    Retained<Object> keepAlive;        // the callback's target, until delivery
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list, which curl does not
        // copy. It must already be out of the multi handle.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

} // namespace

// State shared by the callers and the worker. The timeouts and the counter are atomic, so they can
// be read and set without the mutex.
struct HttpClient::Impl {
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> queue;
    // Joinable from the send() that starts it until stop() moves it out; send() uses this to
    // decide between starting and waking.
    std::thread worker;
    CURLM* multi = nullptr;            // exists while a worker does
    // True from the stop request until the worker has been joined; send() refuses requests
    // meanwhile.
    bool stopping = false;
    bool exited = false;               // process exit: no new worker may start

    std::atomic<long long> connectTimeoutMs{15000};
    std::atomic<long long> defaultTimeoutMs{60000};
    std::atomic<size_t> outstanding{0};

    void run();
    bool start(Transfer& t);
    void finish(std::unique_ptr<Transfer> t, CURLcode result);
    void fail(std::unique_ptr<Transfer> t, const std::string& error);
    void deliver(std::unique_ptr<Transfer> t);
    void stop();
};

namespace {

// curl calls this on the worker for each piece of the body as it arrives. Returning any number
// other than n would make curl abort the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->response.body.insert(t->response.body.end(), data, data + n);
    return n;
}

} // namespace

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() = default;   // never runs: the instance is leaked

HttpClient& HttpClient::instance() {
    // Leaked on purpose, with the worker stopped by an exit handler: a late send()
    // from another static's teardown then finds a live object that refuses it.
    static HttpClient* client = [] {
        auto* c = new HttpClient();
        std::atexit([] {
            HttpClient& self = *client;
            {
                std::lock_guard<std::mutex> lock(self.impl_->mutex);
                // Set before stop(), which clears its own flag when done; without this a later
                // send() could start a new worker during exit.
                self.impl_->exited = true;
            }
            self.impl_->stop();
            // Comes after the worker is joined, when no transfer is using curl any more.
            curl_global_cleanup();
        });
        return c;
    }();
    return *client;
}

void HttpClient::send(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    // Read before the request is moved from on the next line. Holding the target keeps it alive
    // until its callback has run.
    t->keepAlive = request.callback.target();
    t->request = std::move(request);
    t->response.tag = t->request.tag;
    t->response.url = t->request.url;
    // Counted before the outcome is known; deliver() takes it off again for refused requests as
    // well.
    impl_->outstanding.fetch_add(1);

    std::unique_lock<std::mutex> lock(impl_->mutex);
    if (impl_->stopping || impl_->exited) {
        lock.unlock();
        // A refusal also goes through the main thread queue, so the callback does not run inside
        // send().
        impl_->fail(std::move(t), "aborted");
        return;
    }
    impl_->queue.push_back(std::move(t));
    // True for the first request and for the first one after shutdown(). The multi handle is made
    // before the thread starts, so the worker finds it ready.
    if (!impl_->worker.joinable()) {
        impl_->multi = curl_multi_init();
        if (!impl_->multi) {
            // The lock is still held, so the last entry is the one just pushed.
            std::unique_ptr<Transfer> refused = std::move(impl_->queue.back());
            impl_->queue.pop_back();
            lock.unlock();
            impl_->fail(std::move(refused), "cannot start the HTTP worker");
            return;
        }
        impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
    } else {
        // Without the wake an idle worker might leave the request waiting for up to 5000 ms.
        curl_multi_wakeup(impl_->multi);
    }
}

void HttpClient::get(const std::string& url, const std::string& tag, ResponseCallback callback,
                     std::chrono::milliseconds timeout) {
    HttpRequest r;
    r.method = HttpRequest::Method::Get;
    r.url = url;
    r.tag = tag;
    r.timeout = timeout;
    r.callback = std::move(callback);
    send(std::move(r));
}

void HttpClient::post(const std::string& url, const std::string& body, const std::string& tag,
                      ResponseCallback callback, std::chrono::milliseconds timeout) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = body;
    r.tag = tag;
    r.timeout = timeout;
    r.callback = std::move(callback);
    send(std::move(r));
}

void HttpClient::setConnectTimeout(std::chrono::milliseconds timeout) { impl_->connectTimeoutMs = timeout.count(); }
std::chrono::milliseconds HttpClient::connectTimeout() const { return std::chrono::milliseconds(impl_->connectTimeoutMs.load()); }
void HttpClient::setDefaultTimeout(std::chrono::milliseconds timeout) { impl_->defaultTimeoutMs = timeout.count(); }
std::chrono::milliseconds HttpClient::defaultTimeout() const { return std::chrono::milliseconds(impl_->defaultTimeoutMs.load()); }
size_t HttpClient::outstanding() const { return impl_->outstanding.load(); }

// Blocks until the worker has ended; unfinished requests are reported as "aborted". A later send()
// starts a new worker unless the process is exiting.
void HttpClient::shutdown() { impl_->stop(); }

void HttpClient::Impl::stop() {
    std::thread running;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Nothing to stop. A second caller arriving during a stop also returns here, without
        // waiting, because the first has moved the thread out.
        if (!worker.joinable()) return;
        stopping = true;
        curl_multi_wakeup(multi);
        // Moved out so the join happens without the mutex: run() needs it to see the flag and to
        // empty the queue, and would otherwise deadlock.
        running = std::move(worker);
    }
    running.join();
    std::lock_guard<std::mutex> lock(mutex);
    curl_multi_cleanup(multi);
    multi = nullptr;
    stopping = false;
}

void HttpClient::Impl::run() {
    // Touched by the worker alone, so it needs no lock.
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) break;
            // With 3 transfers active, one more is taken; the rest stay queued in order of
            // arrival.
            while (!queue.empty() && active.size() + incoming.size() < kMaxParallel) {
                incoming.push_back(std::move(queue.front()));
                queue.pop_front();
            }
        }
        // Set up outside the lock, so send() on another thread is not held up by curl.
        for (auto& t : incoming) {
            if (start(*t)) active.push_back(std::move(t));
            else fail(std::move(t), "cannot set up the request");
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        bool finishedAny = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied first, because removing the handle invalidates msg.
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> done = std::move(*it);
            active.erase(it);
            finish(std::move(done), result);
            finishedAny = true;
        }
        if (finishedAny) continue;   // a slot opened: take queued work before waiting
        curl_multi_poll(multi, nullptr, 0, active.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
    }

    // Reached once stopping is set. Handles leave the multi handle before fail() destroys their
    // transfers.
    for (auto& t : active) {
        curl_multi_remove_handle(multi, t->easy);
        fail(std::move(t), "aborted");
    }
    std::deque<std::unique_ptr<Transfer>> queued;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // stopping is still true, so send() adds nothing after this swap and no request is left
        // behind.
        queued.swap(queue);
    }
    for (auto& t : queued) fail(std::move(t), "aborted");
}

// Prepares the curl handle and adds it to the multi handle; data moves at the next
// curl_multi_perform(). On false the caller fails the transfer, whose destructor frees whatever
// was made so far.
bool HttpClient::Impl::start(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    const HttpRequest& r = t.request;

    // A positive value in the request wins; zero or less takes the client's setting as it is now,
    // so a changed default also reaches requests still queued.
    long long connectMs = r.connectTimeout.count() > 0 ? r.connectTimeout.count() : connectTimeoutMs.load();
    long long totalMs = r.timeout.count() > 0 ? r.timeout.count() : defaultTimeoutMs.load();

    bool ok = true;
    // Remembers a failure of any option, checked once at the end. NOSIGNAL matters because curl
    // runs off the main thread; the protocol lists hold redirects to http and https as well.
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "voidmantle"));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(0LL, connectMs))));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0LL, totalMs))));

    for (const auto& h : r.headers) {
        curl_slist* grown = curl_slist_append(t.headers, h.c_str());
        // On failure the old list is untouched and still owned by the transfer, so it is freed
        // with it.
        if (!grown) return false;
        t.headers = grown;
    }
    if (t.headers) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));

    // The body's size is given explicitly, so it may contain zero bytes.
    if (r.method == HttpRequest::Method::Post) {
        set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str()));   // the Transfer owns the bytes
    } else {
        set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    }
    if (!ok) return false;
    return curl_multi_add_handle(multi, e) == CURLM_OK;
}

// A transport error comes first, then the status: 204 succeeds, 304 fails with "HTTP status 304".
// The body received so far is kept either way.
void HttpClient::Impl::finish(std::unique_ptr<Transfer> t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->response.status = status;
    if (result != CURLE_OK) {
        // The buffer holds curl's detailed message when there is one; otherwise the general text
        // for the code is used.
        t->response.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
        t->response.error = "HTTP status " + std::to_string(status);
    } else {
        t->response.success = true;
    }
    deliver(std::move(t));
}

void HttpClient::Impl::fail(std::unique_ptr<Transfer> t, const std::string& error) {
    t->response.success = false;
    t->response.error = error;
    deliver(std::move(t));
}

void HttpClient::Impl::deliver(std::unique_ptr<Transfer> t) {
    // The worker neither logs nor releases objects: both happen on the main thread,
    // and the worker may still run while statics are torn down at exit.
    auto response = std::make_shared<HttpResponse>(std::move(t->response));
    // Callback and target are moved into the posted closure, so their release is left to the main
    // thread. The callback gets a bare pointer to a response owned by that closure and must copy
    // what it wants to keep.
    ResponseCallback callback = std::move(t->request.callback);
    Retained<Object> keepAlive = std::move(t->keepAlive);
    const char* method = methodName(t->request.method);
    // Frees the curl handle here, before the main thread hears of the result. The method name is a
    // string literal and outlives it.
    t.reset();
    MainThreadQueue::instance().post(
        [response, callback = std::move(callback), keepAlive = std::move(keepAlive), method]() mutable {
            if (!response->success) log("HTTP %s %s failed: %s", method, response->url.c_str(), response->error.c_str());
            callback(response.get());
            keepAlive.reset();
        });
    outstanding.fetch_sub(1);   // only now, so a caller that sees 0 finds the response queued
}

} // namespace eng
