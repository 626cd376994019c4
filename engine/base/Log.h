#pragma once
// printf-style log. Every line goes to one sink: stderr by default, a capture
// buffer in tests. Lines carry no prefix so tests can compare them exactly.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);       // empty sink restores stderr

// Collects log lines while alive; restores the previous sink when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;
    bool containsSubstring(const std::string& part) const;
    void clear();

private:
    std::vector<std::string> lines_;
    mutable std::mutex mutex_;   // lines may come from worker threads
    LogSink previous_;
};

void assertFailed(const char* condition, const char* file, const char* function, int line);

} // namespace eng

// A failed precondition logs two lines and goes on; it never aborts.
#define ENG_ASSERT(cond, msg)                                                  \
    do {                                                                       \
        if (!(cond)) ::eng::assertFailed((msg), __FILE__, __func__, __LINE__); \
    } while (0)
