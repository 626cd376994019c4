/*
 * A node that owns a texture, can redirect drawing into it, and shows the result through a child
 * sprite. Drawing goes between begin and end, which may nest: a depth counter tracks the open
 * levels, and the renderer they were opened on is remembered until the last one closes. Clearing
 * and reading back are built from the same begin and end pair.
 */
#include "engine/render/RenderTexture.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileSystem.h"

namespace eng {

RenderTexture::RenderTexture() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

RenderTexture::~RenderTexture() {
    // Levels still open are closed here, so the renderer is not left drawing into a destroyed
    // target.
    ENG_ASSERT(depth_ == 0, "RenderTexture destroyed between begin and end");
    while (depth_ > 0) end();
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->init(width, height)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("RenderTexture: size %dx%d is not positive", width, height);
        return false;
    }
    Texture* t = Texture::create(nullptr, width, height, "RenderTexture");
    if (!t) return false;
    texture_ = t;
    setContentSize(t->contentSize());
    sprite_ = Sprite::createWithTexture(t);
    // GL stores rendered rows bottom first while images are top first, so the sprite is flipped to
    // appear upright.
    sprite_->setFlipY(true);
    // Centres the sprite in the node: a 200x100 texture puts it at (100, 50).
    sprite_->setPosition(width * 0.5f, height * 0.5f);
    addChild(sprite_);
    return true;
}

int RenderTexture::pixelWidth() const { return texture_ ? texture_->pixelWidth() : 0; }
int RenderTexture::pixelHeight() const { return texture_ ? texture_->pixelHeight() : 0; }

void RenderTexture::beginTarget(bool clear, Color4F color) {
    Renderer* r = Director::instance().renderer();
    // Nested levels must all be on one renderer, since end closes them on the single one
    // remembered in open_.
    if (depth_ > 0 && r != open_) {
        ENG_ASSERT(false, "RenderTexture: begun again on another renderer");
        return;
    }
    // Counted even without a renderer, so begin and end stay balanced in headless runs.
    ++depth_;
    open_ = r;
    if (r) r->beginRenderTarget(this, clear, color);
}

void RenderTexture::begin() { beginTarget(false, Color4F()); }

void RenderTexture::beginWithClear(Color4F color) { beginTarget(true, color); }

void RenderTexture::end() {
    if (depth_ == 0) {
        ENG_ASSERT(false, "RenderTexture: end without begin");
        return;
    }
    --depth_;
    // The renderer may be gone only if the director dropped it; then there is nothing to close.
    if (open_ && Director::instance().renderer() == open_) open_->endRenderTarget();
    // The renderer is forgotten only at the outermost end: after two begins, the first end leaves
    // depth 1 and open_ still set.
    if (depth_ == 0) open_ = nullptr;
}

void RenderTexture::clear(Color4F color) {
    // The clear happens as the target is opened, so nothing has to be drawn before closing it.
    beginWithClear(color);
    end();
}

// Does not open the target itself: call it between begin and end for the node to land in the
// texture.
void RenderTexture::visitInto(Node* node) {
    if (!node) return;
    VisitContext ctx;
    ctx.renderer = open_ ? open_ : Director::instance().renderer();
    node->visit(ctx);
}

bool RenderTexture::readPixels(Image& out) {
    Renderer* r = Director::instance().renderer();
    if (!r) return false;
    // Opened without a clear, so the existing contents are what gets read. The target is closed
    // whether or not the read works, and out changes only on success.
    begin();
    Image img;
    bool ok = r->readPixels(img.rgba, img.width, img.height);
    end();
    if (ok) out = std::move(img);
    return ok;
}

bool RenderTexture::saveToPng(const std::string& path) {
    // A path starting with a slash is used as it is; others are appended to the writable
    // directory, with no separator added.
    std::string full = (!path.empty() && path[0] == '/') ? path : FileSystem::instance().writableDir() + path;
    Image img;
    if (!readPixels(img)) {
        log("RenderTexture: cannot save %s: there is no GPU to read from", full.c_str());
        return false;
    }
    std::string error;
    if (!writePng(full, img, &error)) {
        log("RenderTexture: cannot save %s: %s", full.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace eng
