#pragma once
// A line of glyphs cut from a character atlas image: equal cells in row-major order, the
// first cell showing `firstChar` and each next cell the next character code. Characters
// the atlas does not hold are skipped. Content size: drawn glyphs x glyph width by the
// glyph height. Tinted by the displayed colour and opacity; the anchor is the centre.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class DigitLabel : public Node {
public:
    // The image comes from the texture cache (a placeholder, which holds no glyphs, when missing).
    static DigitLabel* create(const std::string& text, const std::string& atlasImage, int glyphWidth,
                              int glyphHeight, int firstChar);
    static DigitLabel* createWithTexture(const std::string& text, Texture* atlas, int glyphWidth, int glyphHeight,
                                         int firstChar);
    DigitLabel();
    ~DigitLabel() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }   // as set, skipped characters too

    // The atlas cell of a character, or -1 when the atlas has none for it.
    int glyphIndex(unsigned char c) const;
    // A cell's rectangle in texture pixels, y down from the top of the image.
    Rect glyphRect(int index) const;
    int cellCount() const;
    const std::vector<int>& drawnGlyphs() const { return glyphs_; }   // cells, left to right

    Texture* texture() const { return texture_.get(); }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    std::vector<Quad> worldQuads(const Affine& world) const;
    void draw(VisitContext& ctx) override;

private:
    void layout();

    Retained<Texture> texture_;
    std::string text_;
    int glyphW_ = 0, glyphH_ = 0, firstChar_ = 0;
    std::vector<int> glyphs_;
    BlendFunc blend_;
};

} // namespace eng
