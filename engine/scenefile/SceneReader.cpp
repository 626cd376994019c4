/*
 * Turns scene XML into a live node tree. tinyxml2 parses the text, the outer scene element and its
 * single root are checked, then a Builder recurses depth first: it validates an element's
 * attributes, makes the node, applies its values and attaches its finished children. The first
 * problem is kept with its line number and unwinds the whole build, so a caller gets a complete
 * tree or null. The label factory is kept for the whole process and applies to later loads.
 */
#include "engine/scenefile/SceneReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"

namespace eng {

namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

Node* makeTrueTypeLabel(const std::string& text, const std::string& font, float size) {
    return Label::create(text, font, size);
}

// Hands out a reference to the single process-wide factory, so make() reads it and
// setLabelFactory() replaces it in place.
SceneReader::LabelFactory& labelFactory() {
    static SceneReader::LabelFactory factory = makeTrueTypeLabel;
    return factory;
}

// A name must be in this set or in the set of the element's own type. A new attribute read in
// make() or apply() has to be listed too, or build() refuses the file.
const std::set<std::string> kCommon = {"type", "tag", "name", "x", "y", "anchorX", "anchorY", "scale", "scaleX",
                                       "scaleY", "rotation", "z", "visible", "opacity", "r", "g", "b"};
const std::set<std::string> kNodeOnly = {"width", "height"};
const std::set<std::string> kSpriteOnly = {"image", "frame", "sheet", "flipX", "flipY"};
const std::set<std::string> kLabelOnly = {"text", "font", "size"};

// Reads one file; the first problem found is kept in `error` and stops the build.
class Builder {
public:
    explicit Builder(std::string source) : source_(std::move(source)) {}

    // Returns a node carrying one reference the caller must release, or null with error_ set.
    // Children are built by the same call, so a bad grandchild unwinds through each level and the
    // Retained holder there drops the partial tree.
    Node* build(const XMLElement* e) {
        std::string type = e->Attribute("type") ? e->Attribute("type") : "node";
        const std::set<std::string>* own = type == "node"     ? &kNodeOnly
                                           : type == "sprite" ? &kSpriteOnly
                                           : type == "label"  ? &kLabelOnly
                                                              : nullptr;
        if (!own) return fail(e, "unknown node type \"" + type + "\"");
        // Attributes are checked before the node is made, so a width on a sprite is refused rather
        // than ignored.
        for (const XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
            if (!kCommon.count(a->Name()) && !own->count(a->Name()))
                return fail(e, "attribute \"" + std::string(a->Name()) + "\" does not belong to a " + type);

        Retained<Node> node = make(e, type);
        if (!node) return nullptr;
        if (!apply(e, node.get())) return nullptr;

        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::strcmp(c->Name(), "node") != 0) return fail(c, "unknown element <" + std::string(c->Name()) + ">");
            Node* child = build(c);
            if (!child) return nullptr;
            node->addChild(child, child->zOrder(), child->tag());
            // Gives up the reference build() returned; the parent's child array now holds the
            // child.
            child->release();
        }
        Node* out = node.get();
        out->retain();   // handed to the caller
        return out;
    }

    const std::string& error() const { return error_; }

private:
    Node* fail(const XMLElement* e, const std::string& why) {
        // Later failures do not overwrite the first, as apply() goes on reading after a bad value.
        if (error_.empty()) error_ = "line " + std::to_string(e->GetLineNum()) + ": " + why;
        return nullptr;
    }

    // False means either absent or malformed, and `out` is untouched in both cases; only error_
    // tells them apart. Callers can therefore keep a default by writing the result back only on
    // true.
    bool number(const XMLElement* e, const char* name, float& out) {
        const char* text = e->Attribute(name);
        if (!text) return false;
        char* end = nullptr;
        // strtof sets errno but never clears it, so a stale ERANGE would fail a good value.
        errno = 0;
        float v = std::strtof(text, &end);
        // Refuses an empty string, trailing characters as in "12px", out-of-range values as in
        // "1e99", and the "nan" and "inf" that strtof accepts.
        if (end == text || *end || errno == ERANGE || !std::isfinite(v)) {
            fail(e, "\"" + std::string(name) + "\" is not a number: \"" + text + "\"");
            return false;
        }
        out = v;
        return true;
    }

