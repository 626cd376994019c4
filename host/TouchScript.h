#pragma once
// The touches and keys of a scripted run (--touches): one line each, "FRAME down X Y",
// "FRAME move X Y", "FRAME up X Y", "FRAME tap X Y" (down, and up on the next frame),
// "FRAME back"; X and Y in design points, origin bottom left; "#" starts a comment.
// Frames count from 1, the first frame the host runs; what a line names is posted to
// the engine's input queue just before its frame runs, so that frame delivers it.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace host {

struct ScriptedInput {
    uint64_t frame = 0;
    eng::InputEvent event;
};

// The inputs in the order they are posted (by frame, then by line). Lines go in frame
// order and keep the one finger consistent: no down while it is down, no move or up
// while it is up, nothing for the finger in the frame of a tap. On a bad line returns
// false with "line N: why" in `error`.
bool parseTouchScript(std::istream& in, std::vector<ScriptedInput>& out, std::string& error);

// Reads and parses a file; errors name the file ("FILE: line N: why", "cannot read FILE: why").
bool loadTouchScript(const std::string& path, std::vector<ScriptedInput>& out, std::string& error);

// Replays parsed inputs frame by frame.
class TouchScript {
public:
    TouchScript() = default;
    explicit TouchScript(std::vector<ScriptedInput> inputs) : inputs_(std::move(inputs)) {}

    // Posts the inputs of `frame` (and any of earlier frames not yet posted); how many.
    size_t postFor(uint64_t frame);
    size_t remaining() const { return inputs_.size() - next_; }

private:
    std::vector<ScriptedInput> inputs_;
    size_t next_ = 0;
};

} // namespace host
