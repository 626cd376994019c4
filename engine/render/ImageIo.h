#pragma once
// Image files to and from tightly packed RGBA8888 rows (top row first, straight alpha),
// the layout textures are uploaded from and screenshots are read back in.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // Out-of-range coordinates read as transparent black.
    void pixel(int x, int y, uint8_t out[4]) const;
};

// Any format the image library reads (PNG above all). False with a reason on failure;
// nothing is logged here, the caller knows what the file was for.
bool loadImage(const std::string& fullPath, Image& out, std::string* error = nullptr);
bool decodeImage(const void* data, size_t size, Image& out, std::string* error = nullptr);

// Writes a PNG, replacing the file.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string* error = nullptr);
inline bool writePng(const std::string& path, const Image& image, std::string* error = nullptr) {
    return writePng(path, image.rgba.data(), image.width, image.height, error);
}

} // namespace eng
