/*
 * Passes game requests to the host bridge or the shared HTTP client, translating between engine
 * dictionaries and the host's plain tables on the way. Fixed key lists decide what crosses in each
 * direction, so an entry under another key is dropped. Null arguments are stopped here, before the
 * bridge or the client is reached.
 */
#include "Utils/HostCalls.h"

#include <optional>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HostBridge.h"

namespace {

// The list a key stands in decides the type startPay() asks for; a new payment field must go into
// the list that matches its value.
const char* const kPayTextKeys[] = {"feenumber", "feename", "feecode", "tip", "successtip"};
const char* const kPayIntegerKeys[] = {"price", "feeid"};
const char* const kUpdateOfferKeys[] = {"VersionID", "FileURL", "HashCode", "Comment", "Compulsory"};

eng::HostBridge& host() { return eng::HostBridge::current(); }

} // namespace

void openURL(const char* url) {
    if (!url) {
        ENG_ASSERT(false, "openURL without a URL");
        return;
    }
    host().openWebBrowser(url);
}

bool isNetworkOK() { return host().isNetReachable(); }

void quitApplication() { host().quitGame(); }

void getAppVersion(std::string& version) { version = host().getVersion(); }

int startPay(eng::Dictionary* request) {
    if (!request) {
        ENG_ASSERT(false, "startPay without a request");
        return 0;
    }
    eng::PaymentRequest payment;
    for (const char* key : kPayTextKeys) {
        // A key that is missing or holds another type is left out of the request; it is not sent
        // as an empty text or 0.
        if (auto* text = request->getAs<eng::StringValue>(key)) payment.texts[key] = text->value;
    }
    for (const char* key : kPayIntegerKeys) {
        if (auto* number = request->getAs<eng::IntValue>(key)) payment.integers[key] = number->value;
    }
    return host().startIAPay(payment) ? 1 : 0;
}

eng::Dictionary* checkAppVersion() {
    std::optional<eng::HostTable> offer = host().checkAppVersion();
    if (!offer) return nullptr;
    eng::Dictionary* result = eng::Dictionary::create();
    // An offer with none of these keys still gives an empty dictionary, so null alone means that
    // there is no offer.
    for (const char* key : kUpdateOfferKeys) {
        auto it = offer->find(key);
        if (it != offer->end()) result->setString(key, it->second);
    }
    return result;
}

void rateGame(unsigned /*storeAppId*/) {}

void rateGameFinished() {}

void startHttpRequest(const char* url, eng::Callback<eng::HttpResponse*> callback, eng::HttpRequest::Method type,
                      const char* body) {
    if (!url) {
        ENG_ASSERT(false, "startHttpRequest without a URL");
        return;
    }
    eng::HttpRequest request;
    request.method = type;
    request.url = url;
    if (body) request.body = body;
    request.callback = std::move(callback);
    eng::HttpClient::instance().send(std::move(request));
}
