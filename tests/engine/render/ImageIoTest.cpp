// PNG files to RGBA rows and back.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/render/ImageIo.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Each pixel gets its own red, blue and alpha, so swapped rows, columns or channels would break
// the final comparison. Pixel 0 is (0, 7, 255, 0): its colour would be lost if alpha were
// multiplied in.
TEST(ImageIo, APngRoundTripsExactlyWithTheTopRowFirst) {
    Image img;
    img.width = 3;
    img.height = 2;
    for (int i = 0; i < 6; ++i) {
        uint8_t px[4] = {static_cast<uint8_t>(i * 40), 7, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 50)};
        img.rgba.insert(img.rgba.end(), px, px + 4);
    }
    // The process id keeps test runs going on at the same time from sharing one file.
    fs::path file = fs::temp_directory_path() / ("vm-imageio-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(writePng(file.string(), img, &error)) << error;
    Image back;
    ASSERT_TRUE(loadImage(file.string(), back, &error)) << error;
    fs::remove(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);   // straight alpha kept, even where it is 0
}

TEST(ImageIo, FailuresSayWhy) {
    Image img;
    std::string error;
    EXPECT_FALSE(loadImage("/no/such/file.png", img, &error));
    EXPECT_FALSE(error.empty());
    const char junk[] = "certainly not an image";
    // Emptied so that the message left by the failed load can't satisfy the check after decoding.
    error.clear();
    EXPECT_FALSE(decodeImage(junk, sizeof junk, img, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writePng("/tmp/x.png", nullptr, 4, 4, &error));
    EXPECT_EQ(error, "no pixels to write");
    // Neither the failed load nor the failed decode may leave pixels in the caller's image.
    EXPECT_TRUE(img.empty());
}

} // namespace
