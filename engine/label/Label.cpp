/*
 * Lays text out into positioned runs and turns them into one white texture, drawn as a single
 * tinted quad. A change of text, font, size, box or alignment goes through relayout(), which
 * decodes the text, picks a font file per character, wraps, sizes the node and marks the texture
 * stale. Pixels come later: draw() asks texture(), which calls renderImage() only after a change.
 * renderImage() relies on the runs_, ascent_ and content size that relayout() left behind, so
 * these must be rebuilt together.
 */
#include "engine/label/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/label/FontRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// One decoded character. The byte range lets lines and runs be cut straight from the original
// text; the file stays empty for '\n', which no line range contains.
struct Char {
    char32_t cp;
    size_t begin, end;       // byte range in the text
    std::string file;        // the font file that draws it
};

// Malformed bytes become U+FFFD one byte at a time, so bad text still lays out.
std::vector<Char> decodeUtf8(const std::string& s) {
    std::vector<Char> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character. E4 B8 AD has two: 0x4, then 0x138, then 0x4E2D.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut short by the end of the text counts as malformed, so the loop below stays
        // inside the string.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Four bytes can encode values up to 0x1FFFFF, beyond the last Unicode code point.
        if (ok && cp > 0x10FFFF) ok = false;
        if (!ok) {
            out.push_back({0xFFFD, i, i + 1, {}});
            ++i;
            continue;
        }
        out.push_back({cp, i, i + 1 + static_cast<size_t>(extra), {}});
        i += 1 + static_cast<size_t>(extra);
    }
    return out;
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// One font run per stretch of characters drawn by the same file.
template <class Fn>
void forEachRun(const std::vector<Char>& chars, size_t a, size_t b, Fn fn) {
    // Files A A B over [0, 3) give fn(0, 2) and fn(2, 3). An empty range calls nothing, and i == b
    // is tested first so that chars[b] is not read.
    size_t start = a;
    for (size_t i = a + 1; i <= b; ++i)
        if (i == b || chars[i].file != chars[start].file) {
            fn(start, i);
            start = i;
        }
}

} // namespace

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

// Defined here, where Texture is a complete type; the header only forward-declares it.
Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlign::Left, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextHAlign hAlign, TextVAlign vAlign) {
    // The fields are set directly, not through the setters, so the layout runs once.
    auto* l = makeAutoreleased<Label>();
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->box_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->relayout();
    return l;
}

void Label::setString(const std::string& text) {
    // An unchanged value keeps the layout and the texture, so setting the same text again costs
    // one comparison. The other setters do likewise.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(Size box) {
    if (box == box_) return;
    box_ = box;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    relayout();
}

