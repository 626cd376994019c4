/*
 * Checks path lookup, whole-file reads, the writable folder, and atomic write, rename and remove
 * against real files under the system temp folder. Each test works in a folder named after the
 * process and the test, made fresh before it and deleted after it. Search paths and the writable
 * folder belong to one shared FileSystem instance, so what a test sets there would reach the next
 * test if the fixture did not set them again at the end. Expected failures are checked twice: by
 * the result, and by a LogCapture that must be alive while the failing call runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace fs = std::filesystem;
using eng::FileSystem;

namespace {

// Makes the parent folders first, because ofstream does not create them and would fail silently.
// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line can read the whole file.
void writeBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Restores an environment variable when it goes out of scope.
class EnvVar {
public:
    // A null value unsets the variable. The old value is copied into a string because setenv and
    // unsetenv may invalidate the pointer that getenv returned.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        // A variable that did not exist before is unset again rather than left set to an empty
        // text; the optional keeps the two cases apart.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps the tests of one run
        // apart.
        root_ = fs::temp_directory_path() / ("vm-fs-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an earlier run that died before TearDown may have left a
        // folder of this name.
        fs::remove_all(root_);
        fs::create_directories(root_);
        savedPaths_ = FileSystem::instance().searchPaths();
    }
    void TearDown() override {
        FileSystem::instance().setSearchPaths(savedPaths_);
        FileSystem::instance().setWritableDir("");
        fs::remove_all(root_);
    }

    fs::path root_;
    std::vector<std::string> savedPaths_;
};

} // namespace

// shared.txt is in both packages and must come from the first path listed, while only-b.txt shows
// that the search goes on to the second. A name found nowhere gives an empty path.
TEST_F(FileSystemTest, SearchPathsAreTriedInOrder) {
    writeBytes(root_ / "pkgA/data/shared.txt", "from A");
    writeBytes(root_ / "pkgB/data/shared.txt", "from B");
    writeBytes(root_ / "pkgB/only-b.txt", "only B");
    auto& f = FileSystem::instance();
    // One path without a trailing slash: it must still be joined as a folder.
    f.setSearchPaths({(root_ / "pkgA").string(), (root_ / "pkgB").string() + "/"});

    EXPECT_EQ(f.fullPath("data/shared.txt"), (root_ / "pkgA/data/shared.txt").string());
    EXPECT_EQ(f.readText("data/shared.txt"), std::optional<std::string>("from A"));
    EXPECT_EQ(f.fullPath("only-b.txt"), (root_ / "pkgB/only-b.txt").string());
    EXPECT_TRUE(f.exists("only-b.txt"));

    EXPECT_EQ(f.fullPath("missing.txt"), "");
    EXPECT_FALSE(f.exists("missing.txt"));
    EXPECT_EQ(f.fullPath(""), "");
}

// Paths are compared after the trailing slash is added: "/pkg/one" is stored as "/pkg/one/", so
// the third call is a duplicate and changes nothing.
TEST_F(FileSystemTest, AddSearchPathAppendsOnceAndKeepsOrder) {
    auto& f = FileSystem::instance();
    f.setSearchPaths({});
    f.addSearchPath("/pkg/one");
    f.addSearchPath("/pkg/two/");
    f.addSearchPath("/pkg/one/");
    EXPECT_EQ(f.searchPaths(), (std::vector<std::string>{"/pkg/one/", "/pkg/two/"}));
}

TEST_F(FileSystemTest, AbsolutePathIsUsedAsIsWhenItExists) {
    writeBytes(root_ / "abs.txt", "x");
    auto& f = FileSystem::instance();
    // The only search path is a folder that was never created, so the hit below can come only from
    // the absolute path itself.
    f.setSearchPaths({(root_ / "elsewhere").string()});
    std::string abs = (root_ / "abs.txt").string();
    EXPECT_EQ(f.fullPath(abs), abs);
    EXPECT_EQ(f.fullPath((root_ / "nope.txt").string()), "");
}

TEST_F(FileSystemTest, ReadFileKeepsZeroBytes) {
    // The length is given because the bytes hold zeros: 4 + 9 letters + 1 = 14. Without it the
    // string would end at the first zero byte and be empty.
    const std::string bytes("\x00\x01\xff\x00scrambled\x00", 14);
    writeBytes(root_ / "blob.bin", bytes);
    FileSystem::instance().setSearchPaths({root_.string()});

    auto data = FileSystem::instance().readFile("blob.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);

    // An empty file is a successful read of no bytes, not the missing value that a failed read
    // gives.
    writeBytes(root_ / "empty.bin", "");
    auto empty = FileSystem::instance().readFile("empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST_F(FileSystemTest, ReadFailuresLogTheFileAndGiveNothing) {
    // A folder exists on disk but has no contents to read, so it must fail like a missing file.
    fs::create_directories(root_ / "adir");
    FileSystem::instance().setSearchPaths({root_.string()});
    eng::LogCapture capture;

    EXPECT_FALSE(FileSystem::instance().readFile("missing.bin").has_value());
    EXPECT_TRUE(capture.containsSubstring("missing.bin"));
    EXPECT_FALSE(FileSystem::instance().readText("adir").has_value());
    EXPECT_TRUE(capture.containsSubstring("adir"));
}

TEST_F(FileSystemTest, WritableDirEndsWithSlashAndIsCreated) {
    auto& f = FileSystem::instance();
    fs::path dir = root_ / "save/deeper";
    f.setWritableDir(dir.string());
    EXPECT_EQ(f.writableDir(), dir.string() + "/");
    EXPECT_TRUE(fs::is_directory(dir));

    // Removed behind our back: the next use makes it again.
    fs::remove_all(dir);
    EXPECT_EQ(f.writableDir(), dir.string() + "/");
    EXPECT_TRUE(fs::is_directory(dir));
}

// The folder would lie below a plain file, so it cannot be created. The path is still returned on
// both calls, but only one line is logged for the two.
TEST_F(FileSystemTest, UncreatableWritableDirLogsOnce) {
    writeBytes(root_ / "plainfile", "x");
    std::string bad = (root_ / "plainfile/save").string();
    auto& f = FileSystem::instance();
    f.setWritableDir(bad);
    eng::LogCapture capture;
    EXPECT_EQ(f.writableDir(), bad + "/");
    EXPECT_EQ(f.writableDir(), bad + "/");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(bad), std::string::npos);
}

TEST_F(FileSystemTest, DefaultWritableDirFollowsTheEnvironment) {
    // A trailing slash in XDG_DATA_HOME is not doubled, and a relative value is ignored in favour
    // of HOME, just like an unset one.
    struct Case { const char* xdg; const char* home; std::string expected; };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/voidmantle/"},
        {"/data/xdg/", "/home/p", "/data/xdg/voidmantle/"},
        {nullptr, "/home/p", "/home/p/.local/share/voidmantle/"},
        {"", "/home/p", "/home/p/.local/share/voidmantle/"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/voidmantle/"},
    };
    for (const auto& c : cases) {
        // Both guards end with the iteration, so each case starts from the real environment.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(FileSystem::defaultWritableDir(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(FileSystemTest, AtomicWriteReplacesTheFileAndLeavesNoTemp) {
    std::string path = (root_ / "state.json").string();
    // The old text is longer than the new one, so writing over its start without truncating would
    // leave a tail that the read below would show.
    writeBytes(path, "old contents that are longer");
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "new", 3));
    EXPECT_EQ(FileSystem::instance().readText(path), std::optional<std::string>("new"));
    int entries = 0;
    // A temporary file left beside the target would make this count 2.
    for (auto& e : fs::directory_iterator(root_)) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1);

    eng::LogCapture capture;
    std::string bad = (root_ / "no/such/dir/x.json").string();
    EXPECT_FALSE(FileSystem::writeFileAtomically(bad, "x", 1));
    EXPECT_TRUE(capture.containsSubstring(bad));
}

TEST_F(FileSystemTest, RenameKeepsWhatIsThereUnlessToldToReplaceIt) {
    std::string a = (root_ / "a").string(), b = (root_ / "b").string();
    writeBytes(a, "first");
    writeBytes(b, "second");
    {
        // The capture ends with this block, so its lines cannot satisfy the log check at the end
        // of the test.
        eng::LogCapture capture;
        EXPECT_FALSE(FileSystem::renameFile(a, b, false));
        EXPECT_TRUE(capture.containsSubstring("that name is taken"));
    }
    EXPECT_EQ(FileSystem::instance().readText(b), std::optional<std::string>("second"));
    // A refused rename must leave the source in place as well as the target.
    EXPECT_TRUE(FileSystem::pathExists(a));

    ASSERT_TRUE(FileSystem::renameFile(a, b, true));
    EXPECT_EQ(FileSystem::instance().readText(b), std::optional<std::string>("first"));
    EXPECT_FALSE(FileSystem::pathExists(a));

    std::string c = (root_ / "c").string();
    ASSERT_TRUE(FileSystem::renameFile(b, c, false));
    EXPECT_FALSE(FileSystem::pathExists(b));
    EXPECT_TRUE(FileSystem::pathExists(c));

    eng::LogCapture capture;
    EXPECT_FALSE(FileSystem::renameFile((root_ / "absent").string(), (root_ / "d").string(), false));
    EXPECT_TRUE(capture.containsSubstring("cannot rename"));
    EXPECT_FALSE(FileSystem::pathExists(""));
}

TEST_F(FileSystemTest, RemoveFileIsDoneWhenNothingIsLeft) {
    std::string a = (root_ / "a").string();
    writeBytes(a, "x");
    EXPECT_TRUE(FileSystem::removeFile(a));
    EXPECT_FALSE(FileSystem::pathExists(a));
    EXPECT_TRUE(FileSystem::removeFile(a));   // already gone
    // The folder is empty, so a plain std::filesystem::remove would delete it; removeFile has to
    // refuse it all the same.
    fs::create_directories(root_ / "dir");
    eng::LogCapture capture;
    EXPECT_FALSE(FileSystem::removeFile((root_ / "dir").string()));   // no folders
    EXPECT_TRUE(capture.containsSubstring("cannot remove"));
}
