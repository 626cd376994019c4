// The folders the host checks before the game starts: a package folder that is not the
// game's package, and a writable folder that takes no files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/HostFolders.h"

namespace fs = std::filesystem;

namespace {

class HostFoldersTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder. Within
    // one process the tests share the path, so it is removed both before and after each test.
    fs::path root = fs::temp_directory_path() / ("vm-host-folders-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure in ec instead of throwing, so a
        // leftover that cannot be removed does not fail a test that has passed.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Makes the parent folders first, since an ofstream creates a file but no folders. The
    // temporary stream closes, and so writes its byte out, at the end of the statement.
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
};

TEST_F(HostFoldersTest, APackageNeedsItsGalaxyLanguagesAndParameters) {
    const fs::path pkg = root / "pkg";
    fs::create_directories(pkg);
    EXPECT_EQ(host::missingPackageFiles(pkg.string()), host::packageMarkerFiles()) << "an empty folder lacks all";

    touch(pkg / "Maps/galaxy");
    touch(pkg / "Lang/lang.en");
    fs::create_directories(pkg / "param.xml");   // a folder of that name is no file
    // The lists are compared element by element, so the missing names must also come in this
    // order.
    EXPECT_EQ(host::missingPackageFiles(pkg.string()), (std::vector<std::string>{"Lang/lang.zh", "param.xml"}));

    touch(pkg / "Lang/lang.zh");
    // The folder has to go before touch() can make a file there: an ofstream cannot open a path
    // that is a folder, and touch() would not report that.
    fs::remove(pkg / "param.xml");
    touch(pkg / "param.xml");
    EXPECT_TRUE(host::missingPackageFiles(pkg.string()).empty());

    // A folder that does not exist gives the same full list as an empty one, not an exception.
    EXPECT_EQ(host::missingPackageFiles((root / "nowhere").string()), host::packageMarkerFiles());
}

TEST_F(HostFoldersTest, TheRealPackageIsOne) {
    EXPECT_TRUE(host::missingPackageFiles(VM_SOURCE_RESOURCES).empty());
}

TEST_F(HostFoldersTest, AWritableFolderIsMadeAndLeftEmpty) {
    const fs::path dir = root / "a/b/saves";
    std::string why;
    ASSERT_TRUE(host::canWriteIn(dir.string(), why)) << why;
    ASSERT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir)) << "the check leaves nothing behind";
    EXPECT_TRUE(host::canWriteIn(dir.string(), why)) << "and passes again on the folder it made";
}

TEST_F(HostFoldersTest, AFolderThatTakesNoFilesSaysWhy) {
    touch(root / "file");
    struct Case {
        fs::path dir;
        const char* why;
    } cases[] = {
        {root / "file", "Not a directory"},
        {root / "file/saves", "Not a directory"},
        {"/proc/voidmantle-saves", ""},   // a file system that takes no new folders, even from root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.string());
        // A fresh string for each case, so the reason left by one case cannot satisfy the checks
        // of the next.
        std::string why;
        EXPECT_FALSE(host::canWriteIn(c.dir.string(), why));
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    if (::geteuid() != 0) {   // root writes through permissions
        const fs::path locked = root / "locked";
        fs::create_directories(locked);
        // Read and execute let the owner list and enter the folder, but making a file in it needs
        // write permission.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        std::string why;
        EXPECT_FALSE(host::canWriteIn(locked.string(), why));
        EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
        // The checks above are EXPECT, which go on after a failure, so this line runs in either
        // case and TearDown finds a folder with full access again.
        fs::permissions(locked, fs::perms::owner_all);
    }
}

} // namespace
