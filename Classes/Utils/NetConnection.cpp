/*
 * Joins the stored base address with a fixed path, sends a GET through the shared HTTP client and
 * turns the outcome into a notification. getData() starts a request and httpReqFinished() ends it,
 * even without a base, since that case queues a failed response of its own. dataOfReply() checks
 * the body before any listener sees it. getData() reads the base and the timeout when called, so
 * later changes touch only later requests.
 */
#include "Utils/NetConnection.h"

#include <atomic>
#include <cctype>
#include <limits>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/notify/NotificationCenter.h"

NetConnection* NetConnection::_netConnect = nullptr;

namespace {

// Guards gServerBase; serverBase() returns a copy, so no caller reads the text outside the lock.
std::mutex gBaseMutex;
std::string gServerBase;
std::atomic<long long> gTimeoutMs{30000};

// Only the text is lowered, so `prefix` must be given in lower case. The cast matters because
// tolower is undefined for negative char values.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Decimal digits only, above 0 and at most `max`.
bool isPositiveDecimal(const std::string& text, unsigned long long max) {
    // The length limit also refuses a small number padded with more than 20 digits of zeros.
    if (text.empty() || text.size() > 20) return false;
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so the value can never overflow. With max 2147483647 and value
        // 214748364, a next digit 7 passes (2147483640 / 10 = 214748364), while 8 fails
        // (2147483639 / 10 = 214748363). `max` must be at least 9, or the subtraction could wrap.
        if (value > (max - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return value > 0;
}

// The data text of a good reply, or "" with `why` set. The accepted shape is
// {"code":1,"data":"<time>&&<period>"}; the consumer reads the time as a long and
// the period as an int, so both must fit.
std::string dataOfReply(const std::string& body, const char*& why) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests.
    nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded()) { why = "not JSON"; return ""; }
    // Both keys must be known to exist before the lookups below, because operator[] on this
    // non-const object would insert a missing one as null. The size test refuses replies with
    // extra keys.
    if (!reply.is_object() || reply.size() != 2 || !reply.contains("code") || !reply.contains("data")) {
        why = "not an object of \"code\" and \"data\"";
        return "";
    }
    const auto& code = reply["code"];
    // The type is tested first, so a text "1" or a 1.0 is refused and not converted.
    if (!code.is_number_integer() || code.get<long long>() != 1) { why = "code is not 1"; return ""; }
    const auto& data = reply["data"];
    if (!data.is_string()) { why = "data is not a text"; return ""; }
    const std::string& text = data.get_ref<const std::string&>();
    size_t sep = text.find("&&");
    // The split is at the first "&&": "1700&&300" gives 1700 and 300, while "1700&&&300" leaves
    // "&300", which fails the digit test. A good text holds the separator, so it can never be
    // mistaken for the empty failure result.
    if (sep == std::string::npos ||
        !isPositiveDecimal(text.substr(0, sep), static_cast<unsigned long long>(std::numeric_limits<long>::max())) ||
        !isPositiveDecimal(text.substr(sep + 2), static_cast<unsigned long long>(std::numeric_limits<int>::max()))) {
        why = "time or period is not a positive integer";
        return "";
    }
    return text;
}

} // namespace

NetConnection* NetConnection::getInstance() {
    // This test takes no lock, which is why the first call must not race with another thread.
    if (!_netConnect) {
        _netConnect = new NetConnection();
        _netConnect->makeStatic();
        _netConnect->init();
    }
    return _netConnect;
}

bool NetConnection::init() { return true; }

bool NetConnection::setServerBase(const std::string& url) {
    // An empty address is accepted and clears the base. A query or fragment is refused because
    // requestUrl() appends the path at the end, where it would become part of either.
    bool usable = url.empty() || ((startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) &&
                                  url.find_first_of("?# \t\r\n") == std::string::npos);
    if (!usable) {
        eng::log("NetConnection: configuration server '%s' refused: an http or https address is needed",
                 url.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(gBaseMutex);
    gServerBase = url;
    return true;
}

std::string NetConnection::serverBase() {
    std::lock_guard<std::mutex> lock(gBaseMutex);
    return gServerBase;
}

std::string NetConnection::requestUrl() {
    std::string base = serverBase();
    if (base.empty()) return "";
    if (base.back() != '/') base += '/';
    return base + kPath;
}

void NetConnection::setRequestTimeout(std::chrono::milliseconds timeout) { gTimeoutMs = timeout.count(); }

void NetConnection::getData() {
    std::string url = requestUrl();
    if (url.empty()) {
        // Answered like any failed request, on the main thread's next run, so callers
        // never see the notification from inside getData().
        eng::log("NetConnection: no configuration server address is set");
        // The queued task holds its own reference, so the object outlives the wait.
        eng::Retained<NetConnection> self(this);
        eng::MainThreadQueue::instance().post([self] {
            eng::HttpResponse failed;
            failed.tag = kRequestTag;
            failed.error = "no configuration server address";
            self->httpReqFinished(&failed);
        });
        return;
    }
    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::Get;
    request.url = url;
    request.tag = kRequestTag;
    // Per request, so other users of the shared client keep their own limits.
    request.connectTimeout = std::chrono::milliseconds(gTimeoutMs.load());
    request.timeout = request.connectTimeout;
    request.callback = eng::Callback<eng::HttpResponse*>(this, &NetConnection::httpReqFinished);
    eng::HttpClient::instance().send(std::move(request));
}

void NetConnection::httpReqFinished(eng::HttpResponse* response) {
    eng::NotificationCenter& center = eng::NotificationCenter::instance();
    // Null tells the listeners that the request failed, so this comes before any look at the body.
    if (!response || !response->success) {
        center.post(kNotification, nullptr);
        return;
    }
    if (response->tag != kRequestTag) return;

    const char* why = "";
    std::string data = dataOfReply(response->bodyText(), why);
    if (data.empty()) {
        // Only a failed request is announced; a reply the server got wrong changes nothing.
        eng::log("NetConnection: bad server-time reply from %s: %s", response->url.c_str(), why);
        return;
    }
    center.post(kNotification, eng::StringValue::create(std::move(data)));
}
