#pragma once
// A line or box of TrueType text. The text is laid out (and so measured) at every change,
// headless too; its texture is drawn white once per change, when the label is next drawn,
// and tinted by the node's displayed colour and opacity. Font size is in design points,
// one point to a texture pixel. The anchor is the centre.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/ImageIo.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
public:
    // A piece of one line set in one font file, placed in the content box.
    struct Run {
        std::string text;       // UTF-8
        std::string fontFile;
        int line = 0;
        float x = 0;            // from the content's left edge
        float top = 0;          // from the content's top edge, downwards
        float width = 0;
    };

    // Fits the text; lines break only at '\n'.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // A box: a side of 0 fits the text on that side. With a width, lines also wrap at
    // spaces and between CJK characters; a word wider than the box breaks where it must.
    // Text outside the box is cut off.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                         TextHAlign hAlign, TextVAlign vAlign = TextVAlign::Top);
    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& fontName() const { return fontName_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setDimensions(Size box);
    Size dimensions() const { return box_; }
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign horizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign verticalAlignment() const { return vAlign_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    // The layout: the lines after wrapping and the runs they are drawn in.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<Run>& runs() const { return runs_; }
    // Draws the text white into an image of the content size (rounded up). False when
    // there is nothing to draw.
    bool renderImage(Image& out) const;
    // The texture of the current text, made now if a change is pending; null when empty.
    Texture* texture();

    void draw(VisitContext& ctx) override;

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size box_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    BlendFunc blend_;

    std::vector<std::string> lines_;
    std::vector<Run> runs_;
    int ascent_ = 0;               // of the tallest font in use, for the baseline
    Retained<Texture> texture_;
    bool textureDirty_ = true;
};

} // namespace eng
