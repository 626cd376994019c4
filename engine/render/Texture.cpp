/*
 * Ties images to handles on the director's renderer and keeps them in a cache keyed by path.
 * Creation uploads the pixels and enters the texture in a live set; destruction leaves the set and
 * frees the handle. When a renderer goes away, forgetRenderer walks that set, clears the handles
 * it held and drops those textures from the cache, so the next addImage reads the file again.
 */
#include "engine/render/Texture.h"

#include <set>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileSystem.h"

namespace eng {

namespace {
// Every live texture, so a renderer that goes away can take its handles back. Never
// destroyed: cached textures die during static destruction and still look here.
std::set<Texture*>& liveTextures() {
    static auto* all = new std::set<Texture*>();
    return *all;
}
} // namespace

Texture* Texture::create(const uint8_t* rgba, int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) {
        log("Texture: %s: size %dx%d is not positive", name.c_str(), width, height);
        return nullptr;
    }
    auto* t = new Texture();
    t->width_ = width;
    t->height_ = height;
    t->name_ = name;
    if (Renderer* r = Director::instance().renderer()) {
        t->handle_ = r->createTexture(rgba, width, height);
        // A zero handle leaves renderer_ null: the texture still has its size, and the later
        // filter and delete calls are skipped.
        if (t->handle_) t->renderer_ = r;
    }
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

Texture::~Texture() {
    liveTextures().erase(this);
    if (renderer_ && handle_) renderer_->deleteTexture(handle_);
}

void Texture::setAntiAlias(bool linear) {
    linear_ = linear;
    if (renderer_ && handle_) renderer_->setTextureFilter(handle_, linear);
}

void Texture::forgetRenderer(Renderer* renderer) {
    if (!renderer) return;
    std::vector<Texture*> orphaned;
    for (Texture* t : liveTextures()) {
        if (t->renderer_ != renderer) continue;
        t->renderer_ = nullptr;
        t->handle_ = 0;
        // The cache may hold the last reference. removeTexture only compares this pointer and does
        // not follow it.
        orphaned.push_back(t);
    }
    // Removing may destroy a texture, which edits the live set: done after the walk.
    for (Texture* t : orphaned) TextureCache::instance().removeTexture(t);
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::createPlaceholder(const std::string& name) {
    const int n = kPlaceholderSize;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The parity of the cell picks the colour: pixel (9, 0) is in cell (1, 0), sum 1, so
            // black; pixel (9, 9) is in cell (1, 1), sum 2, so magenta.
            bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    Texture* t = Texture::create(px.data(), n, n, name);
    t->markPlaceholder();
    return t;
}

Texture* TextureCache::addImage(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();

    Texture* t = nullptr;
    std::string full = FileSystem::instance().fullPath(path);
    Image image;
    std::string error;
    if (full.empty())
        log("TextureCache: %s: no such file; showing a placeholder", path.c_str());
    else if (!loadImage(full, image, &error))
        log("TextureCache: %s: cannot decode (%s); showing a placeholder", full.c_str(), error.c_str());
    else
        t = Texture::create(image.rgba.data(), image.width, image.height, path);
    // Null here covers a missing file, a failed decode and an image whose size create() refused.
    if (!t) t = createPlaceholder(path);
    textures_[path] = t;
    return t;
}

Texture* TextureCache::get(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::add(const std::string& key, Texture* texture) {
    if (!texture) {
        ENG_ASSERT(false, "TextureCache::add: texture is null");
        return;
    }
    textures_[key] = texture;
}

void TextureCache::remove(const std::string& path) { textures_.erase(path); }

void TextureCache::removeTexture(const Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Keeps going after a match, since one texture may be stored under several keys.
        if (it->second.get() == texture) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. A texture stored under two keys counts at
        // least 2 and stays.
        if (it->second->refCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeAll() {
    // Destroying a texture must not touch the map while it is being cleared.
    std::map<std::string, Retained<Texture>> old;
    // After the swap textures_ is already empty; the old entries are released when `old` goes out
    // of scope.
    old.swap(textures_);
}

} // namespace eng
