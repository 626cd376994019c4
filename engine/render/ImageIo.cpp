/*
 * Turns image files or encoded memory blocks into RGBA pixels through SDL_image, and pixels into
 * PNG files. Both loaders hand their decoded surface to one helper, which converts it, frees it
 * and packs the rows. The output image is assigned only on success, so a failed load leaves the
 * caller's image as it was.
 */
#include "engine/render/ImageIo.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace eng {

namespace {

// Callers may pass a null error pointer when they do not want the reason.
void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// Converts whatever the decoder produced into tight RGBA rows.
bool fromSurface(SDL_Surface* decoded, Image& out, std::string* error) {
    // RGBA32 names a byte order, R, G, B, A in memory, whatever the endianness of the machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // This function owns the decoded surface, so it is freed before the check and no path leaks
    // it.
    SDL_FreeSurface(decoded);
    if (!rgba) {
        setError(error, std::string("cannot convert to RGBA: ") + SDL_GetError());
        return false;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    const size_t row = static_cast<size_t>(img.width) * 4;
    img.rgba.resize(row * static_cast<size_t>(img.height));
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one by one because the pitch may include padding: a 3 pixel wide image has
    // 12 bytes per row here, while its surface may use more.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.rgba.data() + row * static_cast<size_t>(y), src + static_cast<size_t>(rgba->pitch) * y, row);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (img.empty()) {
        setError(error, "the image has no pixels");
        return false;
    }
    out = std::move(img);
    return true;
}

} // namespace

void Image::pixel(int x, int y, uint8_t out[4]) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        std::memset(out, 0, 4);
        return;
    }
    // With width 4, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    std::memcpy(out, rgba.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
}

bool loadImage(const std::string& fullPath, Image& out, std::string* error) {
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        setError(error, IMG_GetError());
        return false;
    }
    return fromSurface(s, out, error);
}

bool decodeImage(const void* data, size_t size, Image& out, std::string* error) {
    // SDL takes the size as an int, so larger blocks are refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        setError(error, "no image data");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, on failure too, so it must not be closed again here.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        setError(error, IMG_GetError());
        return false;
    }
    return fromSurface(s, out, error);
}

bool writePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string* error) {
    if (!rgba || width <= 0 || height <= 0) {
        setError(error, "no pixels to write");
        return false;
    }
    // The surface only borrows the rows; SDL does not write through it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        setError(error, SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    // Frees only the surface header; the pixels stay with the caller.
    SDL_FreeSurface(s);
    if (rc != 0) {
        setError(error, IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
