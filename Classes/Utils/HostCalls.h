#pragma once
// The game's calls into the application that hosts it: payments, network reachability,
// the browser, quitting and the host's version. Each goes through the platform's host
// bridge; a host that lacks the method gives the neutral result noted below. Main thread.

#include <string>

#include "engine/base/Callback.h"
#include "engine/net/HttpRequest.h"

namespace eng {
class Dictionary;
struct HttpResponse;
}

// Opens the page in the host's browser; nothing happens without a host or a URL.
void openURL(const char* url);
// False when the host cannot tell.
bool isNetworkOK();
// Ends the application; nothing happens without a host.
void quitApplication();
// The host application's version text; empty when the host cannot tell.
void getAppVersion(std::string& version);

// Sends a payment request: the texts under "feenumber", "feename", "feecode", "tip" and
// "successtip" and the integers under "price" and "feeid", each when the dictionary holds
// it with that type. 1 once the host has taken the request (the outcome arrives later as
// a host event), 0 when nothing was sent.
int startPay(eng::Dictionary* request);

// The host's update offer ("VersionID", "FileURL", "HashCode", "Comment", "Compulsory",
// each when present) as an autoreleased dictionary of texts; null when it has none.
eng::Dictionary* checkAppVersion();

// Store ratings do not exist on this platform.
void rateGame(unsigned storeAppId);
void rateGameFinished();

// Sends a request through the shared HTTP client; the callback runs on the main thread
// and its target is kept alive until then. A null body sends none.
void startHttpRequest(const char* url, eng::Callback<eng::HttpResponse*> callback,
                      eng::HttpRequest::Method type, const char* body = nullptr);

template <class T>
void startHttpRequest(const char* url, T* target, void (T::*callback)(eng::HttpResponse*),
                      eng::HttpRequest::Method type, const char* body = nullptr) {
    startHttpRequest(url, eng::Callback<eng::HttpResponse*>(target, callback), type, body);
}
