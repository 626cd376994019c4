#pragma once
// What a finished HTTP request hands to its callback on the main thread.

#include <string>
#include <vector>

namespace eng {

struct HttpResponse {
    bool success = false;              // transfer completed and the status is 2xx
    long status = 0;                   // 0 when no response arrived
    std::vector<unsigned char> body;
    std::string error;                 // why it failed; empty on success
    std::string tag;                   // copied from the request
    std::string url;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

} // namespace eng
