/*
 * Loads sprite sheets into a map of frames by name. load reads and parses the property list,
 * readSheet checks it all into plain ParsedFrame values, and only then are frames created, so a
 * bad sheet leaves the cache as it was. Each entry remembers its sheet, which lets erase strike
 * that sheet from files_ when one of its frames goes.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/storage/FileSystem.h"
#include "engine/xml/PropertyList.h"

namespace eng {

namespace {

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Swaps the part after the last dot, or appends when the file name has none. A dot before the last
// slash belongs to a folder: "a.b/ship" becomes "a.b/ship.png", and "a/ship.plist" becomes
// "a/ship.png".
std::string withExtension(const std::string& path, const char* ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// Succeeds only for a string holding exactly count numbers, so callers may index out up to count -
// 1 afterwards.
bool numbers(const PlistValue* v, size_t count, std::vector<float>& out) {
    return v && v->kind == PlistValue::Kind::String && parseNumberList(v->text, out) && out.size() == count;
}

// Fills `frames`, or says what is wrong.
bool readSheet(const PlistValue& root, std::vector<ParsedFrame>& frames, std::string& textureName,
               std::string& error) {
    if (!root.isDict()) {
        error = "the plist does not hold a dict";
        return false;
    }
    const PlistValue* list = root.find("frames");
    if (!list || !list->isDict()) {
        error = "no \"frames\" dict";
        return false;
    }
    // One buffer serves each field, so the values are copied into f before the next call to
    // numbers.
    std::vector<float> n;
    for (size_t i = 0; i < list->keys.size(); ++i) {
        const std::string& name = list->keys[i];
        const PlistValue& d = list->items[i];
        if (!d.isDict()) {
            error = "frame \"" + name + "\" is not a dict";
            return false;
        }
        ParsedFrame f;
        f.name = name;
        // The sizes are read only once numbers has succeeded. Zero passes; negative sizes do not.
        if (!numbers(d.find("frame"), 4, n) || n[2] < 0 || n[3] < 0) {
            error = "frame \"" + name + "\" has no valid \"frame\" {{x,y},{w,h}}";
            return false;
        }
        f.rect = Rect(n[0], n[1], n[2], n[3]);
        if (const PlistValue* r = d.find("rotated")) {
            if (r->kind != PlistValue::Kind::Bool) {
                error = "frame \"" + name + "\": \"rotated\" is not <true/> or <false/>";
                return false;
            }
            f.rotated = r->flag;
        }
        if (const PlistValue* o = d.find("offset")) {
            if (!numbers(o, 2, n)) {
                error = "frame \"" + name + "\": \"offset\" is not {x,y}";
                return false;
            }
            f.offset = Vec2(n[0], n[1]);
        }
        // The default when the key is absent. A given {0,0} is accepted below, and
        // SpriteFrame::create then falls back to the rectangle's size.
        f.sourceSize = f.rect.size;
        if (const PlistValue* s = d.find("sourceSize")) {
            if (!numbers(s, 2, n) || n[0] < 0 || n[1] < 0) {
                error = "frame \"" + name + "\": \"sourceSize\" is not {w,h}";
                return false;
            }
            f.sourceSize = Size(n[0], n[1]);
        }
        frames.push_back(f);
    }
    // Left empty, it tells load that the sheet names no image; that is why an empty name in the
    // file is refused below.
    textureName.clear();
    if (const PlistValue* meta = root.find("metadata")) {
        const PlistValue* t = meta->find("textureFileName");
        if (t && (t->kind != PlistValue::Kind::String || t->text.empty())) {
            error = "\"textureFileName\" is not a file name";
            return false;
        }
        if (t) textureName = t->text;
    }
    return true;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addFramesFromFile(const std::string& plistPath) { return load(plistPath, nullptr); }

bool SpriteFrameCache::addFramesFromFile(const std::string& plistPath, Texture* texture) {
    if (!texture) {
        log("SpriteFrameCache: %s: no texture given", plistPath.c_str());
        return false;
    }
    return load(plistPath, texture);
}

bool SpriteFrameCache::load(const std::string& plistPath, Texture* texture) {
    // A path already loaded succeeds at once, and a texture passed along with it is not used.
    if (files_.count(plistPath)) return true;
    // readText logs a missing file itself.
    std::optional<std::string> text = FileSystem::instance().readText(plistPath);
    if (!text) return false;
    std::string error;
    std::optional<PlistValue> root = parsePlist(text->data(), text->size(), &error);
    std::vector<ParsedFrame> parsed;
    std::string textureName;
    // When parsing fails readSheet does not run, so error still holds the parser's message.
    if (!root || !readSheet(*root, parsed, textureName, error)) {
        log("SpriteFrameCache: %s: %s", plistPath.c_str(), error.c_str());
        return false;
    }
    if (!texture) {
        // The folder keeps its slash: "ui/ships.plist" naming "a.png" gives "ui/a.png".
        std::string imagePath = textureName.empty() ? withExtension(plistPath, ".png")
                                                    : directoryOf(plistPath) + textureName;
        texture = TextureCache::instance().addImage(imagePath);   // a placeholder when missing
    }
    for (const ParsedFrame& f : parsed) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        auto it = frames_.find(f.name);
        // The name may belong to another sheet; erase then marks that sheet as not loaded, since
        // it has lost a frame.
        if (it != frames_.end()) erase(it);
        frames_[f.name] = Entry{Retained<SpriteFrame>(frame), plistPath};
    }
    // Must follow the loop: if a name occurs twice in this sheet, erase strikes this very path
    // from files_.
    files_.insert(plistPath);
    return true;
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        ENG_ASSERT(false, "SpriteFrameCache::addFrame: frame is null");
        return;
    }
    Retained<SpriteFrame> keep(frame);   // it may be the frame being replaced
    auto it = frames_.find(name);
    if (it != frames_.end()) erase(it);
    // The empty file name marks a frame that belongs to no sheet.
    frames_[name] = Entry{keep, std::string()};
}

// The pointer is borrowed from the cache; a caller that needs it beyond a removal must retain it.
SpriteFrame* SpriteFrameCache::get(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

// A sheet that lost a frame counts as not loaded, so adding it again brings the frame back.
void SpriteFrameCache::erase(std::map<std::string, Entry>::iterator it) {
    // Done first, because erasing the entry destroys the file string read here.
    if (!it->second.file.empty()) files_.erase(it->second.file);
    frames_.erase(it);
}

void SpriteFrameCache::remove(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) erase(it);
}

void SpriteFrameCache::removeFramesFromFile(const std::string& plistPath) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Matches the sheet recorded in the entry, so a name since taken over by another sheet
        // stays. files_ is updated once, after the loop.
        if (it->second.file == plistPath) it = frames_.erase(it);
        else ++it;
    }
    files_.erase(plistPath);
}

void SpriteFrameCache::removeUnused() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Taken before erase invalidates it; a std::map keeps its other iterators valid.
        auto next = std::next(it);
        // A count of one is the entry's own reference. Losing a frame this way also marks its
        // sheet as not loaded.
        if (it->second.frame->refCount() == 1) erase(it);
        it = next;
    }
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    files_.clear();
}

} // namespace eng
