#pragma once
// The touches and keys of a scripted run (--touches): one line each, "FRAME down X Y",
// "FRAME move X Y", "FRAME up X Y", "FRAME tap X Y" (down, and up on the next frame),
// "FRAME back"; X and Y in design points, origin bottom left; "#" starts a comment.
// Frames count from 1, the first frame the host runs; what a line names is posted to
// the engine's input queue just before its frame runs, so that frame delivers it.
// "FRAME shot NAME" asks for the picture that frame draws, as NAME.png (see --shots).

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

// A picture to take: the frame `frame` draws, written as `name`.png.
struct ScriptedShot {
    uint64_t frame = 0;
    std::string name;   // letters, digits, '-', '_' and '.', not beginning with '.'
};

// The inputs in the order they are posted (by frame, then by line), and the shots in
// frame order. Lines go in frame order and keep the one finger consistent: no down while
// it is down, no move or up while it is up, nothing for the finger in the frame of a
// tap. Each shot has a name of its own. On a bad line returns false with "line N: why"
// in `error`.
bool parseTouchScript(std::istream& in, std::vector<ScriptedInput>& out, std::vector<ScriptedShot>& shots,
                      std::string& error);

// Reads and parses a file; errors name the file ("FILE: line N: why", "cannot read FILE: why").
bool loadTouchScript(const std::string& path, std::vector<ScriptedInput>& out, std::vector<ScriptedShot>& shots,
                     std::string& error);

// Replays parsed inputs frame by frame, and says which shots a frame takes.
class TouchScript {
public:
    TouchScript() = default;
    TouchScript(std::vector<ScriptedInput> inputs, std::vector<ScriptedShot> shots)
        : inputs_(std::move(inputs)), shots_(std::move(shots)) {}

    // Posts the inputs of `frame` (and any of earlier frames not yet posted); how many.
    size_t postFor(uint64_t frame);
    size_t remaining() const { return inputs_.size() - next_; }

    // The names of the shots of `frame` (and of earlier frames not yet given).
    std::vector<std::string> shotsFor(uint64_t frame);
    size_t shotsRemaining() const { return shots_.size() - nextShot_; }

private:
    std::vector<ScriptedInput> inputs_;
    size_t next_ = 0;
    std::vector<ScriptedShot> shots_;
    size_t nextShot_ = 0;
};

} // namespace host
