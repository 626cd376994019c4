/*
 * Turns the text of a touch script into two lists sorted by frame and hands them out as the run
 * advances. Each line is split into words, checked against the state left by the lines before it,
 * and added as an input or a picture. A tap is the one action that makes two inputs, and its
 * second half waits until the script reaches a later frame or ends. Replay relies on the sorted
 * order: each list has a cursor that only moves forward, so frames should be asked for in rising
 * order.
 */
#include "TouchScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace host {

namespace {

using Kind = eng::InputEvent::Kind;

// Half the range leaves room for the frame after a tap, so adding 1 to an accepted number cannot
// wrap to 0.
constexpr uint64_t kMaxFrame = UINT64_MAX / 2;   // as --frames
constexpr double kMaxCoordinate = 100000;        // far beyond any screen, short of float trouble

// Nineteen digits at most always fit in 64 unsigned bits, and the digit check keeps out the signs
// and spaces strtoull would accept. "007" reads as 7, while "0" is refused because frames start at
// 1.
std::optional<uint64_t> frameNumber(const std::string& s) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno != 0 || v == 0 || v > kMaxFrame) return std::nullopt;
    return v;
}

// Plain decimals only ("12", "-3.5"): no exponent, hex, inf or nan.
std::optional<float> coordinate(const std::string& s) {
    // Digits before and after the point are counted apart, after one optional leading minus.
    // "-3.5" counts 1 and 1.
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    size_t digits = 0, fraction = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            ++(point ? fraction : digits);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A digit is needed on each side of a point, so ".5" and "5." are both refused. The limit of
    // six counts leading zeros too: "0000001" fails although its value is small.
    if (digits == 0 || (point && fraction == 0) || digits > 6) return std::nullopt;
    double v = std::strtod(s.c_str(), nullptr);
    // Six digits still allow 999999, so the value needs its own limit.
    if (v > kMaxCoordinate || v < -kMaxCoordinate) return std::nullopt;
    return static_cast<float>(v);
}

