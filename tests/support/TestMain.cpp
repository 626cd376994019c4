#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

int main(int argc, char** argv) {
    eng::AutoreleasePool::bindMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
