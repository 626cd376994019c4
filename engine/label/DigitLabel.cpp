/*
 * Turns text into atlas cell numbers when the text is set, and builds textured quads from them on
 * each draw. layout() maps the characters through glyphIndex() and sets the content size;
 * worldQuads() then places the cells side by side, finding their pixels with glyphRect(). The
 * range checks rest on cellCount(), which is 0 without a texture or a positive glyph size, so such
 * a label has no glyphs and draws nothing.
 */
#include "engine/label/DigitLabel.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

DigitLabel::DigitLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

DigitLabel::~DigitLabel() = default;

DigitLabel* DigitLabel::create(const std::string& text, const std::string& atlasImage, int glyphWidth,
                               int glyphHeight, int firstChar) {
    return createWithTexture(text, TextureCache::instance().addImage(atlasImage), glyphWidth, glyphHeight, firstChar);
}

DigitLabel* DigitLabel::createWithTexture(const std::string& text, Texture* atlas, int glyphWidth, int glyphHeight,
                                          int firstChar) {
    auto* l = makeAutoreleased<DigitLabel>();
    if (glyphWidth <= 0 || glyphHeight <= 0)
        log("DigitLabel: glyph size %dx%d is not positive; nothing will show", glyphWidth, glyphHeight);
    l->texture_ = atlas;
    l->glyphW_ = glyphWidth > 0 ? glyphWidth : 0;
    l->glyphH_ = glyphHeight > 0 ? glyphHeight : 0;
    l->firstChar_ = firstChar;
    l->text_ = text;
    // Must come last: layout() reads the texture, glyph size, first character and text set above.
    l->layout();
    return l;
}

int DigitLabel::cellCount() const {
    if (!texture_ || glyphW_ <= 0 || glyphH_ <= 0) return 0;
    // Whole cells only: a 100-pixel-wide image with 12-pixel glyphs has 8 columns, and the last 4
    // pixels go unused.
    return (texture_->pixelWidth() / glyphW_) * (texture_->pixelHeight() / glyphH_);
}

int DigitLabel::glyphIndex(unsigned char c) const {
    // With firstChar 48, '5' (code 53) is cell 5.
    int index = static_cast<int>(c) - firstChar_;
    return index >= 0 && index < cellCount() ? index : -1;
}

Rect DigitLabel::glyphRect(int index) const {
    if (index < 0 || index >= cellCount()) return Rect();
    // The check above also keeps glyphW_ from being 0 here. With 10 columns of 12x16 cells, index
    // 13 is column 3, row 1, at (36, 16).
    const int columns = texture_->pixelWidth() / glyphW_;
    return Rect(static_cast<float>(index % columns * glyphW_), static_cast<float>(index / columns * glyphH_),
                static_cast<float>(glyphW_), static_cast<float>(glyphH_));
}

void DigitLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void DigitLabel::layout() {
    glyphs_.clear();
    for (char c : text_) {
        // The cast keeps bytes above 127 from becoming negative codes where char is signed.
        int index = glyphIndex(static_cast<unsigned char>(c));
        if (index >= 0) glyphs_.push_back(index);
    }
    // Skipped characters take no width; empty text still has the glyph height.
    setContentSize(Size(static_cast<float>(glyphs_.size()) * static_cast<float>(glyphW_), static_cast<float>(glyphH_)));
}

std::vector<Quad> DigitLabel::worldQuads(const Affine& world) const {
    std::vector<Quad> quads;
    if (!texture_) return quads;
    const float tw = static_cast<float>(texture_->pixelWidth()), th = static_cast<float>(texture_->pixelHeight());
    const float gw = static_cast<float>(glyphW_), gh = static_cast<float>(glyphH_);
    const Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    auto vertex = [&](float x, float y, float u, float v) {
        Vertex out;
        out.pos = world.apply(Vec2(x, y));
        out.color = color;
        out.u = u;
        out.v = v;
        return out;
    };
    quads.reserve(glyphs_.size());
    float x = 0;
    for (int index : glyphs_) {
        Rect r = glyphRect(index);
        const float u0 = r.minX() / tw, u1 = r.maxX() / tw, v0 = r.minY() / th, v1 = r.maxY() / th;
        Quad q;
        // Texture v grows downward while node y grows upward, so the bottom corners take v1.
        q.bl = vertex(x, 0, u0, v1);
        q.br = vertex(x + gw, 0, u1, v1);
        q.tl = vertex(x, gh, u0, v0);
        q.tr = vertex(x + gw, gh, u1, v0);
        quads.push_back(q);
        x += gw;
    }
    return quads;
}

void DigitLabel::draw(VisitContext& ctx) {
    if (!ctx.renderer || glyphs_.empty()) return;
    std::vector<Quad> quads = worldQuads(ctx.world);
    ctx.renderer->drawQuads(quads.data(), quads.size(), texture_.get(), blend_, program());
}

} // namespace eng
