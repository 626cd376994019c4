// A long headless run must not grow: the peak memory of 10,000 frames stays within a few
// MiB of 1,000. Offscreen frames that were never ended once piled up the GL driver's
// queued work: over 100 MiB more across those 9,000 frames, even on a small surface.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Peak resident memory of one counted headless run in KiB, or -1 when it did not exit 0.
long peakKiB(unsigned frames, const fs::path& writable) {
    std::vector<std::string> args = {VM_HOST_PROGRAM, "--headless",        "--frames", std::to_string(frames),
                                     "--frame-size",  "90x160",            "--writable-dir", writable.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

TEST(HeadlessMemoryTest, TenThousandFramesPeakWhereAThousandDo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so peak memory shows nothing here";
#endif
    // The software GL driver's worker threads take memory as the drawing happens to keep
    // them busy, several MiB up or down between identical runs; drawn on one thread, the
    // peak is the program's own.
    setenv("LP_NUM_THREADS", "0", 1);
    const fs::path dir = fs::temp_directory_path() / ("vm-headless-memory-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const long short_ = peakKiB(1000, dir / "short");
    const long long_ = peakKiB(10000, dir / "long");
    fs::remove_all(dir);
    ASSERT_GT(short_, 0) << "the 1,000-frame run failed";
    ASSERT_GT(long_, 0) << "the 10,000-frame run failed";
    std::printf("peak memory: %.1f MiB after 1,000 frames, %.1f MiB after 10,000\n", short_ / 1024.0,
                long_ / 1024.0);
    RecordProperty("peak_kib_1000", std::to_string(short_));
    RecordProperty("peak_kib_10000", std::to_string(long_));
    EXPECT_LT(long_ - short_, 4 * 1024) << "the run grew by " << (long_ - short_) / 1024 << " MiB";
}

} // namespace
