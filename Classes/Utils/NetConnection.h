#pragma once
// Asks the configuration server for the server time and the energy period, and
// announces the answer as the notification "update_server_time": its object is an
// engine string "<time>&&<period>", or null when the request failed. A reply that is
// not of that shape, or whose code is not 1, is logged and announces nothing.

#include <chrono>
#include <string>

#include "engine/base/Object.h"

namespace eng {
struct HttpResponse;
}

class NetConnection : public eng::Object {
public:
    // Created on first use and never destroyed. Main thread only.
    static NetConnection* getInstance();

    virtual bool init();
    // Sends the request and returns at once; the answer is posted on the main thread.
    // Several requests may be in flight; each answer is posted on its own.
    virtual void getData();

    // The HTTP client's callback (main thread).
    void httpReqFinished(eng::HttpResponse* response);

    // Base address of the configuration server, set by the host before the game runs.
    // Empty (the default) means none: every request then fails. Only http and https
    // addresses without a query or fragment are taken; false leaves the old value.
    static bool setServerBase(const std::string& url);
    static std::string serverBase();
    // The base joined with the endpoint's path, or "" without a base.
    static std::string requestUrl();

    // Connection and whole-request limit; 30 s unless tests shorten it.
    static void setRequestTimeout(std::chrono::milliseconds timeout);

    static constexpr const char* kNotification = "update_server_time";
    static constexpr const char* kRequestTag = "FirstNet";
    static constexpr const char* kPath = "mobile/voidmantle_config.php";

protected:
    NetConnection() = default;

private:
    static NetConnection* _netConnect;
};
