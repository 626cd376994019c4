/*
 * Writes a line-by-line record of a run to a text file, holding back write errors until the file
 * is closed. Events are stamped with a stored frame number that frameDone moves on, and without an
 * open file both calls do nothing.
 */
#include "FrameTrace.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace host {

// A write error is lost here; a caller who wants to hear of it must call close() first.
FrameTrace::~FrameTrace() {
    std::string ignored;
    close(ignored);
}

bool FrameTrace::open(const std::string& path, std::string& error) {
    std::string ignored;
    close(ignored);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    current_ = 1;
    failure_ = 0;
    return true;
}

void FrameTrace::noteFailure() {
    // Call it right after the failing operation, before anything else changes errno. EIO stands in
    // when errno is 0, because 0 means no failure.
    if (failure_ == 0) failure_ = errno != 0 ? errno : EIO;
}

void FrameTrace::event(int eventId) {
    if (!file_) return;
    if (std::fprintf(file_, "E %" PRIu64 " %d\n", current_, eventId) < 0) noteFailure();
}

void FrameTrace::frameDone(uint64_t frame, const std::string& scene, const std::string& battle) {
    if (!file_) return;
    if (std::fprintf(file_, "F %" PRIu64 " %s%s\n", frame, scene.c_str(), battle.c_str()) < 0) noteFailure();
    // Each frame reaches the file, so a run that dies leaves its trace up to there.
    if (std::fflush(file_) != 0) noteFailure();
    // After frame 5 is written, an event gets number 6.
    current_ = frame + 1;
}

bool FrameTrace::close(std::string& error) {
    if (!file_) return true;
    if (std::fflush(file_) != 0 || std::ferror(file_)) noteFailure();
    if (std::fclose(file_) != 0) noteFailure();
    // Cleared even on failure, so a second close() returns true.
    file_ = nullptr;
    if (failure_ == 0) return true;
    error = "writing " + path_ + " failed: " + std::strerror(failure_);
    return false;
}

void FrameTrace::observeEvent(int eventId, void* context) { static_cast<FrameTrace*>(context)->event(eventId); }

} // namespace host
