"""Scene files: the map backgrounds map_image/map-<n>.ccbi (four parallax layers tagged
111 far stars, 222 nebula, 333 near dust, 444 foreground debris, each a column of tiles of
one seamless layer image tall enough for the map) and the captain portraits
img/captains/captain_<n>.ccbi (the root's first child is the bust; its x tells the battle
on which side to put the text box)."""
import colorsys
import math
import os
import random
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFilter

from artlib import Canvas, OWN, mix, rgba, shade

W, TILE = 640, 1024
SCREEN_H = 1136           # tallest screen the map is shown on
LAYERS = ((111, "far", 1.0), (222, "nebula", 1.1), (333, "dust", 1.2), (444, "debris", 1.3))
MAPS = range(1, 16)
# Captains whose bust sits on the left (x < 160) get the text box on the right.
CAPTAIN_X = {1: 100, 2: 200, 3: 100, 4: 100, 5: 200}


def map_heights(res):
    """Tallest map height per background file, from the map files' size="w;h"."""
    heights = {}
    folder = os.path.join(res, "Maps")
    for name in sorted(os.listdir(folder)):
        try:
            root = ET.parse(os.path.join(folder, name)).getroot()
        except (ET.ParseError, IsADirectoryError):
            continue
        for m in root.iter("map"):
            f, size = m.get("file"), m.get("size", "")
            if f and ";" in size:
                h = float(size.split(";")[1])
                heights[f] = max(heights.get(f, 0), h)
    return heights


def tint(n):
    h = ((n - 1) * 0.137 + 0.58) % 1.0
    return tuple(int(v * 255) for v in colorsys.hsv_to_rgb(h, 0.7, 0.6))