// Rebuilds lines, runs, baseline and content size from the current fields. The order matters:
// files are needed to measure, widths to wrap, the line count to size the box, and the box to
// align the runs.
void Label::relayout() {
    lines_.clear();
    runs_.clear();
    ascent_ = 0;
    textureDirty_ = true;

    FontRegistry& fonts = FontRegistry::instance();
    // renderImage() rounds the size the same way; the two must agree or the glyphs will not fit
    // the measured widths. 12.5 becomes 13, and anything smaller than 1 becomes 1.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_)));
    std::vector<Char> chars = decodeUtf8(text_);
    for (Char& c : chars)
        if (c.cp != '\n') c.file = fonts.fileForChar(fontName_, c.cp);

    // Every font in use sets the line: the tallest ascent, the deepest descent.
    std::string own = fonts.fileFor(fontName_);
    // SDL_ttf gives the descent as a negative number below the baseline, hence min for the deepest
    // one.
    int descent = 0, skip = 0;
    auto metricsOf = [&](const std::string& file) {
        if (TTF_Font* f = fonts.font(file, px)) {
            ascent_ = std::max(ascent_, TTF_FontAscent(f));
            descent = std::min(descent, TTF_FontDescent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        }
    };
    // The label's own font counts even when no character uses it, so a line set wholly in the
    // Chinese font still has at least the own font's height.
    metricsOf(own);
    std::vector<std::string> seen{own};
    for (const Char& c : chars)
        if (!c.file.empty() && std::find(seen.begin(), seen.end(), c.file) == seen.end()) {
            seen.push_back(c.file);
            metricsOf(c.file);
        }
    // With ascent 15, descent -4 and skip 18 the line is 19 high: the recommended skip alone could
    // let mixed fonts overlap.
    const int lineHeight = std::max(skip, ascent_ - descent);

    // Width in pixels of the characters [a, b). Runs are measured whole, as they are later drawn,
    // so kerning inside a run counts. A run whose font cannot be opened or measured adds 0.
    auto measure = [&](size_t a, size_t b) {
        int total = 0;
        if (a >= b) return 0;
        forEachRun(chars, a, b, [&](size_t s, size_t e) {
            int w = 0, h = 0;
            TTF_Font* f = fonts.font(chars[s].file, px);
            std::string piece = text_.substr(chars[s].begin, chars[e - 1].end - chars[s].begin);
            if (f && TTF_SizeUTF8(f, piece.c_str(), &w, &h) == 0) total += w;
        });
        return total;
    };

    // Lines as character ranges [first, second).
    std::vector<std::pair<size_t, size_t>> ranges;
    const float wrapWidth = box_.width;
    auto wrapParagraph = [&](size_t a, size_t b) {
        // Without a width, or for a blank paragraph, the range becomes one line as it stands,
        // trailing spaces included.
        if (wrapWidth <= 0 || a == b) {
            ranges.emplace_back(a, b);
            return;
        }
        // A word is a stretch of letters or one CJK character, with the spaces after it.
        size_t lineStart = a, i = a;
        // [lineStart, i) is what the current line already holds. Each pass takes one word and its
        // spaces; at a leading space the word is empty, but the spaces still move i forward.
        while (i < b) {
            size_t wordEnd = i;
            if (FontRegistry::isCjk(chars[i].cp) && !isSpace(chars[i].cp)) ++wordEnd;
            else
                while (wordEnd < b && !isSpace(chars[wordEnd].cp) && !FontRegistry::isCjk(chars[wordEnd].cp))
                    ++wordEnd;
            size_t withSpaces = wordEnd;
            while (withSpaces < b && isSpace(chars[withSpaces].cp)) ++withSpaces;
            // The spaces after the word are left out of the test. In a width of 100, a 40 wide
            // word, a 5 wide space and a 60 wide word make 105, so the second word starts a new
            // line. lineStart < i stops an overwide first word from leaving an empty line before
            // it.
            if (lineStart < i && measure(lineStart, wordEnd) > wrapWidth) {
                size_t end = i;
                while (end > lineStart && isSpace(chars[end - 1].cp)) --end;
                ranges.emplace_back(lineStart, end);
                lineStart = i;
            }
            // A word too wide for a line of its own breaks between characters.
            while (wordEnd - lineStart > 1 && measure(lineStart, wordEnd) > wrapWidth) {
                // At least one character goes on the line even if it is wider than the box, so the
                // loop ends. Five 30 pixel characters in a width of 70 break as 2, 2 and 1; the
                // last piece stays open for following words.
                size_t cut = lineStart + 1;
                while (cut + 1 <= wordEnd && measure(lineStart, cut + 1) <= wrapWidth) ++cut;
                ranges.emplace_back(lineStart, cut);
                lineStart = cut;
            }
            i = withSpaces;
        }
        size_t end = b;
        while (end > lineStart && isSpace(chars[end - 1].cp)) --end;
        ranges.emplace_back(lineStart, end);
    };
    size_t start = 0;
    // Runs one step past the end so that the last paragraph is closed too. "a\n" therefore gives
    // two lines, the second one empty.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && chars[i].cp != '\n') continue;
        size_t end = i;
        if (end > start && chars[end - 1].cp == '\r') --end;
        wrapParagraph(start, end);
        start = i + 1;
    }
    // The loop above makes one blank line even of empty text; dropping it gives the label no lines
    // and no text height.
    if (text_.empty()) ranges.clear();

    std::vector<int> widths;
    int textWidth = 0;
    for (auto& r : ranges) {
        widths.push_back(measure(r.first, r.second));
        textWidth = std::max(textWidth, widths.back());
        // An empty range may start at chars.size(), so it must not be used as an index.
        lines_.push_back(r.first < r.second ? text_.substr(chars[r.first].begin,
                                                           chars[r.second - 1].end - chars[r.first].begin)
                                            : std::string());
    }
    const int textHeight = static_cast<int>(ranges.size()) * lineHeight;
    Size content(box_.width > 0 ? box_.width : static_cast<float>(textWidth),
                 box_.height > 0 ? box_.height : static_cast<float>(textHeight));
    setContentSize(content);

    // Measured from the top of the content. It goes negative when the text is taller than the box:
    // 57 in 40, centred, gives floor(-8.5) = -9, and renderImage() cuts off the rows outside.
    float top = 0;
    if (vAlign_ == TextVAlign::Center) top = std::floor((content.height - static_cast<float>(textHeight)) * 0.5f);
    else if (vAlign_ == TextVAlign::Bottom) top = content.height - static_cast<float>(textHeight);
    for (size_t li = 0; li < ranges.size(); ++li) {
        float x = 0, slack = content.width - static_cast<float>(widths[li]);
        if (hAlign_ == TextHAlign::Center) x = std::floor(slack * 0.5f);
        else if (hAlign_ == TextHAlign::Right) x = slack;
        const float lineTop = top + static_cast<float>(li) * static_cast<float>(lineHeight);
        // A blank line makes no run but keeps its place, since lineTop counts from li.
        if (ranges[li].first == ranges[li].second) continue;
        forEachRun(chars, ranges[li].first, ranges[li].second, [&](size_t s, size_t e) {
            Run run;
            run.text = text_.substr(chars[s].begin, chars[e - 1].end - chars[s].begin);
            run.fontFile = chars[s].file;
            run.line = static_cast<int>(li);
            run.x = x;
            run.top = lineTop;
            run.width = static_cast<float>(measure(s, e));
            x += run.width;
            runs_.push_back(run);
        });
    }
}

