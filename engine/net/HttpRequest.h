#pragma once
// One HTTP request for HttpClient: what to send, how long to wait, and whom to
// tell. A callback whose target is an engine Object keeps that object alive
// until the response has been delivered.

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/net/HttpResponse.h"

namespace eng {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::string tag;
    std::string body;                        // POST payload, bytes as they are
    std::vector<std::string> headers;        // "Name: value"
    // Zero means the client's default for each.
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds timeout{0};    // the whole request, connecting included
    Callback<HttpResponse*> callback;
};

} // namespace eng
