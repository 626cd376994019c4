/*
 * Exercises a store of typed values kept as JSON in settings.json: persistence, conversion between
 * types, damaged files, failed writes and use from two threads. The store is one shared instance,
 * so the fixture opens it in a folder of its own and resets it after each test. Calling openAt
 * again on the same folder is how the tests drop what is in memory and see what really reached the
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vm-settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is only removed here; opening the store creates it again. Tests that write
        // straight into dir_ rely on that, since ofstream makes no folders.
        fs::remove_all(dir_);
        store().openAt(dir_.string());
    }
    void TearDown() override {
        store().resetForTests();
        fs::remove_all(dir_);
    }

    static SettingsStore& store() { return SettingsStore::instance(); }
    std::string file() const { return (dir_ / "settings.json").string(); }
    // Writes behind the store's back; the store sees the text only after the next openAt.
    void writeFile(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    nlohmann::json readFileJson() const {
        // Parsing throws on malformed JSON, which fails the calling test.
        std::ifstream in(file());
        return nlohmann::json::parse(in);
    }

    fs::path dir_;
};

} // namespace

// Getters give the passed default for an absent key. No flush is called before the store is
// reopened, so each setter, and remove as well, has to save by itself.
TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
    EXPECT_FALSE(store().has("volume"));
    EXPECT_EQ(store().getInt("level", 3), 3);
    EXPECT_EQ(store().getString("name", "none"), "none");

    store().setInt("level", 12);
    store().setInt("negative", -7);
    store().setBool("music", true);
    store().setFloat("volume", 0.1f);
    store().setString("name", "Ada \"the\" pilot");
    EXPECT_EQ(store().filePath(), file());

    store().openAt(dir_.string());
    EXPECT_TRUE(store().has("volume"));
    EXPECT_EQ(store().getInt("level"), 12);
    EXPECT_EQ(store().getInt("negative"), -7);
    EXPECT_TRUE(store().getBool("music"));
    EXPECT_FLOAT_EQ(store().getFloat("volume"), 0.1f);
    EXPECT_EQ(store().getString("name"), "Ada \"the\" pilot");

    // Written through: the file already holds every value, floats in their short form.
    nlohmann::json onDisk = readFileJson();
    EXPECT_EQ(onDisk["level"], 12);
    EXPECT_EQ(onDisk["music"], true);
    // 0.1f widened to double would be dumped as 0.10000000149011612, so "0.1" shows that the short
    // decimal was stored.
    EXPECT_EQ(onDisk["volume"].dump(), "0.1");

    store().remove("level");
    store().openAt(dir_.string());
    EXPECT_FALSE(store().has("level"));
    EXPECT_TRUE(store().has("music"));
}

// Numbers are cut toward zero, so 2.75 gives 2 and -3.9 gives -3. A string must be a number as a
// whole: the leading space in " 5" makes it count as no number, and the default comes back.
TEST_F(SettingsStoreTest, ValuesConvertBetweenTypes) {
    store().setString("s42", "42");
    store().setString("sFloat", "2.75");
    store().setString("sWord", "abc");
    store().setString("sTrue", "TRUE");
    store().setString("sNo", "no");
    store().setString("sZero", "0");
    store().setString("sPadded", " 5");
    store().setInt("i7", 7);
    store().setInt("i0", 0);
    store().setFloat("f25", 2.5f);
    store().setFloat("fNeg", -3.9f);
    store().setBool("bTrue", true);

    EXPECT_EQ(store().getInt("s42", -1), 42);
    EXPECT_EQ(store().getInt("sFloat", -1), 2);
    EXPECT_EQ(store().getInt("sWord", -1), -1);
    EXPECT_EQ(store().getInt("sPadded", -1), -1);
    EXPECT_EQ(store().getInt("f25", -1), 2);
    EXPECT_EQ(store().getInt("fNeg", -1), -3);
    EXPECT_EQ(store().getInt("bTrue", -1), 1);

    // The default passed is the opposite of the expected result, so falling back to it by mistake
    // would show. "abc" is asked with both defaults because there the fallback is the right
    // answer.
    EXPECT_TRUE(store().getBool("sTrue", false));
    EXPECT_FALSE(store().getBool("sNo", true));
    EXPECT_FALSE(store().getBool("sZero", true));
    EXPECT_TRUE(store().getBool("sWord", true));     // not a truth value: the default
    EXPECT_FALSE(store().getBool("sWord", false));
    EXPECT_TRUE(store().getBool("i7", false));
    EXPECT_FALSE(store().getBool("i0", true));

    EXPECT_FLOAT_EQ(store().getFloat("sFloat", -1), 2.75f);
    EXPECT_FLOAT_EQ(store().getFloat("i7", -1), 7.0f);
    EXPECT_FLOAT_EQ(store().getFloat("sWord", -1), -1.0f);

    EXPECT_EQ(store().getString("i7"), "7");
    EXPECT_EQ(store().getString("f25"), "2.5");
    EXPECT_EQ(store().getString("bTrue"), "true");
}

// Both numbers lie above the int limit of 2147483647 and are clamped to it instead of wrapping.
// Lists and objects convert to nothing and give the default, while a null value still counts as a
// present key.
TEST_F(SettingsStoreTest, HandEditedFileOutOfRangeAndOddTypesDoNotCrash) {
    writeFile(R"({"big": 1e300, "huge": 99999999999, "list": [1,2], "obj": {"a": 1}, "nil": null})");
    store().openAt(dir_.string());
    EXPECT_EQ(store().getInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(store().getInt("huge"), std::numeric_limits<int>::max());
    EXPECT_EQ(store().getInt("list", 5), 5);
    EXPECT_EQ(store().getString("obj", "d"), "d");
    EXPECT_FALSE(store().getBool("nil", false));
    EXPECT_TRUE(store().has("nil"));
}

TEST_F(SettingsStoreTest, CorruptFileLogsOnceAndStartsEmpty) {
    // Valid JSON is not enough: a list or a bare string at the top level is refused like broken
    // text, and so is an empty file. The last case needs its length because it starts with a zero
    // byte.
    const std::string cases[] = {"{\"level\": 3,", "", "[1, 2, 3]", "\"just a string\"", std::string("\x00\xff\xfe", 3)};
    for (const auto& text : cases) {
        writeFile(text);
        eng::LogCapture capture;
        store().openAt(dir_.string());
        ASSERT_EQ(capture.lines().size(), 1u) << "file: " << text;
        EXPECT_NE(capture.lines()[0].find(file()), std::string::npos);
        // From the second case on, memory still holds level 4 from the round before, so this also
        // shows that a failed load clears the old values.
        EXPECT_FALSE(store().has("level"));

        // The next write replaces the bad file with a good one.
        store().setInt("level", 4);
        EXPECT_EQ(readFileJson()["level"], 4);
        // Still the one line from opening: the write that replaced the file logged nothing.
        EXPECT_TRUE(capture.lines().size() == 1u);
    }
}

TEST_F(SettingsStoreTest, WritesLeaveOnlyTheSettingsFile) {
    for (int i = 0; i < 5; ++i) store().setInt("k" + std::to_string(i), i);
    std::vector<std::string> names;
    // A temporary file left by one of the five saves would appear in this list.
    for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, UnwritableDirReportsFailure) {
    // A folder below a plain file can never be created, whoever runs the test.
    std::ofstream(dir_ / "plainfile") << "x";
    std::string bad = (dir_ / "plainfile/sub").string();
    store().openAt(bad);
    eng::LogCapture capture;
    // setInt returns nothing, so its failed save is visible only in the log; flush reports the
    // failure by its result.
    store().setInt("level", 1);
    EXPECT_TRUE(capture.containsSubstring(bad));
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getInt("level"), 1);   // still readable from memory
}

TEST_F(SettingsStoreTest, OpenUsesTheWritableDir) {
    eng::FileSystem::instance().setWritableDir((dir_ / "wd").string());
    // open takes its folder from FileSystem, so the writable folder has to be set first.
    store().open();
    store().setString("where", "here");
    eng::FileSystem::instance().setWritableDir("");
    EXPECT_TRUE(fs::exists(dir_ / "wd/settings.json"));
}

// The prefixes keep the two sets of 40 keys apart, so no write may replace another. An update lost
// between the threads would read back as -1.
TEST_F(SettingsStoreTest, TwoThreadsWritingKeepEveryKey) {
    constexpr int kPerThread = 40;
    auto writer = [](const std::string& prefix) {
        for (int i = 0; i < kPerThread; ++i) {
            SettingsStore::instance().setInt(prefix + std::to_string(i), i);
            SettingsStore::instance().getInt(prefix + "0");
        }
    };
    std::thread host(writer, "host.");
    writer("main.");
    // The other thread must finish before the reopen, or its last keys might not be in the file
    // yet.
    host.join();

    store().openAt(dir_.string());
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(store().getInt("host." + std::to_string(i), -1), i);
        EXPECT_EQ(store().getInt("main." + std::to_string(i), -1), i);
    }
}