// Blends the runs into one image. A run whose font, rendering or conversion fails is skipped, so
// the result can be true with parts left transparent.
bool Label::renderImage(Image& out) const {
    out = Image();
    const int w = static_cast<int>(std::ceil(size_.width));
    const int h = static_cast<int>(std::ceil(size_.height));
    if (runs_.empty() || w <= 0 || h <= 0) return false;
    // White everywhere, coverage in alpha: filtering at glyph edges cannot pull in a dark rim.
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0;

    FontRegistry& fonts = FontRegistry::instance();
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_)));
    const SDL_Color white{255, 255, 255, 255};
    for (const Run& run : runs_) {
        TTF_Font* f = fonts.font(run.fontFile, px);
        if (!f) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, run.text.c_str(), white);
        if (!glyphs) continue;   // all spaces, or the font draws nothing
        // The font library gives packed 32-bit ARGB with padded rows; take it as RGBA bytes.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) {
            log("Label: cannot convert the text surface: %s", SDL_GetError());
            continue;
        }
        if (SDL_LockSurface(rgba) == 0) {
            // The run's surface starts at its own font's ascent above the shared baseline.
            const int ox = static_cast<int>(std::lround(run.x));
            // With a common ascent of 15 and a run font's ascent of 12, the run moves down 3 rows
            // to sit on the shared baseline.
            const int oy = static_cast<int>(std::lround(run.top)) + ascent_ - TTF_FontAscent(f);
            const auto* src = static_cast<const uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                const int dy = oy + y;
                if (dy < 0 || dy >= h) continue;
                // Rows are stepped by pitch, not by w * 4, because SDL may pad them.
                const uint8_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
                for (int x = 0; x < rgba->w; ++x) {
                    const int dx = ox + x;
                    if (dx < 0 || dx >= w) continue;
                    const unsigned a = row[x * 4 + 3];
                    uint8_t& d = out.rgba[(static_cast<size_t>(dy) * w + dx) * 4 + 3];
                    // Adds coverage instead of overwriting it, so glyph edges that overlap a
                    // neighbouring run survive. 128 over 128 gives 128 + 63 = 191, and the sum
                    // cannot pass 255.
                    d = static_cast<uint8_t>(a + d * (255 - a) / 255);
                }
            }
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
    }
    return true;
}

Texture* Label::texture() {
    if (textureDirty_) {
        // Cleared before rendering: if nothing can be drawn, the null result stands until the next
        // change and is not retried at each draw.
        textureDirty_ = false;
        texture_.reset();
        Image image;
        if (renderImage(image)) texture_ = Texture::create(image.rgba.data(), image.width, image.height, "Label");
    }
    return texture_.get();
}

void Label::draw(VisitContext& ctx) {
    // Returns before texture(), so a visit without a renderer leaves the pending texture unmade.
    if (!ctx.renderer) return;
    Texture* tex = texture();
    if (!tex) return;
    // The box may be fractional; the texture is rounded up, so map only the box's share.
    const float u1 = size_.width / static_cast<float>(tex->pixelWidth());
    const float v1 = size_.height / static_cast<float>(tex->pixelHeight());
    const Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    auto vertex = [&](float x, float y, float u, float v) {
        Vertex out;
        out.pos = ctx.world.apply(Vec2(x, y));
        out.color = color;
        out.u = u;
        out.v = v;
        return out;
    };
    Quad q;
    // Node y grows upwards while image rows run from the top, so the bottom corners take v1 and
    // the top corners 0.
    q.bl = vertex(0, 0, 0, v1);
    q.br = vertex(size_.width, 0, u1, v1);
    q.tl = vertex(0, size_.height, 0, 0);
    q.tr = vertex(size_.width, size_.height, u1, 0);
    ctx.renderer->drawQuads(&q, 1, tex, blend_, program());
}

} // namespace eng
