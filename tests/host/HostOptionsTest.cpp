/*
 * Checks how a command line becomes a HostOptions: the defaults, both spellings of a value, the
 * limits of the numbers and the text of each refusal. The tests call the parser through a local
 * helper that supplies the program name, then compare fields or look for a piece of the error
 * text. A refused command line must return false, explain itself in the error string and leave the
 * caller's options as they were. The usage text is checked apart from the parser, against a list
 * of option names kept here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/HostOptions.h"

using host::HostOptions;
using host::parseHostOptions;

namespace {

// Builds an argument list shaped like main's, with the program name in front, so a test writes
// just the options. The vector is taken by value because the insert changes it, and an empty list
// still gives a count of 1. No null pointer follows the last entry, so the count is what bounds
// the list.
bool parse(std::vector<const char*> args, HostOptions& out, std::string& error) {
    args.insert(args.begin(), "voidmantle");
    return parseHostOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(HostOptionsTest, DefaultsWithoutArguments) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.demo);
    // The Set flags tell a value that was given from a default. They matter where zero is valid:
    // --frames 0 leaves frames at 0 but framesSet true.
    EXPECT_FALSE(o.framesSet);
    EXPECT_EQ(o.frameSize, eng::Size(720, 1280));
    EXPECT_FALSE(o.frameSizeSet);
    EXPECT_TRUE(o.writableDir.empty());
    EXPECT_TRUE(o.resourcesDir.empty());
    EXPECT_TRUE(o.screenshotPath.empty());
    EXPECT_EQ(o.purchases, host::PurchaseAnswer::Succeed);
    EXPECT_TRUE(o.configServer.empty());
    EXPECT_FALSE(o.clockSet);
    EXPECT_TRUE(o.touchesPath.empty());
    EXPECT_TRUE(o.tracePath.empty());
    EXPECT_TRUE(o.shotsDir.empty());
}

TEST(HostOptionsTest, EveryOptionInBothSpellings) {
    // Both spellings run against one set of expected values, so an option that reads its value in
    // just one of the two forms fails here, and the trace names the form.
    for (bool inlineValues : {false, true}) {
        SCOPED_TRACE(inlineValues ? "--name=value" : "--name value");
        HostOptions o;
        std::string error;
        std::vector<const char*> args =
            inlineValues ? std::vector<const char*>{"--headless", "--frames=90", "--frame-size=1080x1920",
                                                    "--writable-dir=/tmp/w", "--resources=/tmp/r",
                                                    "--screenshot=/tmp/s.png", "--purchases=fail",
                                                    "--config-server=http://127.0.0.1:8080/cfg",
                                                    "--clock=1700000000", "--touches=/tmp/t.txt",
                                                    "--trace=/tmp/trace.txt", "--shots=/tmp/shots"}
                         : std::vector<const char*>{"--headless", "--frames", "90", "--frame-size", "1080x1920",
                                                    "--writable-dir", "/tmp/w", "--resources", "/tmp/r",
                                                    "--screenshot", "/tmp/s.png", "--purchases", "fail",
                                                    "--config-server", "http://127.0.0.1:8080/cfg",
                                                    "--clock", "1700000000", "--touches", "/tmp/t.txt",
                                                    "--trace", "/tmp/trace.txt", "--shots", "/tmp/shots"};
        ASSERT_TRUE(parse(args, o, error)) << error;
        EXPECT_TRUE(o.headless);
        EXPECT_TRUE(o.framesSet);
        EXPECT_EQ(o.frames, 90u);
        EXPECT_EQ(o.frameSize, eng::Size(1080, 1920));
        EXPECT_TRUE(o.frameSizeSet);
        EXPECT_EQ(o.writableDir, "/tmp/w");
        EXPECT_EQ(o.resourcesDir, "/tmp/r");
        EXPECT_EQ(o.screenshotPath, "/tmp/s.png");
        EXPECT_EQ(o.purchases, host::PurchaseAnswer::Fail);
        EXPECT_EQ(o.configServer, "http://127.0.0.1:8080/cfg");
        EXPECT_TRUE(o.clockSet);
        EXPECT_EQ(o.clockSeconds, 1700000000);
        EXPECT_EQ(o.touchesPath, "/tmp/t.txt");
        EXPECT_EQ(o.tracePath, "/tmp/trace.txt");
        EXPECT_EQ(o.shotsDir, "/tmp/shots");
    }
    // One HostOptions goes through several parses from here on, so each check reads a field that
    // the parse just before it has set.
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(parse({"--demo"}, o, error));
    EXPECT_TRUE(o.demo);
    // Zero is a valid frame count, not a sign that the option is absent.
    ASSERT_TRUE(parse({"--frames", "0"}, o, error));
    EXPECT_TRUE(o.framesSet);
    EXPECT_EQ(o.frames, 0u);
    // The order matters: with 'fail' first and 'succeed' last, a parser that kept the first value
    // would end at Fail and be caught.
    ASSERT_TRUE(parse({"--purchases", "fail", "--purchases", "succeed"}, o, error));
    EXPECT_EQ(o.purchases, host::PurchaseAnswer::Succeed) << "the last one counts";
    ASSERT_TRUE(parse({"--clock", "0"}, o, error));
    EXPECT_TRUE(o.clockSet);
    EXPECT_EQ(o.clockSeconds, 0);
    // The largest time is itself allowed: 253402300799 passes here, while 253402300800, one second
    // more, is refused in the table of bad arguments.
    ASSERT_TRUE(parse({"--clock", "253402300799"}, o, error));
    EXPECT_EQ(o.clockSeconds, host::kMaxClockSeconds);
}

TEST(HostOptionsTest, BadArgumentsSayWhatIsWrong) {
    // Each row holds the arguments and a piece of the message they must cause. A missing value and
    // an empty one are different errors: --screenshot alone 'needs a value', but --screenshot=
    // 'needs a file'. Numbers must be read to their last character, so 12x is refused rather than
    // taken as 12, and a number too large for its type is refused rather than wrapped.
    struct Case {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number of frames, not 'ten'"},
        {{"--frames", "-5"}, "--frames wants a whole number of frames, not '-5'"},
        {{"--frames", "12x"}, "--frames wants a whole number of frames, not '12x'"},
        {{"--frames", "99999999999999999999"}, "not '99999999999999999999'"},
        {{"--frame-size", "720"}, "--frame-size wants WIDTHxHEIGHT"},
        {{"--frame-size", "0x1280"}, "not '0x1280'"},
        {{"--frame-size", "720x"}, "not '720x'"},
        {{"--frame-size", "-720x1280"}, "not '-720x1280'"},
        {{"--frame-size", "99999x10"}, "not '99999x10'"},
        {{"--frame-size"}, "--frame-size needs a value"},
        {{"--writable-dir="}, "--writable-dir needs a folder"},
        {{"--resources"}, "--resources needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--demo=1"}, "--demo takes no value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot needs a file"},
        {{"--purchases"}, "--purchases needs a value"},
        {{"--purchases", "maybe"}, "--purchases wants 'succeed' or 'fail', not 'maybe'"},
        {{"--purchases=Succeed"}, "not 'Succeed'"},
        {{"--config-server"}, "--config-server needs a value"},
        {{"--config-server="}, "--config-server needs an address"},
        {{"--clock"}, "--clock needs a value"},
        {{"--clock", "soon"}, "--clock wants a time of day in whole Unix seconds (0 to 253402300799), not 'soon'"},
        {{"--clock", "-1"}, "not '-1'"},
        {{"--clock", "1700000000.5"}, "not '1700000000.5'"},
        {{"--clock", "253402300800"}, "not '253402300800'"},
        {{"--clock="}, "not ''"},
        {{"--touches="}, "--touches needs a file"},
        {{"--touches"}, "--touches needs a value"},
        {{"--trace="}, "--trace needs a file"},
        {{"--shots="}, "--shots needs a folder"},
        {{"--shots"}, "--shots needs a value"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        // A mark set before the parse. If the parser wrote into the options before it met the
        // error, the 7 could be lost, and the last check of the loop would show it.
        o.frames = 7;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        // The text is searched for, not compared whole, so a row may give just the tail of a
        // message, such as the quoted value.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        EXPECT_EQ(o.frames, 7u) << "a failed parse leaves the options alone";
    }
}

// A plain search for each name: it proves that the option is mentioned, not that its description
// is right. A new option has to be added to this list by hand to be covered.
TEST(HostOptionsTest, UsageNamesEveryOption) {
    std::string usage = host::hostUsage("voidmantle");
    for (const char* name : {"--headless", "--frames", "--frame-size", "--writable-dir", "--resources", "--screenshot",
                             "--purchases", "--config-server", "--clock", "--touches", "--shots", "--trace", "--demo", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

} // namespace
