"""Bitmap digit strips "fonts/font_DS.png" (white with a dark stroke) and
"fonts/font_DS_no_stroke.png": 23 x 37 cells, codes 37 ('%') to 58 (':') in order, drawn
white so the label's colour tints them."""
from PIL import Image, ImageDraw

from artlib import font

GLYPH_W, GLYPH_H = 23, 37
FIRST, LAST = 37, 58


def strip(stroke):
    ss = 4
    n = LAST - FIRST + 1
    img = Image.new("RGBA", (GLYPH_W * n * ss, GLYPH_H * ss), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    f = font(30 * ss, bold=True)
    for i in range(n):
        ch = chr(FIRST + i)
        cx = (i + 0.5) * GLYPH_W * ss
        cy = GLYPH_H * ss / 2
        # squeeze wide glyphs so they stay inside their cell
        bw = d.textlength(ch, font=f) + 2 * stroke * ss
        size = 30 * ss if bw <= (GLYPH_W - 1) * ss else int(30 * ss * (GLYPH_W - 1) * ss / bw)
        ff = f if size == 30 * ss else font(size, bold=True)
        d.text((cx, cy), ch, font=ff, fill=(255, 255, 255, 255), anchor="mm",
               stroke_width=stroke * ss, stroke_fill=(20, 28, 40, 255))
    return img.resize((GLYPH_W * n, GLYPH_H), Image.LANCZOS)


def write_all(out):
    out.save("fonts/font_DS.png", strip(2), colors=64)
    out.save("fonts/font_DS_no_stroke.png", strip(0), colors=32)
