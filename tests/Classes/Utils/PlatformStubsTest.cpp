/*
 * Checks three utilities that do no real work on this platform: file operations answer false or 0
 * and touch nothing, digests are empty texts, and stored safe values read back as zero. The file
 * checks run against a real folder and file, so an operation that did act would be seen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Utils/CryptManager.h"
#include "Utils/CryptManagerAndroid.h"
#include "Utils/FileUtil.h"
#include "Utils/SafeValues.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

// Start-up must never find a parameter file in the writable folder, even a real one.
TEST(PlatformStubsTest, FileUtilAnswersFalseAndChangesNothing) {
    // The process id keeps runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("fileutil-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "param.xml";
    // Opening for writing and closing at once leaves a real, empty file.
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    EXPECT_FALSE(FileUtil::isFilePath(file.string()));
    EXPECT_FALSE(FileUtil::isDirectoryPath(dir.string()));

    eng::LogCapture log;
    EXPECT_EQ(FileUtil::removeFileAt(file.string()), 0);
    EXPECT_EQ(FileUtil::removeDirectoryAt(dir.string()), 0);
    EXPECT_EQ(FileUtil::mkdirIfNotExists((dir / "sub").string(), true, false), 0);
    EXPECT_EQ(FileUtil::mkEmptyFileAt((dir / "empty").string()), 0);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "sub"));
    EXPECT_FALSE(fs::exists(dir / "empty"));
    EXPECT_TRUE(log.contains("FileUtil: removeFileAt is not available on this platform; '" + file.string() +
                             "' left as it is"));
    // One line for each of the four calls made since the capture began.
    EXPECT_EQ(log.lines().size(), 4u);

    fs::remove_all(dir);
}

TEST(PlatformStubsTest, DigestsAreEmptyOnThePhoneVariant) {
    CryptManager* crypt = CryptManager::instance();
    ASSERT_NE(crypt, nullptr);
    EXPECT_NE(dynamic_cast<CryptManagerAndroid*>(crypt), nullptr);
    EXPECT_EQ(CryptManager::instance(), crypt);
    EXPECT_EQ(crypt->stringMd5Digest("abc", 3), "");
    EXPECT_EQ(crypt->fileMd5Digest("/etc/hostname", 13), "");
    CryptManager::purge();
    CryptManager::purge();   // twice is harmless
    // After a purge the next call makes a new instance and does not return null.
    ASSERT_NE(CryptManager::instance(), nullptr);
    CryptManager::purge();
}

TEST(PlatformStubsTest, SafeValuesKeepNothing) {
    SafeValues::setSafeInt(1, 77);
    SafeValues::setSafeFloat(2, 1.5f);
    EXPECT_EQ(SafeValues::getSafeInt(1), 0);
    EXPECT_EQ(SafeValues::getSafeFloat(2), 0.0f);
    EXPECT_EQ(SafeValues::getSafeValue(1), 0);
}

} // namespace
