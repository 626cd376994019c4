#pragma once
// Event-style XML reading for data files: the delegate hears each element's
// start (with its attributes), its text and its end, in document order.
// The whole document is checked first, so a malformed one produces no events.

#include <cstddef>
#include <string>

namespace eng {

class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    // attrs: name, value, name, value, ..., nullptr, in document order; entities decoded.
    virtual void startElement(const char* name, const char** attrs) = 0;
    virtual void endElement(const char* name) = 0;
    // Not NUL-terminated: use `length`.
    virtual void textHandler(const char* text, int length) = 0;
};

class SaxParser {
public:
    void setDelegate(SaxDelegate* delegate) { delegate_ = delegate; }
    SaxDelegate* delegate() const { return delegate_; }

    // False on malformed XML; lastError() then names the line and the problem.
    bool parse(const char* data, size_t length);
    bool parse(const std::string& text) { return parse(text.data(), text.size()); }
    // Resolved through FileSystem's search paths.
    bool parseFile(const std::string& path);

    const std::string& lastError() const { return lastError_; }

private:
    bool parseNamed(const char* data, size_t length, const std::string& source);

    SaxDelegate* delegate_ = nullptr;
    std::string lastError_;
};

} // namespace eng
