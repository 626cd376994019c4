#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime of GCC 12 guesses that a thread's dynamic TLS block lying 16 bytes past
// a page start was mapped by an old glibc with a header in front, and takes that block's range
// from the 16 bytes before it. With today's glibc the block comes from our malloc, so it reads
// the allocator's chunk header: when the software GL driver's compiler touches its TLS on the
// main thread and the block happens to land there (1 in 256 of its size class, so it moves with
// every earlier allocation, even with the length of argv), the leak check at exit scans a made-up
// range and dies. On today's glibc that interception records nothing but these bad ranges (every
// other block gets size 0), so turning it off loses no leak coverage; ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
    eng::AutoreleasePool::bindMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
