/*
 * Turns the command line into a HostOptions value, or into one error message for the first
 * argument it cannot accept. Arguments are read left to right into a local copy, which reaches the
 * caller after the last one has passed. Two small helpers inside the loop settle where an option's
 * value comes from, so the branches deal with checking and storing. The usage text at the end is
 * kept separately and has to be updated by hand along with the branches.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>

namespace host {

namespace {

// Strict: digits only, no sign, no trailing junk, fits the range.
bool parseUnsigned(const std::string& s, uint64_t max, uint64_t& out) {
    // Nineteen nines still fit in 64 bits, so the conversion below cannot overflow. Leading zeros
    // count towards the length, and `out` is untouched on failure.
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    out = v;
    return true;
}

// Far below 2^24, so a side converts to float without rounding.
constexpr uint64_t kMaxSide = 16384;

bool parseFrameSize(const std::string& s, eng::Size& out) {
    // Splits at the first x of either case. "720x1280" gives 720 and 1280; "1x2x3" fails because
    // "2x3" is not all digits, and "x720" fails on its empty width.
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t w = 0, h = 0;
    if (!parseUnsigned(s.substr(0, x), kMaxSide, w) || !parseUnsigned(s.substr(x + 1), kMaxSide, h)) return false;
    // Zero passes the number check, so it is refused here.
    if (w == 0 || h == 0) return false;
    out = eng::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

} // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error) {
    // Collects the options so that a failure halfway leaves `out` as the caller had it. An option
    // given twice keeps its last value.
    HostOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg, value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            // The first equals sign separates, so a value may contain more of them: "--trace=a=b"
            // gives the value "a=b". Arguments with a single dash are not split.
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            // "--trace=" counts as having a value, an empty one, so the next argument is not taken
            // in its place and the option's own check refuses it.
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, so "--trace --demo" traces into a
            // file called "--demo". Moving i on keeps the loop from reading it again as an option.
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            // Refuses "--headless=1" instead of ignoring the part after the sign.
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };

        if (name == "--headless") {
            if (!noValue()) return false;
            o.headless = true;
        } else if (name == "--demo") {
            if (!noValue()) return false;
            o.demo = true;
        } else if (name == "--help" || name == "-h") {
            if (!noValue()) return false;
            // Parsing goes on, so a bad argument after --help still makes the whole call fail.
            o.help = true;
        } else if (name == "--frames") {
            if (!takeValue()) return false;
            // The limit, 9223372036854775807, has 19 digits and so just passes the length check in
            // parseUnsigned.
            if (!parseUnsigned(value, UINT64_MAX / 2, o.frames)) {
                error = "--frames wants a whole number of frames, not '" + value + "'";
                return false;
            }
            // Tells an explicit "--frames 0" from no --frames at all.
            o.framesSet = true;
        } else if (name == "--frame-size") {
            if (!takeValue()) return false;
            if (!parseFrameSize(value, o.frameSize)) {
                error = "--frame-size wants WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxSide) +
                        " each), not '" + value + "'";
                return false;
            }
            o.frameSizeSet = true;
        } else if (name == "--writable-dir") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--writable-dir needs a folder";
                return false;
            }
            o.writableDir = value;
        } else if (name == "--resources") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--resources needs a folder";
                return false;
            }
            o.resourcesDir = value;
        } else if (name == "--screenshot") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--screenshot needs a file";
                return false;
            }
            o.screenshotPath = value;
        } else if (name == "--purchases") {
            if (!takeValue()) return false;
            // The accepted words are defined beside the bridge that acts on them; a new one also
            // needs the message below and the usage text changed.
            auto answer = purchaseAnswerNamed(value);
            if (!answer) {
                error = "--purchases wants 'succeed' or 'fail', not '" + value + "'";
                return false;
            }
            o.purchases = *answer;
        } else if (name == "--config-server") {
            if (!takeValue()) return false;
            // Whether the address is usable is the game's call (see main); only emptiness is ours.
            if (value.empty()) {
                error = "--config-server needs an address";
                return false;
            }
            o.configServer = value;
        } else if (name == "--clock") {
            if (!takeValue()) return false;
            uint64_t seconds = 0;
            if (!parseUnsigned(value, static_cast<uint64_t>(kMaxClockSeconds), seconds)) {
                error = "--clock wants a time of day in whole Unix seconds (0 to " +
                        std::to_string(kMaxClockSeconds) + "), not '" + value + "'";
                return false;
            }
            // The limit came from a signed constant, so the value survives the cast back
            // unchanged.
            o.clockSeconds = static_cast<int64_t>(seconds);
            // Needed because 0 is itself a valid time and cannot stand for "not given".
            o.clockSet = true;
        } else if (name == "--touches") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--touches needs a file";
                return false;
            }
            o.touchesPath = value;
        } else if (name == "--shots") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--shots needs a folder";
                return false;
            }
            o.shotsDir = value;
        } else if (name == "--trace") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--trace needs a file";
                return false;
            }
            o.tracePath = value;
        } else if (arg.empty() || arg[0] != '-') {
            error = "unexpected argument '" + arg + "'";
            return false;
        } else {
            // Quotes the argument as typed, including anything after an equals sign.
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Reached when every argument was accepted; with no arguments this hands over the defaults.
    out = o;
    return true;
}

// Returns the text without printing it, so the caller chooses the stream. The defaults named in it
// are plain words, not read from HostOptions, and must be changed here when they change there.
std::string hostUsage(const std::string& program) {
    return "usage: " + program + " [options]\n"
           "  --headless            draw offscreen, without a window\n"
           "  --frames N            run N frames (1/30 s each, as fast as possible), then exit\n"
           "  --frame-size WxH      surface size in pixels (default 720x1280; a window\n"
           "                        otherwise fits that shape to the screen)\n"
           "  --screenshot PATH     write the last frame drawn to PATH as PNG at exit\n"
           "  --writable-dir DIR    where the game saves its files\n"
           "  --resources DIR       the game's package folder (default: Resources/ beside the\n"
           "                        program, else ./Resources, else one folder up)\n"
           "  --purchases succeed|fail\n"
           "                        how the desktop answers a purchase (default succeed)\n"
           "  --config-server URL   base address of the configuration server\n"
           "  --clock SECONDS       start the engine's clock at this Unix time and move it\n"
           "                        exactly one frame time per frame (a replayable run)\n"
           "  --touches FILE        replay the touches and keys of FILE at their frames\n"
           "  --shots DIR           write the pictures the touches file's shot lines ask for\n"
           "                        into DIR, as NAME.png\n"
           "  --trace FILE          write one line per frame and per event dispatched to FILE\n"
           "  --demo                run the engine's demo scenes instead of the game\n"
           "  --help                show this text\n"
           "Without --frames it runs in real time at 30 frames a second until the window is\n"
           "closed, the game quits, or SIGINT or SIGTERM comes.\n"
           "In a window: a mouse button is the finger, Escape or Backspace the back key,\n"
           "the arrow keys tilt the phone.\n"
           "SIGUSR1 sends the game to the background, SIGUSR2 brings it back.\n";
}

} // namespace host
