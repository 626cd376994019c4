#pragma once
// An image on the GPU (or only its size, where there is none). Layouts read sizes
// from textures, so a texture always knows its pixel size.

#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Renderer;

class Texture : public Object {
public:
    // rgba: RGBA8888 rows from the top, tightly packed, straight alpha; null for an empty
    // texture (a render target). Uploaded through the director's renderer when there is
    // one. Autoreleased; null (logged) when a side is not positive.
    static Texture* create(const uint8_t* rgba, int width, int height, const std::string& name);
    ~Texture() override;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::string& name() const { return name_; }
    unsigned handle() const { return handle_; }       // 0 without a GPU
    Renderer* renderer() const { return renderer_; }  // the one holding the handle, or null
    void setAntiAlias(bool linear);                   // false: nearest-pixel sampling
    bool isAntiAlias() const { return linear_; }
    bool isPlaceholder() const { return placeholder_; }
    void markPlaceholder() { placeholder_ = true; }

    // A renderer going away calls this: its textures keep their sizes but lose their
    // handles (they draw nothing from then on) and the texture cache forgets them, so
    // later loads upload to the next renderer.
    static void forgetRenderer(Renderer* renderer);

private:
    Texture() = default;
    int width_ = 0, height_ = 0;
    std::string name_;
    unsigned handle_ = 0;
    Renderer* renderer_ = nullptr;
    bool linear_ = true;
    bool placeholder_ = false;
};

// Textures by package path. A missing or broken image logs one line and gives a
// placeholder of kPlaceholderSize, so a screen still builds and shows what is missing.
class TextureCache {
public:
    static constexpr int kPlaceholderSize = 32;
    static constexpr int kPlaceholderCell = 8;        // checker squares, magenta at the top-left
    static TextureCache& instance();

    // Resolved through FileSystem::fullPath, decoded, cached under `path`. The placeholder
    // is cached too, so a missing file is logged once until it is removed.
    Texture* addImage(const std::string& path);       // never null
    Texture* get(const std::string& path) const;      // null when not loaded
    void add(const std::string& key, Texture* texture);   // replaces an entry of that key
    void remove(const std::string& path);
    void removeTexture(const Texture* texture);       // every entry holding it
    void removeUnused();                               // those only the cache holds
    void removeAll();
    size_t count() const { return textures_.size(); }

    static Texture* createPlaceholder(const std::string& name);   // autoreleased

private:
    TextureCache() = default;
    std::map<std::string, Retained<Texture>> textures_;
};

} // namespace eng
