"""Drawing helpers shared by the art generator: supersampled canvases, palettes, shapes,
text through the DejaVu fonts, and a PNG writer that keeps files small and the output
byte-stable between runs (so rerunning changes nothing in git)."""
import io
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor; shapes are drawn large and shrunk for clean edges
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# Sides: own in blue and cyan, enemy in red and orange.
OWN = dict(hull=(38, 104, 196), light=(110, 210, 255), dark=(8, 26, 64), glow=(90, 240, 255),
           trim=(220, 245, 255))
ENEMY = dict(hull=(178, 44, 36), light=(255, 150, 60), dark=(58, 10, 8), glow=(255, 200, 80),
             trim=(255, 232, 200))
NEUTRAL = dict(hull=(80, 92, 118), light=(170, 186, 210), dark=(18, 22, 34), glow=(200, 220, 255),
               trim=(240, 244, 250))
GOLD = (255, 210, 80)
GREEN = (90, 230, 120)
PURPLE = (170, 90, 240)


def font(size, bold=True, mono=False):
    name = "DejaVuSans"
    if mono:
        name += "Mono"
    if bold:
        name += "-Bold"
    return ImageFont.truetype(os.path.join(FONT_DIR, name + ".ttf"), size)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1:
        return tuple(int(v * f) for v in c)
    return mix(c, (255, 255, 255), min(1.0, f - 1))


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


class BlendDraw:
    """ImageDraw whose translucent colours blend over the picture instead of replacing
    its pixels (plain ImageDraw on an RGBA image writes the alpha through)."""

    def __init__(self, canvas):
        self.canvas = canvas

    def __getattr__(self, name):
        def call(*args, **kw):
            colours = [kw.get(k) for k in ("fill", "outline", "stroke_fill")] + list(args[1:2])
            translucent = any(isinstance(c, tuple) and len(c) == 4 and c[3] < 255 for c in colours)
            img = self.canvas.img
            if not translucent:
                return getattr(ImageDraw.Draw(img), name)(*args, **kw)
            layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
            getattr(ImageDraw.Draw(layer), name)(*args, **kw)
            self.canvas.img = Image.alpha_composite(img, layer)
        return call


class Canvas:
    """An RGBA picture drawn at SS times its final size in unit or pixel coordinates."""

    def __init__(self, w, h, ss=SS, bg=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), bg)
        self.d = BlendDraw(self)

    # pixel coordinates of the final image
    def p(self, x, y):
        return (x * self.ss, y * self.ss)

    # unit coordinates: (0,0) top-left, (1,1) bottom-right
    def u(self, x, y):
        return (x * self.w * self.ss, y * self.h * self.ss)

    def poly_u(self, pts, fill, outline=None, width=1.0):
        xy = [self.u(x, y) for x, y in pts]
        self.d.polygon(xy, fill=fill)
        if outline is not None:
            self.d.line(xy + [xy[0]], fill=outline, width=max(1, int(width * self.ss)), joint="curve")

    def ellipse_u(self, x0, y0, x1, y1, fill, outline=None, width=1.0):
        self.d.ellipse([self.u(x0, y0), self.u(x1, y1)], fill=fill, outline=outline,
                       width=max(1, int(width * self.ss)) if outline else 0)

    def rect_px(self, x0, y0, x1, y1, fill, outline=None, width=1.0, radius=0):
        box = [self.p(x0, y0), self.p(x1, y1)]
        if radius:
            self.d.rounded_rectangle(box, radius=radius * self.ss, fill=fill, outline=outline,
                                     width=max(1, int(width * self.ss)) if outline else 0)
        else:
            self.d.rectangle(box, fill=fill, outline=outline,
                             width=max(1, int(width * self.ss)) if outline else 0)

    def ellipse_px(self, x0, y0, x1, y1, fill, outline=None, width=1.0):
        self.d.ellipse([self.p(x0, y0), self.p(x1, y1)], fill=fill, outline=outline,
                       width=max(1, int(width * self.ss)) if outline else 0)

    def text_px(self, cx, cy, s, size, fill, stroke=0, stroke_fill=(0, 0, 0, 255), bold=True):
        f = font(int(size * self.ss), bold)
        self.d.text(self.p(cx, cy), s, font=f, fill=fill, anchor="mm",
                    stroke_width=int(stroke * self.ss), stroke_fill=stroke_fill)

    def glow(self, radius_px, color, strength=1.0):
        """Adds a soft halo behind what is drawn so far."""
        a = self.img.getchannel("A")
        blur = a.filter(ImageFilter.GaussianBlur(radius_px * self.ss))
        if strength != 1.0:
            blur = blur.point(lambda v: min(255, int(v * strength)))
        halo = Image.new("RGBA", self.img.size, rgba(color, 0))
        halo.putalpha(blur)
        self.img = Image.alpha_composite(halo, self.img)

    def paste(self, other, x, y):
        """Composites another canvas (same ss) at final-pixel offset x, y."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(other.img, (int(x * self.ss), int(y * self.ss)))
        self.img = Image.alpha_composite(self.img, layer)

    def raw(self):
        """Draws that replace pixels (cutting holes)."""
        return ImageDraw.Draw(self.img)

    def final(self):
        if self.ss == 1:
            return self.img
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def additive(img):
    """For pictures the game draws adding their colour (one, one), which ignores alpha:
    the colour is scaled by the alpha, so clear parts add nothing."""
    img = img.convert("RGBA")
    black = Image.new("RGBA", img.size, (0, 0, 0, 255))
    out = Image.composite(img, black, img.getchannel("A"))
    out.putalpha(img.getchannel("A"))
    return out


def vgradient(w, h, top, bottom, alpha=255):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        c = mix(top, bottom, y / max(1, h - 1))
        for x in range(w):
            px[x, y] = rgba(c, alpha)
    return img


def radial(w, h, inner, outer, inner_a=255, outer_a=0, power=1.0):
    """A radial fade from the centre; used for glows, orbs and halos."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    cx, cy = (w - 1) / 2, (h - 1) / 2
    rx, ry = max(1, w / 2), max(1, h / 2)
    for y in range(h):
        for x in range(w):
            r = min(1.0, (((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2) ** 0.5)
            t = r ** power
            c = mix(inner, outer, t)
            px[x, y] = rgba(c, int(inner_a + (outer_a - inner_a) * t))
    return img


class Writer:
    """Writes PNGs under Resources/, skipping files whose bytes would not change."""

    def __init__(self, root):
        self.root = root
        self.written = []
        self.changed = 0

    def save(self, rel, img, colors=96):
        if img.mode != "RGBA":
            img = img.convert("RGBA")
        out = img
        if colors:
            # Palette PNG with alpha: a fraction of the RGBA size, invisible at these sizes.
            out = img.quantize(colors=colors, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        buf = io.BytesIO()
        out.save(buf, format="PNG", optimize=True)
        data = buf.getvalue()
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
            self.changed += 1
        self.written.append(rel)
        return img.size

    def text(self, rel, content):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != content:
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
            self.changed += 1
        self.written.append(rel)
