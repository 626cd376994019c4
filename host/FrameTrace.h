#pragma once
// The trace of a run (--trace): "F <frame> <scene><battle>" once each frame has run and
// "E <frame> <event id>" for each event dispatched, in the order they happen, so a
// frame's E lines come before its F line. Frames count from 1; an event dispatched
// between frames (start-up, a trip to the background, the save at exit) carries the
// number of the frame that comes next.

#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

class FrameTrace {
public:
    FrameTrace() = default;
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Creates or empties the file. False, with the reason in `error`, when it cannot.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    void event(int eventId);
    // `battle` is the game's part, "" or starting with a space.
    void frameDone(uint64_t frame, const std::string& scene, const std::string& battle);
    // Flushes and closes; false, with the reason, when any write failed.
    bool close(std::string& error);

    // The observer the game's dispatcher calls; `context` is the trace.
    static void observeEvent(int eventId, void* context);

private:
    void noteFailure();   // keeps the first error

    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t current_ = 1;   // the frame running, or the next one between frames
    int failure_ = 0;      // errno of the first failed write
};

} // namespace host