// A file name of its own in any folder: no separators, no leading dot, nothing a shell
// or a file system would read differently.
bool shotName(const std::string& s) {
    if (s.empty() || s.size() > 100 || s[0] == '.') return false;
    for (char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::vector<std::string> words(const std::string& line) {
    // With no '#' find gives npos and substr keeps the whole line. A '#' inside a word cuts it as
    // well: "5 shot a#b" names the shot "a". Splitting on white space also drops the carriage
    // return of a Windows line ending.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

ScriptedInput input(uint64_t frame, Kind kind, eng::Vec2 point = {}) {
    ScriptedInput s;
    s.frame = frame;
    s.event.kind = kind;
    s.event.touchId = 0;   // the one finger, as a phone reports its first
    s.event.point = point;
    return s;
}

} // namespace

// Results gather in local lists and are moved out only at the end, so a bad line leaves the
// caller's `out` and `shots` as they were.
bool parseTouchScript(std::istream& in, std::vector<ScriptedInput>& out, std::vector<ScriptedShot>& shots,
                      std::string& error) {
    std::vector<ScriptedInput> inputs;
    std::vector<ScriptedShot> pictures;
    std::map<std::string, size_t> shotLines;
    // Zero is below every valid frame, so the first line passes the order check.
    uint64_t lastFrame = 0;
    size_t lastFrameLine = 0;
    bool fingerDown = false;
    size_t downLine = 0;
    // A tap's up, due on the frame after it.
    std::optional<ScriptedInput> tapUp;
    size_t tapLine = 0;

    size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;

        std::optional<uint64_t> frame = frameNumber(w[0]);
        if (!frame) return fail("'" + w[0] + "' is not a frame number (a whole number from 1)");
        // An equal frame is fine: several lines may act in one frame and keep their order in the
        // file.
        if (*frame < lastFrame)
            return fail("frame " + w[0] + " comes before frame " + std::to_string(lastFrame) + " of line " +
                        std::to_string(lastFrameLine) + "; lines go in frame order");
        if (w.size() < 2) return fail("frame " + w[0] + " has no action (down, move, up, tap, back or shot)");
        const std::string& action = w[1];

        // The pending up goes in before this line's own input, which keeps the list sorted and
        // frees the finger. After "10 tap 5 6", the line "11 down 7 8" yields began at 10, ended
        // at 11, then began at 11.
        if (tapUp && *frame >= tapUp->frame) {
            inputs.push_back(*tapUp);
            tapUp.reset();
            fingerDown = false;
        }

        if (action == "shot") {
            if (w.size() < 3) return fail("shot needs a name");
            if (w.size() > 3) return fail("unexpected '" + w[3] + "' after shot NAME");
            if (!shotName(w[2]))
                return fail("'" + w[2] + "' is not a shot name (letters, digits, '-', '_' and '.', not first)");
            // emplace leaves an existing entry alone, so on a repeated name it still holds the
            // line that used it first.
            auto taken = shotLines.emplace(w[2], number);
            if (!taken.second)
                return fail("shot '" + w[2] + "' is taken already by line " + std::to_string(taken.first->second));
            pictures.push_back({*frame, w[2]});
        } else if (action == "back") {
            if (w.size() > 2) return fail("back takes nothing after it, not '" + w[2] + "'");
            inputs.push_back(input(*frame, Kind::BackKey));
        } else if (action == "down" || action == "move" || action == "up" || action == "tap") {
            if (w.size() < 4) return fail(action + " needs X and Y");
            if (w.size() > 4) return fail("unexpected '" + w[4] + "' after " + action + " X Y");
            std::optional<float> x = coordinate(w[2]), y = coordinate(w[3]);
            if (!x) return fail("'" + w[2] + "' is not an X in design points");
            if (!y) return fail("'" + w[3] + "' is not a Y in design points");
            eng::Vec2 point(*x, *y);
            // A tap still pending here means this line is in the tap's own frame. This has to come
            // before the finger checks: the finger counts as down, so an "up" would pass them and
            // the tap would then end twice.
            if (tapUp)
                return fail(action + " in frame " + w[0] + ", while the tap of line " + std::to_string(tapLine) +
                            " holds the finger down until frame " + std::to_string(tapUp->frame));
            if ((action == "down" || action == "tap") && fingerDown)
                return fail(action + " while the finger is down (since line " + std::to_string(downLine) + ")");
            if ((action == "move" || action == "up") && !fingerDown)
                return fail(action + " while the finger is up");
            if (action == "down") {
                inputs.push_back(input(*frame, Kind::TouchBegan, point));
                fingerDown = true;
                downLine = number;
            } else if (action == "move") {
                inputs.push_back(input(*frame, Kind::TouchMoved, point));
            } else if (action == "up") {
                inputs.push_back(input(*frame, Kind::TouchEnded, point));
                fingerDown = false;
            } else {
                inputs.push_back(input(*frame, Kind::TouchBegan, point));
                tapUp = input(*frame + 1, Kind::TouchEnded, point);
                tapLine = number;
                fingerDown = true;
            }
        } else {
            return fail("unknown action '" + action + "' (down, move, up, tap, back or shot)");
        }
        lastFrame = *frame;
        lastFrameLine = number;
    }
    // getline stops the loop both at the end of the file and on a failed read; only the bad bit
    // tells them apart.
    if (in.bad()) {
        error = "read error after line " + std::to_string(number);
        return false;
    }
    // A tap with no later frame after it still needs its up. That lies one frame past the last
    // line, so appending it keeps the order.
    if (tapUp) inputs.push_back(*tapUp);
    out = std::move(inputs);
    shots = std::move(pictures);
    return true;
}

bool loadTouchScript(const std::string& path, std::vector<ScriptedInput>& out, std::vector<ScriptedShot>& shots,
                     std::string& error) {
    std::error_code ec;
    // On some systems a folder opens like a file and fails only when read, so it is caught first
    // for a clearer message. With `ec` the test does not throw; a path it cannot examine goes on
    // to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + ": it is a folder";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string why;
    if (!parseTouchScript(in, out, shots, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

// The cursor stops at the first input of a later frame. With inputs at frames 3, 3 and 5, a call
// for frame 4 posts two and leaves one; asking for 4 again posts none.
size_t TouchScript::postFor(uint64_t frame) {
    size_t posted = 0;
    while (next_ < inputs_.size() && inputs_[next_].frame <= frame) {
        eng::InputQueue::instance().post(inputs_[next_].event);
        ++next_;
        ++posted;
    }
    return posted;
}

// Shots have a cursor of their own, so taking pictures and posting inputs do not affect each
// other.
std::vector<std::string> TouchScript::shotsFor(uint64_t frame) {
    std::vector<std::string> names;
    while (nextShot_ < shots_.size() && shots_[nextShot_].frame <= frame) names.push_back(shots_[nextShot_++].name);
    return names;
}

} // namespace host
