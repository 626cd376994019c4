/*
 * Follows a touch script from its text to its replay, frame by frame. Parsing gives two lists,
 * inputs and shots, each entry with its frame number, and the helpers turn these into short
 * strings so that a whole result is compared at once. A TouchScript built from the two lists then
 * posts the inputs of a frame to the shared eng::InputQueue and names the shots of that frame.
 * That queue is one object for the whole process, so the replay test empties it first and drains
 * it after each frame.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/TouchScript.h"

using eng::InputEvent;
using host::ScriptedInput;
using host::ScriptedShot;

namespace {

using Kind = InputEvent::Kind;

// "FRAME kind x y" for each input, so a whole script's result reads as one list.
std::vector<std::string> describe(const std::vector<ScriptedInput>& inputs) {
    std::vector<std::string> out;
    for (const ScriptedInput& s : inputs) {
        std::ostringstream line;
        line << s.frame << ' ';
        switch (s.event.kind) {
        case Kind::TouchBegan: line << "began"; break;
        case Kind::TouchMoved: line << "moved"; break;
        case Kind::TouchEnded: line << "ended"; break;
        case Kind::TouchCancelled: line << "cancelled"; break;
        case Kind::BackKey: line << "back"; break;
        case Kind::Tilt: line << "tilt"; break;
        }
        // The back key has no position, so its line ends after the kind. Default stream output
        // keeps six significant digits: 30.5 and 0.25 come out as written, and 100000, the largest
        // coordinate in the good scripts, still prints without an exponent.
        if (s.event.kind != Kind::BackKey) line << ' ' << s.event.point.x << ' ' << s.event.point.y;
        out.push_back(line.str());
    }
    return out;
}

// "FRAME name" for each shot.
std::vector<std::string> describe(const std::vector<ScriptedShot>& shots) {
    std::vector<std::string> out;
    for (const ScriptedShot& s : shots) out.push_back(std::to_string(s.frame) + ' ' + s.name);
    return out;
}

// Reads the script from a string stream, so the parser is tested without a file on disk.
bool parse(const std::string& text, std::vector<ScriptedInput>& out, std::vector<ScriptedShot>& shots,
           std::string& error) {
    std::istringstream in(text);
    return host::parseTouchScript(in, out, shots, error);
}

// For tests that look at the inputs alone: the shots go to a local list that is dropped, but a bad
// shot line still fails the parse and fills error.
bool parse(const std::string& text, std::vector<ScriptedInput>& out, std::string& error) {
    std::vector<ScriptedShot> shots;
    return parse(text, out, shots, error);
}

// A tap is one line but two inputs: a touch in its own frame and a release at the same point in
// the next. So '2 tap 1 1', '2 back', '9 back' gives an ended in frame 3, which no line names, and
// it is sorted in between the two back keys.
TEST(TouchScriptTest, GoodScriptsGiveTheirInputsInFrameOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> inputs;
    } cases[] = {
        {"", {}},
        {"# only a comment\n\n   \t\n", {}},
        {"1 tap 320 568\n", {"1 began 320 568", "2 ended 320 568"}},
        {"5 down 10 20\n6 move 30.5 -4\n9 up 31 40\n", {"5 began 10 20", "6 moved 30.5 -4", "9 ended 31 40"}},
        {"7 back\n7 back\n", {"7 back", "7 back"}},
        // Same-frame lines keep their order; a tap's up comes before the next frame's lines.
        {"3 down 1 1\n3 up 2 2\n3 tap 5 5\n4 down 6 6\n4 up 6 6\n",
         {"3 began 1 1", "3 ended 2 2", "3 began 5 5", "4 ended 5 5", "4 began 6 6", "4 ended 6 6"}},
        {"2 tap 1 1\n2 back\n9 back\n", {"2 began 1 1", "2 back", "3 ended 1 1", "9 back"}},
        {"1 tap 1 1   # the last line: its up still comes\n", {"1 began 1 1", "2 ended 1 1"}},
        {"\t12\tdown\t0\t0\r\n13 up 0.25 100000\r\n", {"12 began 0 0", "13 ended 0.25 100000"}},
        {"4 down 1 1\n", {"4 began 1 1"}},   // a finger may stay down at the end
        // Shots are no input, so they may come in the frame of a tap.
        {"1 tap 1 1\n1 shot a\n2 shot b\n", {"1 began 1 1", "2 ended 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptedInput> out;
        std::string error;
        // ASSERT leaves the whole test at the first script that is refused, as the lists below
        // would mean nothing then.
        ASSERT_TRUE(parse(c.text, out, error)) << error;
        EXPECT_EQ(describe(out), c.inputs);
        // The script plays a single finger, so each input carries touch id 0.
        for (const ScriptedInput& s : out) EXPECT_EQ(s.event.touchId, 0);
    }
}

TEST(TouchScriptTest, ShotLinesNameTheFramesToPicture) {
    std::vector<ScriptedInput> inputs;
    std::vector<ScriptedShot> shots;
    std::string error;
    // A shot and a tap share frame 3 here, and each goes to its own list. The names cover what is
    // allowed: letters in both cases, digits, a dot inside the name, an underscore, a hyphen and a
    // digit in front.
    ASSERT_TRUE(parse("3 shot title\n3 tap 5 5\n4 shot title.en_2\n9 shot 9-Station\n", inputs, shots, error))
        << error;
    EXPECT_EQ(describe(shots), (std::vector<std::string>{"3 title", "4 title.en_2", "9 9-Station"}));
    EXPECT_EQ(describe(inputs), (std::vector<std::string>{"3 began 5 5", "4 ended 5 5"}));
}

TEST(TouchScriptTest, ABadLineIsRefusedWithItsNumberAndWhy) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 tap 1 1\n\n3 press 1 1\n", "line 3: unknown action 'press' (down, move, up, tap, back or shot)"},
        {"0 back\n", "line 1: '0' is not a frame number (a whole number from 1)"},
        {"-2 back\n", "line 1: '-2' is not a frame number"},
        {"1.5 back\n", "line 1: '1.5' is not a frame number"},
        {"99999999999999999999 back\n", "line 1: '99999999999999999999' is not a frame number"},
        {"back\n", "line 1: 'back' is not a frame number"},
        {"4\n", "line 1: frame 4 has no action (down, move, up, tap, back or shot)"},
        {"4 # nothing\n", "line 1: frame 4 has no action"},
        {"4 tap 1\n", "line 1: tap needs X and Y"},
        {"4 down\n", "line 1: down needs X and Y"},
        {"4 tap 1 2 3\n", "line 1: unexpected '3' after tap X Y"},
        {"4 back now\n", "line 1: back takes nothing after it, not 'now'"},
        {"4 tap x 2\n", "line 1: 'x' is not an X in design points"},
        {"4 tap 1 nan\n", "line 1: 'nan' is not a Y in design points"},
        {"4 tap 1e3 2\n", "line 1: '1e3' is not an X"},
        {"4 tap 1. 2\n", "line 1: '1.' is not an X"},
        {"4 tap .5 2\n", "line 1: '.5' is not an X"},
        {"4 tap 100001 2\n", "line 1: '100001' is not an X"},
        {"4 TAP 1 2\n", "line 1: unknown action 'TAP'"},
        {"5 back\n4 back\n", "line 2: frame 4 comes before frame 5 of line 1; lines go in frame order"},
        {"1 down 1 1\n2 down 1 1\n", "line 2: down while the finger is down (since line 1)"},
        {"1 down 1 1\n2 tap 1 1\n", "line 2: tap while the finger is down (since line 1)"},
        {"1 move 1 1\n", "line 1: move while the finger is up"},
        {"1 down 1 1\n2 up 1 1\n3 up 1 1\n", "line 3: up while the finger is up"},
        {"1 tap 1 1\n1 move 2 2\n", "line 2: move in frame 1, while the tap of line 1 holds the finger down until frame 2"},
        {"1 tap 1 1\n2 up 1 1\n", "line 2: up while the finger is up"},
        {"2 shot\n", "line 1: shot needs a name"},
        {"2 shot a b\n", "line 1: unexpected 'b' after shot NAME"},
        {"2 shot ../up\n", "line 1: '../up' is not a shot name"},
        {"2 shot .hidden\n", "line 1: '.hidden' is not a shot name"},
        {"2 shot a/b\n", "line 1: 'a/b' is not a shot name"},
        {"2 shot a\n5 back\n7 shot a\n", "line 3: shot 'a' is taken already by line 1"},
        {"5 shot a\n4 shot b\n", "line 2: frame 4 comes before frame 5 of line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The output starts with one entry, so the size check at the end catches a parser that
        // clears the list before it fails as well as one that appends to it.
        std::vector<ScriptedInput> out{ScriptedInput{}};
        std::string error;
        EXPECT_FALSE(parse(c.text, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        // The message quotes words of the script, yet it must stay a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(out.size(), 1u) << "a refused script leaves the output alone";
    }
}

TEST(TouchScriptTest, FilesThatCannotBeReadSaySo) {
    std::vector<ScriptedInput> out;
    std::vector<ScriptedShot> shots;
    std::string error;
    // The two failures have different sources: a missing file gives the system's reason, while a
    // folder gets a text of its own. Both are compared whole, path included.
    EXPECT_FALSE(host::loadTouchScript("/nonexistent/touches.txt", out, shots, error));
    EXPECT_EQ(error, "cannot read /nonexistent/touches.txt: No such file or directory");
    EXPECT_FALSE(host::loadTouchScript("/", out, shots, error));
    EXPECT_EQ(error, "cannot read /: it is a folder");
}

TEST(TouchScriptTest, ReplayPostsEachFramesInputsJustForThatFrame) {
    std::vector<ScriptedInput> inputs;
    std::vector<ScriptedShot> shots;
    std::string error;
    // The tap presses in frame 2 and lets go in frame 3, so three frames have input though the
    // lines name just two. Shot a belongs to frame 2, and b and c share frame 4.
    ASSERT_TRUE(parse("2 tap 10 20\n2 shot a\n4 back\n4 shot b\n4 shot c\n", inputs, shots, error)) << error;
    host::TouchScript script(inputs, shots);
    eng::InputQueue& queue = eng::InputQueue::instance();
    // Anything left in the queue by an earlier test would otherwise be counted as input of frame
    // 1.
    queue.clear();

    std::vector<size_t> posted;
    std::vector<std::vector<Kind>> kinds;
    std::vector<std::vector<std::string>> pictures;
    // Frames are asked for in rising order from 1, and one past the last line of the script, to
    // show that nothing more comes after the end.
    for (uint64_t frame = 1; frame <= 5; ++frame) {
        posted.push_back(script.postFor(frame));
        std::vector<Kind> k;
        // take() empties the queue, so the kinds gathered here belong to this frame alone. Without
        // it, each frame would show the inputs of the earlier ones too.
        for (const InputEvent& e : queue.take()) k.push_back(e.kind);
        kinds.push_back(k);
        pictures.push_back(script.shotsFor(frame));
    }
    // Entry 0 is frame 1, so the three ones are frames 2, 3 and 4: the tap's press, its release
    // and the back key.
    EXPECT_EQ(posted, (std::vector<size_t>{0, 1, 1, 1, 0}));
    EXPECT_EQ(kinds, (std::vector<std::vector<Kind>>{{}, {Kind::TouchBegan}, {Kind::TouchEnded}, {Kind::BackKey}, {}}));
    EXPECT_EQ(pictures, (std::vector<std::vector<std::string>>{{}, {"a"}, {}, {"b", "c"}, {}}));
    // Both counts fall to zero once the last frame has been asked for, which shows that no input
    // or shot was left behind.
    EXPECT_EQ(script.remaining(), 0u);
    EXPECT_EQ(script.shotsRemaining(), 0u);
}

} // namespace