    // Works like number(), with inclusive bounds. Base 10 makes "0x10" stop at the x and fail, and
    // "1.5" fails at the dot.
    bool integer(const XMLElement* e, const char* name, long min, long max, long& out) {
        const char* text = e->Attribute(name);
        if (!text) return false;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text, &end, 10);
        if (end == text || *end || errno == ERANGE || v < min || v > max) {
            fail(e, "\"" + std::string(name) + "\" is not an integer from " + std::to_string(min) + " to " +
                        std::to_string(max) + ": \"" + text + "\"");
            return false;
        }
        out = v;
        return true;
    }

    bool boolean(const XMLElement* e, const char* name, bool& out) {
        const char* text = e->Attribute(name);
        if (!text) return false;
        if (std::strcmp(text, "true") == 0) out = true;
        else if (std::strcmp(text, "false") == 0) out = false;
        else {
            fail(e, "\"" + std::string(name) + "\" is neither true nor false: \"" + text + "\"");
            return false;
        }
        return true;
    }

    // A node of the element's kind; null (with the error set) when the element is wrong.
    Retained<Node> make(const XMLElement* e, const std::string& type) {
        Retained<Node> out;
        if (type == "sprite") {
            const char* image = e->Attribute("image");
            const char* frame = e->Attribute("frame");
            const char* sheet = e->Attribute("sheet");
            if (image && frame) {
                fail(e, "a sprite has an image or a frame, not both");
                return out;
            }
            if (sheet && !frame) {
                fail(e, "\"sheet\" without \"frame\"");
                return out;
            }
            // Loaded before the lookup below, which could not find a frame whose sheet is not in
            // the cache yet.
            if (sheet) SpriteFrameCache::instance().addFramesFromFile(sheet);
            Sprite* s = nullptr;
            if (image) s = Sprite::create(image);
            // Looked up here rather than by name so the one log line can say which file wants it.
            SpriteFrame* found = frame ? SpriteFrameCache::instance().get(frame) : nullptr;
            if (found) s = Sprite::createWithSpriteFrame(found);
            else if (frame)
                log("SceneReader: %s: line %d: no sprite frame \"%s\"; the sprite stays empty", source_.c_str(),
                    e->GetLineNum(), frame);
            out = s ? s : Sprite::create();
        } else if (type == "label") {
            const char* text = e->Attribute("text");
            const char* font = e->Attribute("font");
            float size = 12;
            // `out` is still null here, and with the error recorded that makes build() stop.
            if (e->Attribute("size") && !number(e, "size", size)) return out;
            if (size <= 0) {
                fail(e, "\"size\" must be above 0");
                return out;
            }
            Node* label = labelFactory()(text ? text : "", font ? font : "", size);
            if (!label) {
                log("SceneReader: %s: line %d: no label could be made; a plain node stands in", source_.c_str(),
                    e->GetLineNum());
                label = Node::create();
            }
            out = label;
        } else {
            out = Node::create();
        }
        return out;
    }

    // Reads on after a bad value and takes the verdict from error_ at the end, so a refused
    // element can leave the node half set; build() then drops it.
    bool apply(const XMLElement* e, Node* n) {
        float v = 0, w = 0;
        long i = 0;
        bool b = false;
        if (const char* name = e->Attribute("name")) n->setName(name);
        if (integer(e, "tag", INT32_MIN, INT32_MAX, i)) n->setTag(static_cast<int>(i));
        if (integer(e, "z", INT32_MIN, INT32_MAX, i)) n->setZOrder(static_cast<int>(i));
        // Width and height only get past build() on a plain node, so for sprites and labels the
        // size compares equal and is left alone.
        Size size = n->contentSize();
        if (number(e, "width", w)) size.width = w;
        if (number(e, "height", w)) size.height = w;
        if (error_.empty() && size != n->contentSize()) {
            if (size.width < 0 || size.height < 0) {
                fail(e, "a negative size");
                return false;
            }
            n->setContentSize(size);
        }
        Vec2 p = n->position();
        if (number(e, "x", v)) p.x = v;
        if (number(e, "y", v)) p.y = v;
        n->setPosition(p);
        Vec2 a = n->anchorPoint();
        if (number(e, "anchorX", v)) a.x = v;
        if (number(e, "anchorY", v)) a.y = v;
        n->setAnchorPoint(a);
        // The single-axis values come after scale and so win: scale 2 with scaleY 3 gives 2 by 3.
        if (number(e, "scale", v)) n->setScale(v);
        if (number(e, "scaleX", v)) n->setScaleX(v);
        if (number(e, "scaleY", v)) n->setScaleY(v);
        if (number(e, "rotation", v)) n->setRotation(v);
        if (boolean(e, "visible", b)) n->setVisible(b);
        if (integer(e, "opacity", 0, 255, i)) n->setOpacity(static_cast<uint8_t>(i));
        // Starts from the current colour so a missing channel stays as it is; with no channel
        // given setColor() is not called.
        Color3B c = n->color();
        bool tinted = false;
        if (integer(e, "r", 0, 255, i)) c.r = static_cast<uint8_t>(i), tinted = true;
        if (integer(e, "g", 0, 255, i)) c.g = static_cast<uint8_t>(i), tinted = true;
        if (integer(e, "b", 0, 255, i)) c.b = static_cast<uint8_t>(i), tinted = true;
        if (tinted) n->setColor(c);
        if (auto* s = dynamic_cast<Sprite*>(n)) {
            if (boolean(e, "flipX", b)) s->setFlipX(b);
            if (boolean(e, "flipY", b)) s->setFlipY(b);
        }
        return error_.empty();
    }

    std::string source_;
    std::string error_;
};

} // namespace

void SceneReader::setLabelFactory(LabelFactory factory) {
    // An empty std::function would throw when called, so it is swapped for the default.
    labelFactory() = factory ? std::move(factory) : LabelFactory(makeTrueTypeLabel);
}

Node* SceneReader::load(const std::string& path) {
    // readText logs a missing file itself.
    std::optional<std::string> text = FileSystem::instance().readText(path);
    if (!text) return nullptr;
    return loadFromString(*text, path);
}

Node* SceneReader::loadFromString(const std::string& xml, const std::string& source) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("SceneReader: %s: line %d: %s", source.c_str(), doc.ErrorLineNum(), doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* scene = doc.RootElement();
    if (!scene || std::strcmp(scene->Name(), "scene") != 0) {
        log("SceneReader: %s: the root element is not <scene>", source.c_str());
        return nullptr;
    }
    const XMLElement* root = scene->FirstChildElement();
    if (!root || std::strcmp(root->Name(), "node") != 0 || root->NextSiblingElement()) {
        log("SceneReader: %s: <scene> must hold exactly one <node>", source.c_str());
        return nullptr;
    }
    // The builder reads elements and attribute strings owned by `doc`, which therefore has to
    // outlive the build.
    Builder builder(source);
    Node* node = builder.build(root);
    if (!node) {
        log("SceneReader: %s: %s", source.c_str(), builder.error().c_str());
        return nullptr;
    }
    // Balances the reference build() handed over; a caller that wants to keep the tree must retain
    // it or add it to a parent.
    node->autorelease();
    return node;
}

} // namespace eng
