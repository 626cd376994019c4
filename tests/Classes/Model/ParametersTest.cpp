/*
 * Checks the path of tuning values from a scrambled param.xml through a Parameters object into
 * global floats, and back out to a written file. The kTuned table ties each global to its entry
 * name and test value; the sample file, the saving and restoring of globals and most comparisons
 * run over it. Loading fills the Parameters object, and applyConfig then copies its values into
 * the globals, so a test has to do both, or use loadAtStartUp, which does them in one call. The
 * globals outlive a test, so the fixture puts them back after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Model/Parameters.h"
#include "Model/TuningGlobals.h"
#include "engine/base/Log.h"
#include "ScrambledPackage.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

// One row per tuned global. The pointer lets the same table read, compare and restore the
// variable, so a newly tuned global needs only a row here to be covered by the tests that loop
// over the table.
struct Tuned {
    float* global;
    // The id used in the file, which need not match the variable: gAttTarSearchFreq is filled from
    // "attTargetSearchFreq".
    const char* name;
    float fileValue;   // what kGoodFile gives it
};

// Every global the file tunes, with a file value unlike its value at load.
const Tuned kTuned[] = {
    {&gDistanceTolerance, "distanceTolerance", 5.5f},
    {&gDecelerateDistance, "decelerateDistance", 21.0f},
    {&gMinDecelerateSpeed, "minDecelerateSpeed", 11.0f},
    {&gStandbyRadius, "standbyRadius", 41.0f},
    {&gFighterSpeedVaryRate, "fighterSpeedVaryRate", 0.45f},
    {&gRangeSpeedVaryRateTop, "rangeSpeedVaryRateTop", 0.95f},
    {&gRangeSpeedVaryRateBottom, "rangeSpeedVaryRateBottom", 0.15f},
    {&gAlliesOffsetKeep, "alliesOffsetKeep", 22.0f},
    {&gRotationTolerance, "rotationTolerance", 6.0f},
    {&gFighterPosXLeft, "fighterPosXLeft", 24.0f},
    {&gAttTarSearchFreq, "attTargetSearchFreq", 0.125f},
    {&gAttTarSearchRegulator, "attTargetSearchRegulator", 0.0625f},
    {&gFixTarSearchFreq, "fixTarSearchFreq", 0.25f},
    {&gFixTarSearchRegulator, "fixTarSearchRegulator", 0.375f},
    {&gAttackWeight, "attackWeight", 1.0f},
    {&gAttackRangeWeight, "attackRangeWeight", 2.0f},
    {&gAttackIntervalWeight, "attackIntervalWeight", 3.0f},
    {&gMaxHpWeight, "maxHpWeight", 4.0f},
    {&gHpRemainWeight, "hpRemainWeight", 5.0f},
    {&gDefenceWeight, "defenceWeight", -6.0f},
};

// Every name once, with the attributes in both orders and sections and entries of free
// names; a second "distanceTolerance" and a "fighterMoveOmega" that must not count.
std::string goodFile() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <float>\n";
    bool swap = false;
    for (const Tuned& t : kTuned) {
        // to_string writes six decimals, so 5.5 becomes "5.500000" and 0.0625 becomes "0.062500";
        // the test values are short enough to lose nothing by it.
        std::string value = std::to_string(t.fileValue);
        // Rows alternate between an <entry> with the id first and an <F> with the value first, so
        // a reader that depended on the tag name or the attribute order would miss half of them.
        xml += swap ? "    <F value=\"" + value + "\" id=\"" + t.name + "\"/>\n"
                    : "    <entry id=\"" + std::string(t.name) + "\" value=\"" + value + "\"/>\n";
        swap = !swap;
    }
    xml += "    <F id=\"distanceTolerance\" value=\"99\"/>\n"
           "    <F id=\"fighterMoveOmega\" value=\"0.3\"/>\n"
           "  </float>\n"
           "  <other><F id=\"ignored\" value=\"1\"/></other>\n"
           "  <string>\n"
           "    <S id=\"title\" value=\"hello\"/>\n"
           "    <S value=\"a &amp; b\" id=\"pair\"/>\n"
           "  </string>\n"
           "</config>\n";
    return xml;
}

class ParametersTest : public ::testing::Test {
protected:
    ScrambledPackage package{"parameters"};
    std::vector<float> savedGlobals;
    float savedOmega = 0, savedOmegaBase = 0;

    void SetUp() override {
        // Saved in table order, since TearDown pairs values and globals by index.
        for (const Tuned& t : kTuned) savedGlobals.push_back(*t.global);
        // The two omega globals are not in the table because the file does not drive them, yet
        // applyConfig sets them, so they are saved separately.
        savedOmega = gFighterMoveOmega;
        savedOmegaBase = gFighterMoveOmega_;
    }
    // Several tests leave the globals at the largest float, which would spoil later tests in the
    // same process that use them.
    void TearDown() override {
        for (size_t i = 0; i < savedGlobals.size(); ++i) *kTuned[i].global = savedGlobals[i];
        gFighterMoveOmega = savedOmega;
        gFighterMoveOmega_ = savedOmegaBase;
    }

    void writeEntries(const std::string& floats, const std::string& strings = "") {
        package.writeScrambled("param.xml",
                               "<values><float>" + floats + "</float><string>" + strings + "</string></values>");
    }
};

TEST_F(ParametersTest, GoodFileSetsEveryTunedGlobal) {
    package.writeScrambled("param.xml", goodFile());
    Parameters params;
    // The capture has to exist before the load, as the lines about added entries are logged while
    // the file is read.
    eng::LogCapture log;
    ASSERT_TRUE(params.loadFromFile("param.xml"));
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.rfind("Parameter <distanceTolerance,", 0) == 0;
              }));   // the second entry of the name is not added
    EXPECT_TRUE(log.contains("Parameter <distanceTolerance,5.500000>"));
    params.applyConfig();
    EXPECT_FALSE(log.containsSubstring("Parameters: no"));
    for (const Tuned& t : kTuned) EXPECT_FLOAT_EQ(t.fileValue, *t.global) << t.name;
    // The file asks for 0.3, but applyConfig gives both omega globals 0.05 whatever the file says.
    EXPECT_FLOAT_EQ(0.05f, gFighterMoveOmega);
    EXPECT_FLOAT_EQ(0.05f, gFighterMoveOmega_);
    EXPECT_FLOAT_EQ(0.3f, params.getFloat("fighterMoveOmega"));   // read, but drives nothing

    EXPECT_STREQ("hello", params.getString("title"));
    EXPECT_STREQ("a & b", params.getString("pair"));
    EXPECT_FALSE(params.hasFloat("ignored"));
    EXPECT_FALSE(params.hasFloat("title"));
    EXPECT_FALSE(params.hasString("distanceTolerance"));
}

TEST_F(ParametersTest, EntriesAndTheirLogLines) {
    // A repeated id is dropped without a log line, while an entry lacking its id or value is
    // skipped with one. Numbers are read as far as they go: "abc" gives 0 and "12.5abc" gives
    // 12.5. An empty value counts as present, unlike a missing one.
    writeEntries("<F id=\"a\" value=\"4\"/><F id=\"a\" value=\"9\"/>"   // first wins
                 "<F id=\"word\" value=\"abc\"/><F id=\"lead\" value=\"12.5abc\"/>"
                 "<F id=\"noValue\"/><F value=\"3\"/><F/>",
                 "<S id=\"s\" value=\"x\"/><S id=\"s\" value=\"y\"/><S value=\"orphan\"/><S id=\"empty\" value=\"\"/>");
    Parameters params;
    eng::LogCapture log;
    ASSERT_TRUE(params.loadFromFile("param.xml"));
    EXPECT_FLOAT_EQ(4.0f, params.getFloat("a"));
    EXPECT_FLOAT_EQ(0.0f, params.getFloat("word"));
    EXPECT_FLOAT_EQ(12.5f, params.getFloat("lead"));
    EXPECT_FALSE(params.hasFloat("noValue"));
    EXPECT_STREQ("x", params.getString("s"));
    EXPECT_STREQ("", params.getString("empty"));
    // Compares the complete log in order, so an unexpected extra line fails as well. The three
    // incomplete floats give three equal lines.
    EXPECT_EQ(std::vector<std::string>({
                  "Parameter <a,4.000000>",
                  "Parameter <word,0.000000>",
                  "Parameter <lead,12.500000>",
                  "Parameters: param.xml line 1: <F> without \"id\" or \"value\" skipped",
                  "Parameters: param.xml line 1: <F> without \"id\" or \"value\" skipped",
                  "Parameters: param.xml line 1: <F> without \"id\" or \"value\" skipped",
                  "Parameter <s,x>",
                  "Parameters: param.xml line 1: <S> without \"id\" or \"value\" skipped",
                  "Parameter <empty,>",
              }),
              log.lines());
}

TEST_F(ParametersTest, AbsentNamesGiveTheLargestFloatOrNull) {
    Parameters params;
    // A float has no null, so the largest float marks an absent name; a caller that needs to tell
    // the difference asks hasFloat first. A null name is treated as absent.
    EXPECT_EQ(FLT_MAX, params.getFloat("nope"));
    EXPECT_EQ(3.4028235e38f, params.getFloat("nope"));
    EXPECT_EQ(nullptr, params.getString("nope"));
    EXPECT_EQ(FLT_MAX, params.getFloat(nullptr));
    EXPECT_EQ(nullptr, params.getString(nullptr));
    EXPECT_FALSE(params.hasFloat(nullptr));

    params.setValue("v", 1.5f);
    params.setValue("v", 2.5f);   // unlike addFloat, replaces
    params.setValue("t", std::string("one"));
    params.setValue("t", std::string("two"));
    EXPECT_FLOAT_EQ(2.5f, params.getFloat("v"));
    EXPECT_STREQ("two", params.getString("t"));
}

TEST_F(ParametersTest, MissingParameterSetsItsGlobalToTheLargestFloat) {
    writeEntries("<F id=\"distanceTolerance\" value=\"7\"/>");
    Parameters params;
    eng::LogCapture log;
    ASSERT_TRUE(params.loadFromFile("param.xml"));
    // Drops the lines of the load, so that what is checked below comes from applyConfig alone.
    log.clear();
    // Every tuned global is written, not just those the file names, so a missing entry overwrites
    // the value the global had before.
    params.applyConfig();
    EXPECT_FLOAT_EQ(7.0f, gDistanceTolerance);
    EXPECT_EQ(FLT_MAX, gStandbyRadius);
    EXPECT_EQ(FLT_MAX, gDefenceWeight);
    EXPECT_TRUE(log.contains("Parameters: no \"standbyRadius\"; its global gets the largest float"));
    EXPECT_FALSE(log.containsSubstring("\"distanceTolerance\""));
}

TEST_F(ParametersTest, UnusableFilesAddNothing) {
    // A null third field leaves the file out altogether, while an empty string writes a file
    // without content; the two fail with different messages. In "malformed" the entry "a" is
    // complete before the error, yet it must not be kept: a load that fails adds nothing.
    const struct {
        const char* name;
        const char* path;
        const char* scrambled;   // written as "param.xml" unless null
        const char* logged;
    } cases[] = {
        {"missing file", "param.xml", nullptr, "Parameters: cannot read param.xml"},
        {"malformed", "param.xml", "<values><float><F id=\"a\" value=\"1\"/></values>", "does not parse"},
        {"empty file", "param.xml", "", "does not parse"},
        {"no root", "param.xml", "<?xml version=\"1.0\"?>", "does not parse"},
        {"empty path", "", nullptr, "Assert failed: Parameters load without a path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file of the case before, which would otherwise be read by a case that
        // writes none. Removing a file that is not there is no error.
        std::filesystem::remove(package.packageDir() / "param.xml");
        if (c.scrambled) package.writeScrambled("param.xml", c.scrambled);
        Parameters params;
        eng::LogCapture log;
        EXPECT_FALSE(params.loadFromFile(c.path));
        EXPECT_TRUE(log.containsSubstring(c.logged));
        EXPECT_FALSE(params.hasFloat("a"));
        // Applying after a failed load sets all the tuned globals to the largest float, so the
        // result of the load should be looked at before applying.
        params.applyConfig();
        for (const Tuned& t : kTuned) EXPECT_EQ(FLT_MAX, *t.global) << t.name;
        EXPECT_FLOAT_EQ(0.05f, gFighterMoveOmega);
        EXPECT_FLOAT_EQ(0.05f, gFighterMoveOmega_);
    }
}

TEST_F(ParametersTest, FileNeedsTheGameKey) {
    package.writeScrambled("param.xml", goodFile());
    // Set after the file was written, so the reader's key no longer matches the one the file was
    // scrambled with.
    testDataLoader().setScrambleKey("Another-Key!");
    Parameters params;
    eng::LogCapture log;
    EXPECT_FALSE(params.loadFromFile("param.xml"));
    EXPECT_FALSE(params.hasFloat("distanceTolerance"));

    testDataLoader().setScrambleKey("");
    EXPECT_FALSE(params.loadFromFile("param.xml"));
    EXPECT_TRUE(log.contains("Parameters: cannot unscramble param.xml"));
}

TEST_F(ParametersTest, StartUpLoadsThePackagedFileAndApplies) {
    package.writeScrambled("param.xml", goodFile());
    eng::LogCapture log;
    // Loads into the global gParameters and applies in the same call, so the globals below change
    // without applyConfig being called here.
    ASSERT_TRUE(Parameters::loadAtStartUp());
    ASSERT_NE(nullptr, gParameters);
    EXPECT_TRUE(log.contains("Load Params From APK/IPA"));
    EXPECT_FLOAT_EQ(5.5f, gDistanceTolerance);
    EXPECT_FLOAT_EQ(0.05f, gFighterMoveOmega);

    // A second start-up reads afresh rather than keeping the first file's values.
    writeEntries("<F id=\"distanceTolerance\" value=\"8\"/>");
    Parameters* first = gParameters;
    EXPECT_TRUE(Parameters::loadAtStartUp());
    // The second start-up refills the same object, so pointers taken to it earlier stay valid. Its
    // old values are gone, as the absent "standbyRadius" shows.
    EXPECT_EQ(first, gParameters);
    EXPECT_FLOAT_EQ(8.0f, gDistanceTolerance);
    EXPECT_EQ(FLT_MAX, gStandbyRadius);
    // gParameters outlives the test, so it is emptied for whatever runs next.
    gParameters->clear();
}

TEST_F(ParametersTest, WrittenFileReadsBackOnceScrambled) {
    package.writeScrambled("param.xml", goodFile());
    Parameters original;
    eng::LogCapture log;
    ASSERT_TRUE(original.loadFromFile("param.xml"));

    // The written file is plain text, and loadFromFile expects a scrambled one, so the text is
    // read back with a stream and scrambled before the second load.
    std::string path = (package.root / "written.xml").string();
    ASSERT_TRUE(original.writeToFile(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0u, plain.find("<values>"));
    // Numbers are written in short form, 1 and not 1.000000 as in the log, and under the tag <F>
    // whatever tag the entry had when it was read.
    EXPECT_NE(std::string::npos, plain.find("<F id=\"attackWeight\" value=\"1\"/>"));

    package.writeScrambled("copy.xml", plain);
    Parameters copy;
    ASSERT_TRUE(copy.loadFromFile("copy.xml"));
    for (const Tuned& t : kTuned) EXPECT_FLOAT_EQ(original.getFloat(t.name), copy.getFloat(t.name)) << t.name;
    // The ampersand has to be escaped on writing; otherwise the copy would not parse or would hold
    // another text.
    EXPECT_STREQ("a & b", copy.getString("pair"));

    EXPECT_FALSE(original.writeToFile(""));
    EXPECT_FALSE(original.writeToFile(nullptr));
}

TEST_F(ParametersTest, SaveReportsWhetherTheFileWasWritten) {
    Parameters params;
    params.setValue("x", 1.0f);
    // The folder's name ends with a slash, so a file name can be appended to it directly, as is
    // done below.
    EXPECT_EQ((package.writableDir() / "parameters/").string(), Parameters::paramDirectory());
    {
        eng::LogCapture log;   // this platform makes no folders, so there is nowhere to write
        EXPECT_FALSE(params.saveToFile());
        EXPECT_TRUE(log.contains("Save Parameters Failed!"));
        EXPECT_FALSE(log.containsSubstring("Parameters Saved To"));
    }
    // With the folder made by hand the same call succeeds, which shows that the missing folder was
    // the only cause of the failure above.
    std::filesystem::create_directories(package.writableDir() / "parameters");
    eng::LogCapture log;
    EXPECT_TRUE(params.saveToFile());
    std::string path = Parameters::paramDirectory() + "param.xml";
    EXPECT_TRUE(log.contains("Parameters Saved To: " + path));
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
