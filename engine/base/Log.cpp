/*
 * Formats messages and passes each finished line to the current sink. log() and assertFailed() end
 * in logLine(), which picks the sink at the moment of the call. The sink is shared by all threads
 * behind one mutex, while each LogCapture guards its own lines with another.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {
// Function-local statics are built on first use, so logging works even from static constructors in
// other files.
std::mutex& sinkMutex() { static std::mutex m; return m; }
LogSink& currentSink() { static LogSink s; return s; }
}

void logLine(const std::string& line) {
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // Copied so the call happens outside the lock; a sink that itself logs or replaces the
        // sink would otherwise deadlock on this mutex.
        sink = currentSink();
    }
    if (sink) sink(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* fmt, ...) {
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    // The first vsnprintf uses up ap, so a second pass needs its own copy, ended on every path.
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) { va_end(copy); return; }
    // n excludes the terminator: 511 characters fit in the buffer, 512 take the second pass.
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(copy);
        logLine(small);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&big[0], big.size(), fmt, copy);
    va_end(copy);
    // Removes the extra byte that held vsnprintf's terminator.
    big.resize(static_cast<size_t>(n));
    logLine(big);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    previous_ = currentSink();
    // The sink captures this, so the capture must stay at its address while installed. Nested
    // captures must end in reverse order, since each puts back the sink it found.
    currentSink() = [this](const std::string& line) {
        std::lock_guard<std::mutex> l(mutex_);
        lines_.push_back(line);
    };
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = previous_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> l(mutex_);
    return lines_;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> l(mutex_);
    lines_.clear();
}

bool LogCapture::contains(const std::string& line) const {
    std::lock_guard<std::mutex> l(mutex_);
    // Matches a whole line exactly; containsSubstring() accepts a part.
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool LogCapture::containsSubstring(const std::string& part) const {
    std::lock_guard<std::mutex> l(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

void assertFailed(const char* condition, const char* file, const char* function, int line) {
    log("Assert failed: %s", condition);
    log("%s function:%s line:%d", file, function, line);
}

} // namespace eng