def _wrapped_blur(w, h, draw, blur, scale=4):
    """Draws at 1/scale on a canvas three tiles tall, blurs, keeps the middle: seamless
    top to bottom."""
    sw, sh = w // scale, h // scale
    img = Image.new("RGBA", (sw, sh * 3), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for off in (0, sh, 2 * sh):
        draw(d, sw, sh, off)
    img = img.filter(ImageFilter.GaussianBlur(blur / scale))
    return img.crop((0, sh, sw, 2 * sh)).resize((w, h), Image.BICUBIC)


def far_layer(n):
    rng = random.Random(1000 + n)
    col = tint(n)
    img = Image.new("RGBA", (W, TILE), rgba(mix((3, 4, 12), col, 0.12)))
    d = ImageDraw.Draw(img)
    for _ in range(420):
        x, y = rng.randrange(W), rng.randrange(TILE)
        b = rng.randint(90, 230)
        c = mix((b, b, b), (200, 220, 255), 0.3)
        d.point((x, y), fill=rgba(c))
    for _ in range(40):
        x, y = rng.randrange(2, W - 2), rng.randrange(2, TILE - 2)
        d.ellipse([x - 1, y - 1, x + 1, y + 1], fill=rgba(mix((255, 255, 255), col, 0.2)))
    return img


def nebula_layer(n):
    rng = random.Random(2000 + n)
    col = tint(n)
    other = tint(n + 5)
    blobs = [(rng.randrange(W), rng.randrange(TILE), rng.randint(90, 260), rng.randint(60, 150),
              mix(col, other, rng.random() * 0.5), rng.randint(50, 110)) for _ in range(7)]

    def draw(d, sw, sh, off):
        for x, y, rx, ry, c, a in blobs:
            x, y, rx, ry = x * sw / W, y * sh / TILE + off, rx * sw / W, ry * sh / TILE
            d.ellipse([x - rx, y - ry, x + rx, y + ry], fill=rgba(c, a))
    return _wrapped_blur(W, TILE, draw, 90)


def dust_layer(n):
    rng = random.Random(3000 + n)
    img = Image.new("RGBA", (W, TILE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for _ in range(90):
        x, y = rng.randrange(3, W - 3), rng.randrange(3, TILE - 3)
        r = rng.choice((1, 1, 1.5, 2))
        d.ellipse([x - r, y - r, x + r, y + r], fill=(200, 225, 255, rng.randint(90, 200)))
    return img


def debris_layer(n):
    rng = random.Random(4000 + n)
    c = Canvas(W, TILE, ss=2)
    for _ in range(5):
        cx, cy, r = rng.randrange(60, W - 60), rng.randrange(60, TILE - 60), rng.randint(10, 34)
        k = rng.randint(6, 9)
        pts = []
        for i in range(k):
            a = 2 * math.pi * i / k + rng.uniform(-0.25, 0.25)
            rr = r * rng.uniform(0.65, 1.0)
            pts.append(((cx + rr * math.cos(a)) / W, (cy + rr * math.sin(a)) / TILE))
        base = (62, 66, 82)
        c.poly_u(pts, fill=rgba(base, 235), outline=rgba(shade(base, 1.35), 235), width=1.5)
        c.ellipse_u((cx - r * 0.3) / W, (cy - r * 0.3) / TILE, (cx + r * 0.1) / W, (cy + r * 0.1) / TILE,
                    fill=rgba(shade(base, 0.6), 200))
    return c.final()


def bust(n):
    """A helmeted pilot silhouette in the own side's blues; crest, visor and shoulders vary."""
    s_w, s_h = 240, 300
    hue = [OWN["light"], (90, 170, 255), (60, 230, 230), (140, 200, 255), (70, 140, 230)][(n - 1) % 5]
    c = Canvas(s_w, s_h, ss=2)
    dark, hull = OWN["dark"], OWN["hull"]
    # shoulders and chest
    pad = [0.06, 0.0, 0.1, 0.03, 0.0][(n - 1) % 5]
    c.poly_u([(0.04 + pad, 1.0), (0.1 + pad, 0.74), (0.3, 0.64), (0.7, 0.64), (0.9 - pad, 0.74), (0.96 - pad, 1.0)],
             fill=rgba(hull), outline=rgba(hue), width=2)
    c.poly_u([(0.4, 0.66), (0.6, 0.66), (0.56, 1.0), (0.44, 1.0)], fill=rgba(shade(hull, 0.6)))
    c.ellipse_u(0.12 + pad, 0.7, 0.32 + pad, 0.84, fill=rgba(shade(hull, 1.3)))
    c.ellipse_u(0.68 - pad, 0.7, 0.88 - pad, 0.84, fill=rgba(shade(hull, 1.3)))
    # neck and helmet
    c.rect_px(s_w * 0.4, s_h * 0.52, s_w * 0.6, s_h * 0.68, fill=rgba(dark))
    c.ellipse_u(0.24, 0.1, 0.76, 0.62, fill=rgba(shade(hull, 1.1)), outline=rgba(hue), width=2.5)
    crest = (n - 1) % 5
    if crest == 0:
        c.poly_u([(0.46, 0.1), (0.5, 0.02), (0.54, 0.1)], fill=rgba(hue))
    elif crest == 1:
        c.rect_px(s_w * 0.47, s_h * 0.02, s_w * 0.53, s_h * 0.12, fill=rgba(hue))
    elif crest == 2:
        c.d.line([c.u(0.7, 0.2), c.u(0.86, 0.02)], fill=rgba(hue), width=2 * c.ss)
        c.ellipse_u(0.84, 0.0, 0.89, 0.04, fill=rgba((255, 255, 255)))
    elif crest == 3:
        c.poly_u([(0.3, 0.2), (0.5, 0.05), (0.7, 0.2), (0.5, 0.14)], fill=rgba(hue))
    else:
        c.ellipse_u(0.18, 0.3, 0.28, 0.44, fill=rgba(hue))
        c.ellipse_u(0.72, 0.3, 0.82, 0.44, fill=rgba(hue))
    # visor
    visor = [(0.3, 0.3, 0.7, 0.44), (0.28, 0.28, 0.72, 0.4), (0.32, 0.32, 0.68, 0.48),
             (0.3, 0.26, 0.7, 0.46), (0.34, 0.3, 0.66, 0.42)][(n - 1) % 5]
    c.rect_px(s_w * visor[0], s_h * visor[1], s_w * visor[2], s_h * visor[3],
              fill=rgba(mix(OWN["glow"], hue, 0.4), 235), outline=rgba(OWN["trim"]), width=1.5, radius=10)
    c.rect_px(s_w * (visor[0] + 0.04), s_h * (visor[1] + 0.02), s_w * (visor[0] + 0.16), s_h * (visor[1] + 0.045),
              fill=rgba((255, 255, 255), 170), radius=3)
    c.glow(4, OWN["glow"], 0.5)
    return c.final()


def _sprite(image, tag=None, x=0, y=0, z=None, children=""):
    atts = ' type="sprite" image="%s"' % image
    if tag is not None:
        atts += ' tag="%d"' % tag
    atts += ' x="%g" y="%g" anchorX="0" anchorY="0"' % (x, y)
    if z is not None:
        atts += ' z="%d"' % z
    if not children:
        return "<node%s/>" % atts
    return "<node%s>\n%s    </node>" % (atts, children)


def map_scene(n, height):
    # The battle places the root at the map's horizontal centre: it is one map wide and
    # anchored at its bottom centre, so the layers start at the map's left edge.
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<scene>",
             '  <node width="%d" anchorX="0.5" anchorY="0">' % W]
    for z, (tag, kind, ratio) in enumerate(LAYERS):
        image = "img/mapbg/%s_%d.png" % (kind, n)
        # The layer moves `ratio` times as far as the map, so it must reach that much higher.
        tiles = max(1, math.ceil((height * ratio + SCREEN_H) / TILE))
        # Later tiles are children of the first, placed in its bottom-left-based space.
        kids = "".join("      %s\n" % _sprite(image, y=i * TILE) for i in range(1, tiles))
        # The battle moves a layer by (ratio - 1) times the background's place, whose x is
        # the map's centre: each layer starts that far left, so it covers the map's width.
        x = -(ratio - 1) * W / 2 + 0.0   # never "-0"
        lines.append("    " + _sprite(image, tag=tag, x=x, z=z, children=kids))
    lines += ["  </node>", "</scene>", ""]
    return "\n".join(lines)


def captain_scene(n):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<scene>\n  <node>\n'
            '    <node type="sprite" image="img/captains/captain_%d.png" x="%d" y="150"/>\n'
            '  </node>\n</scene>\n') % (n, CAPTAIN_X[n])


def write_all(out, res):
    heights = map_heights(res)
    for n in MAPS:
        out.save("img/mapbg/far_%d.png" % n, far_layer(n), colors=32)
        out.save("img/mapbg/nebula_%d.png" % n, nebula_layer(n), colors=48)
        out.save("img/mapbg/dust_%d.png" % n, dust_layer(n), colors=16)
        out.save("img/mapbg/debris_%d.png" % n, debris_layer(n), colors=32)
        name = "map_image/map-%d.ccbi" % n
        out.text(name, map_scene(n, heights.get(name, 3600)))
    for n in sorted(CAPTAIN_X):
        out.save("img/captains/captain_%d.png" % n, bust(n), colors=96)
        out.text("img/captains/captain_%d.ccbi" % n, captain_scene(n))
