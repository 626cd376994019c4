"""Interface art: battle panels and buttons (sizes chosen for a 640-wide screen; layouts
read them), boxes and scale-9 frames, icons, station hub and map pieces, and the two
sprite sheets the battle loads. Each entry states its pixel size here, in one place."""
import math

from PIL import Image, ImageDraw

import bases
from artlib import (Canvas, ENEMY, GOLD, GREEN, OWN, PURPLE, mix, radial, rgba, shade,
                    vgradient)

PANEL = (14, 32, 62)
PANEL_EDGE = (90, 200, 255)
CYAN = OWN["glow"]
ORANGE = (255, 150, 50)
RED = (230, 60, 50)
YELLOW = (255, 215, 70)
WHITE = (255, 255, 255)


def panel(w, h, fill=PANEL, edge=PANEL_EDGE, radius=8, alpha=220, edge_w=2.0, corners=True):
    c = Canvas(w, h)
    c.rect_px(1, 1, w - 1, h - 1, fill=rgba(fill, alpha), outline=rgba(edge), width=edge_w, radius=radius)
    c.rect_px(4, 4, w - 4, h * 0.4, fill=rgba(shade(fill, 1.25), 40), radius=max(1, radius - 3))
    if corners and w > 40 and h > 30:
        for x, y, dx, dy in ((3, 3, 1, 1), (w - 3, 3, -1, 1), (3, h - 3, 1, -1), (w - 3, h - 3, -1, -1)):
            c.d.line([c.p(x, y + dy * 10), c.p(x, y), c.p(x + dx * 10, y)], fill=rgba(WHITE, 230),
                     width=int(2 * c.ss))
    return c.final()


def button(w, h, base, state="normal", label=None, radius=10, text_size=None):
    """A pill button: 'down' is darker and shifted, 'disabled' grey."""
    if state == "disabled":
        base = (110, 114, 124)
    top, bottom = shade(base, 1.35), shade(base, 0.7)
    if state == "down":
        top, bottom = shade(base, 0.85), shade(base, 0.55)
    c = Canvas(w, h)
    grad = vgradient(w * c.ss, h * c.ss, top, bottom)
    mask = Image.new("L", grad.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([c.p(1, 1), c.p(w - 1, h - 1)], radius=radius * c.ss, fill=255)
    c.img.paste(grad, (0, 0), mask)
    c.rect_px(1, 1, w - 1, h - 1, fill=None, outline=rgba(shade(base, 0.35)), width=1.5, radius=radius)
    c.rect_px(4, 3, w - 4, h * 0.45, fill=rgba(WHITE, 50 if state != "down" else 20), radius=max(1, radius - 3))
    if label:
        c.text_px(w / 2, h / 2 + (1 if state == "down" else 0), label, text_size or h * 0.45,
                  rgba(WHITE if state != "disabled" else (200, 200, 200)), stroke=1.2,
                  stroke_fill=rgba(shade(base, 0.3)))
    return c.final()


def round_button(size, base, state, glyph):
    c = Canvas(size, size)
    f = 0.75 if state == "down" else 1.0
    if state == "disabled":
        base = (110, 114, 124)
    c.ellipse_px(1, 1, size - 1, size - 1, fill=rgba(shade(PANEL, 1.2 * f), 235), outline=rgba(shade(base, f)), width=2.5)
    c.ellipse_px(6, 6, size - 6, size - 6, fill=None, outline=rgba(shade(base, 0.6 * f), 180), width=1)
    glyph(c, size, rgba(shade(WHITE if state != "disabled" else (190, 190, 190), f)))
    return c.final()


def g_pause(c, s, col):
    for x in (0.36, 0.56):
        c.rect_px(s * x, s * 0.3, s * (x + 0.09), s * 0.7, fill=col, radius=1.5)


def g_fast(c, s, col, n=2):
    for i in range(n):
        x = s * (0.3 + i * 0.2)
        c.d.polygon([c.p(x, s * 0.3), c.p(x + s * 0.2, s * 0.5), c.p(x, s * 0.7)], fill=col)


def g_text(t):
    def g(c, s, col):
        c.text_px(s / 2, s / 2, t, s * 0.36, col, stroke=1, stroke_fill=rgba(PANEL))
    return g


def g_support(c, s, col):
    c.d.polygon([c.p(s * 0.5, s * 0.22), c.p(s * 0.74, s * 0.36), c.p(s * 0.7, s * 0.64), c.p(s * 0.5, s * 0.8),
                 c.p(s * 0.3, s * 0.64), c.p(s * 0.26, s * 0.36)], fill=None, outline=col, width=int(2.5 * c.ss))
    c.text_px(s / 2, s / 2, "+", s * 0.34, col)


def g_skill(c, s, col):
    pts = []
    for i in range(10):
        r = s * (0.3 if i % 2 == 0 else 0.13)
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(c.p(s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)))
    c.d.polygon(pts, fill=col)


def g_close(c, s, col):
    w = int(3.5 * c.ss)
    c.d.line([c.p(s * 0.32, s * 0.32), c.p(s * 0.68, s * 0.68)], fill=col, width=w)
    c.d.line([c.p(s * 0.68, s * 0.32), c.p(s * 0.32, s * 0.68)], fill=col, width=w)


def bar(w, h, colour, radius=None, back=False):
    c = Canvas(w, h)
    r = radius if radius is not None else h / 2
    if back:
        c.rect_px(0.5, 0.5, w - 0.5, h - 0.5, fill=rgba((6, 12, 24), 230), outline=rgba(shade(PANEL_EDGE, 0.7)),
                  width=1, radius=r)
    else:
        grad = vgradient(w * c.ss, h * c.ss, shade(colour, 1.4), shade(colour, 0.8))
        mask = Image.new("L", grad.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle([(0, 0), (w * c.ss - 1, h * c.ss - 1)], radius=r * c.ss, fill=255)
        c.img.paste(grad, (0, 0), mask)
    return c.final()


def build_card():
    """A build in the queue: the fighter's icon stands at (29, 40), its progress bar runs
    40 wide from (9, 9) (origin bottom left), so the card is drawn around both."""
    w, h = 58, 64
    c = Canvas(w, h)
    c.rect_px(1, 1, w - 1, h - 1, fill=rgba(PANEL, 215), outline=rgba(PANEL_EDGE), width=1.5, radius=7)
    c.ellipse_px(29 - 19, h - 40 - 19, 29 + 19, h - 40 + 19, fill=rgba(shade(PANEL, 1.5), 120))
    # the bar's track, a pixel around the bar
    c.rect_px(8, h - 18, 50, h - 8, fill=rgba((6, 12, 24), 240), outline=rgba(shade(PANEL_EDGE, 0.7)), width=1,
              radius=4)
    return c.final()


def medal_tab():
    """The medal panel's tab. Its left edge meets the panel, its right end sticks out; the
    tab on the panel's left is this one mirrored, so the arrow points the way it moves."""
    w, h = 120, 48
    c = Canvas(w, h)
    top, bottom = shade((40, 110, 200), 1.35), shade((40, 110, 200), 0.7)
    grad = vgradient(w * c.ss, h * c.ss, top, bottom)
    mask = Image.new("L", grad.size, 0)
    md = ImageDraw.Draw(mask)
    md.rounded_rectangle([c.p(-12, 1), c.p(w - 1, h - 1)], radius=12 * c.ss, fill=255)
    c.img.paste(grad, (0, 0), mask)
    c.d.rounded_rectangle([c.p(-12, 1), c.p(w - 1, h - 1)], radius=12 * c.ss, outline=rgba(shade(top, 1.3)),
                          width=int(1.5 * c.ss))
    # a medal on its ribbon
    mx, my = 44, 27
    for pts, col in (([(mx - 9, 4), (mx - 2, 4), (mx + 3, my - 6), (mx - 4, my - 6)], (200, 40, 50)),
                     ([(mx + 9, 4), (mx + 2, 4), (mx - 3, my - 6), (mx + 4, my - 6)], (235, 70, 70))):
        c.d.polygon([c.p(x, y) for x, y in pts], fill=rgba(col))
    c.ellipse_px(mx - 11, my - 11, mx + 11, my + 11, fill=rgba(GOLD), outline=rgba(shade(GOLD, 0.6)), width=1.5)
    c.ellipse_px(mx - 6, my - 6, mx + 6, my + 6, fill=None, outline=rgba(shade(GOLD, 1.3)), width=1.5)
    # the arrow, pointing out of the panel
    ax = 84
    for dx in (0, 10):
        c.d.line([c.p(ax + dx, 14), c.p(ax + dx + 9, 24), c.p(ax + dx, 34)], fill=rgba(WHITE, 235),
                 width=int(3.5 * c.ss), joint="curve")
    return c.final()


# ---------------------------------------------------------------- icons

def icon_gem(s, colour=CYAN):
    c = Canvas(s, s)
    top, mid, bot = 0.12, 0.38, 0.92
    c.poly_u([(0.25, top), (0.75, top), (0.94, mid), (0.5, bot), (0.06, mid)], fill=rgba(colour),
             outline=rgba(shade(colour, 0.35)), width=1.2)
    c.poly_u([(0.25, top), (0.75, top), (0.66, mid), (0.34, mid)], fill=rgba(shade(colour, 1.5)))
    c.poly_u([(0.34, mid), (0.66, mid), (0.5, bot)], fill=rgba(shade(colour, 1.2)))
    c.poly_u([(0.06, mid), (0.34, mid), (0.5, bot)], fill=rgba(shade(colour, 0.8)))
    return c.final()


def icon_diamond(s):
    c = Canvas(s, s)
    c.poly_u([(0.5, 0.04), (0.9, 0.5), (0.5, 0.96), (0.1, 0.5)], fill=rgba((210, 240, 255)),
             outline=rgba((40, 80, 130)), width=1.2)
    c.poly_u([(0.5, 0.04), (0.9, 0.5), (0.5, 0.5)], fill=rgba(WHITE))
    c.poly_u([(0.1, 0.5), (0.5, 0.5), (0.5, 0.96)], fill=rgba((150, 200, 240)))
    c.glow(1.5, (200, 240, 255))
    return c.final()


def icon_spar(s):
    """Ore crystal cluster (the mineral currency)."""
    c = Canvas(s, s)
    for x, h, w, col in ((0.3, 0.55, 0.16, (120, 90, 220)), (0.7, 0.5, 0.15, (140, 110, 240)),
                         (0.5, 0.85, 0.2, (170, 140, 255))):
        c.poly_u([(x - w, 0.92), (x - w, 0.92 - h * 0.75), (x, 0.92 - h), (x + w, 0.92 - h * 0.75), (x + w, 0.92)],
                 fill=rgba(col), outline=rgba((40, 20, 90)), width=1)
        c.poly_u([(x, 0.92 - h), (x + w, 0.92 - h * 0.75), (x + w, 0.92), (x, 0.92)], fill=rgba(shade(col, 0.75)))
    return c.final()


def icon_energy(s):
    c = Canvas(s, s)
    c.ellipse_u(0.04, 0.04, 0.96, 0.96, fill=rgba((30, 60, 20)), outline=rgba(GREEN), width=1.5)
    c.poly_u([(0.56, 0.12), (0.26, 0.56), (0.48, 0.56), (0.42, 0.88), (0.74, 0.42), (0.52, 0.42)],
             fill=rgba(YELLOW), outline=rgba((90, 60, 0)), width=0.8)
    return c.final()


def icon_symbol(s, colour, glyph, ring=True):
    c = Canvas(s, s)
    if ring:
        c.ellipse_u(0.04, 0.04, 0.96, 0.96, fill=rgba(shade(colour, 0.35), 230), outline=rgba(colour), width=1.6)
    c.text_px(s / 2, s / 2, glyph, s * 0.5, rgba(WHITE), stroke=1, stroke_fill=rgba(shade(colour, 0.3)))
    return c.final()


def icon_lock(s, colour=(130, 130, 140)):
    """A padlock on the icons' ring: a shackle over a body with a keyhole."""
    c = Canvas(s, s)
    c.ellipse_u(0.04, 0.04, 0.96, 0.96, fill=rgba(shade(colour, 0.35), 230), outline=rgba(colour), width=1.6)
    dark = rgba(shade(colour, 0.3))
    # the shackle, drawn thick in the dark colour then lighter inside it
    for wd, col in ((0.13, dark), (0.08, rgba((225, 228, 235)))):
        c.d.arc([c.u(0.34, 0.2), c.u(0.66, 0.52)], 180, 360, fill=col, width=max(1, int(wd * s * c.ss)))
        for x in (0.34, 0.66):
            c.d.line([c.u(x, 0.36), c.u(x, 0.48)], fill=col, width=max(1, int(wd * s * c.ss)))
    c.rect_px(0.24 * s, 0.44 * s, 0.76 * s, 0.8 * s, fill=rgba(GOLD), outline=dark, width=1.4, radius=0.06 * s)
    c.ellipse_u(0.45, 0.53, 0.55, 0.63, fill=dark)
    c.poly_u([(0.47, 0.6), (0.53, 0.6), (0.55, 0.72), (0.45, 0.72)], fill=dark)
    return c.final()


def icon_medal(s, gray=False):
    c = Canvas(s, s)
    ribbon = (120, 120, 130) if gray else (50, 120, 230)
    metal = (150, 150, 158) if gray else GOLD
    c.poly_u([(0.3, 0.0), (0.45, 0.0), (0.55, 0.45), (0.4, 0.45)], fill=rgba(ribbon))
    c.poly_u([(0.55, 0.0), (0.7, 0.0), (0.6, 0.45), (0.45, 0.45)], fill=rgba(shade(ribbon, 0.7)))
    c.ellipse_u(0.2, 0.36, 0.8, 0.96, fill=rgba(metal), outline=rgba(shade(metal, 0.45)), width=1.4)
    pts = []
    for i in range(10):
        r = 0.2 if i % 2 == 0 else 0.09
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((0.5 + r * math.cos(a), 0.66 + r * math.sin(a)))
    c.poly_u(pts, fill=rgba(shade(metal, 1.3)))
    return c.final()


def icon_skill(s, colour, kind):
    c = Canvas(s, s)
    c.rect_px(1, 1, s - 1, s - 1, fill=rgba(shade(colour, 0.3)), outline=rgba(colour), width=2, radius=8)
    if kind == "greed":      # coins pulled in
        for i, (x, y) in enumerate(((0.35, 0.4), (0.6, 0.35), (0.5, 0.62))):
            c.ellipse_u(x - 0.14, y - 0.14, x + 0.14, y + 0.14, fill=rgba(GOLD), outline=rgba((90, 60, 0)), width=1)
    elif kind == "angle":    # healing wings
        for sx in (-1, 1):
            c.poly_u([(0.5, 0.55), (0.5 + sx * 0.38, 0.22), (0.5 + sx * 0.3, 0.6), (0.5 + sx * 0.1, 0.72)],
                     fill=rgba(WHITE, 230))
        c.ellipse_u(0.42, 0.46, 0.58, 0.62, fill=rgba(GREEN))
    elif kind == "guard":    # shield
        c.poly_u([(0.5, 0.16), (0.8, 0.26), (0.76, 0.58), (0.5, 0.86), (0.24, 0.58), (0.2, 0.26)],
                 fill=rgba(mix(colour, WHITE, 0.4)), outline=rgba(WHITE), width=1.5)
    elif kind == "gate":     # portal rings
        for r in (0.34, 0.24, 0.14):
            c.ellipse_u(0.5 - r, 0.5 - r * 1.2, 0.5 + r, 0.5 + r * 1.2, fill=None, outline=rgba(WHITE, 230), width=1.6)
    else:                    # kill: crosshair
        c.ellipse_u(0.22, 0.22, 0.78, 0.78, fill=None, outline=rgba(WHITE), width=2)
        for a, b in (((0.5, 0.1), (0.5, 0.36)), ((0.5, 0.64), (0.5, 0.9)), ((0.1, 0.5), (0.36, 0.5)),
                     ((0.64, 0.5), (0.9, 0.5))):
            c.d.line([c.u(*a), c.u(*b)], fill=rgba(WHITE), width=int(2 * c.ss))
    return c.final()


def space_background(w, h, seed, tint=(20, 40, 90), stars=260, nebula=True):
    import random
    rng = random.Random(seed)
    img = vgradient(w, h, (4, 6, 16), shade(tint, 0.5))
    if nebula:
        for _ in range(5):
            r = rng.randint(w // 4, w // 2)
            x, y = rng.randint(0, w), rng.randint(0, h)
            col = mix(tint, (120, 60, 160), rng.random() * 0.6)
            blob = radial(2 * r, 2 * r, col, col, rng.randint(40, 90), 0, power=0.7)
            img.alpha_composite(blob, (x - r, y - r)) if 0 <= x - r and x + r <= w and 0 <= y - r and y + r <= h \
                else _paste_clip(img, blob, x - r, y - r)
    d = ImageDraw.Draw(img)
    for _ in range(stars):
        x, y = rng.randrange(w), rng.randrange(h)
        b = rng.randint(120, 255)
        if rng.random() < 0.08:
            d.ellipse([x - 1, y - 1, x + 1, y + 1], fill=(b, b, 255, 255))
        else:
            d.point((x, y), fill=(b, b, min(255, b + 30), 255))
    return img


def _paste_clip(dst, src, x, y):
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    layer.paste(src, (x, y))
    dst.alpha_composite(layer)


def planet(s, colour, ring=False):
    c = Canvas(s, s, ss=2)
    body = Canvas(s, s, ss=2)
    body.ellipse_u(0.12, 0.12, 0.88, 0.88, fill=rgba(colour))
    for i in range(4):
        y = 0.26 + i * 0.14
        body.ellipse_u(0.1, y, 0.9, y + 0.06, fill=rgba(shade(colour, 1.25), 130))
    body.ellipse_u(0.32, 0.3, 1.2, 1.15, fill=rgba(shade(colour, 0.35), 255))
    disc = Image.new("L", body.img.size, 0)
    ImageDraw.Draw(disc).ellipse([body.u(0.12, 0.12), body.u(0.88, 0.88)], fill=255)
    body.img.putalpha(disc)
    c.img = body.img
    if ring:
        c.d.arc([c.u(0.0, 0.4), c.u(1.0, 0.62)], -10, 190, fill=rgba(shade(colour, 1.5), 230), width=2 * c.ss)
    c.glow(3, colour, 0.6)
    return c.final()


# ---------------------------------------------------------------- sheets

def write_sheet(out, rel_plist, frames):
    """Packs named frames in one row (with 2 px gaps) and writes the image and its sheet."""
    gap = 2
    w = sum(f.width for _, f in frames) + gap * (len(frames) + 1)
    h = max(f.height for _, f in frames) + 2 * gap
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    x = gap
    entries = []
    for name, f in frames:
        img.paste(f, (x, gap))
        entries.append("    <key>%s</key><dict>\n      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                       "      <key>rotated</key><false/>\n    </dict>" % (name, x, gap, f.width, f.height))
        x += f.width + gap
    png = rel_plist[:-len(".plist")] + ".png"
    out.save(png, img)
    tex = png.rsplit("/", 1)[-1]
    out.text(rel_plist, '<?xml version="1.0" encoding="UTF-8"?>\n<!-- Written by tools/art/gen_art.py. -->\n'
             "<plist><dict>\n  <key>frames</key><dict>\n%s\n  </dict>\n  <key>metadata</key><dict>\n"
             "    <key>textureFileName</key><string>%s</string>\n  </dict>\n</dict></plist>\n"
             % ("\n".join(entries), tex))


def minimap_dot(s, colour, shape):
    c = Canvas(s, s)
    edge = rgba(shade(colour, 0.35))
    if shape == "circle":
        c.ellipse_u(0.1, 0.1, 0.9, 0.9, fill=rgba(colour), outline=edge, width=1)
    elif shape == "square":
        c.rect_px(s * 0.12, s * 0.12, s * 0.88, s * 0.88, fill=rgba(colour), outline=edge, width=1)
    elif shape == "triangle":
        c.poly_u([(0.5, 0.05), (0.95, 0.9), (0.05, 0.9)], fill=rgba(colour), outline=edge, width=1)
    elif shape == "plus":
        c.poly_u([(0.35, 0.05), (0.65, 0.05), (0.65, 0.35), (0.95, 0.35), (0.95, 0.65), (0.65, 0.65), (0.65, 0.95),
                  (0.35, 0.95), (0.35, 0.65), (0.05, 0.65), (0.05, 0.35), (0.35, 0.35)], fill=rgba(colour), outline=edge,
                 width=0.8)
    elif shape == "hex":
        c.poly_u([(0.5, 0.04), (0.92, 0.28), (0.92, 0.72), (0.5, 0.96), (0.08, 0.72), (0.08, 0.28)],
                 fill=rgba(colour), outline=edge, width=1)
    elif shape == "skull":
        c.poly_u([(0.5, 0.02), (0.98, 0.5), (0.5, 0.98), (0.02, 0.5)], fill=rgba(colour), outline=rgba(WHITE), width=1.2)
    return c.final()


def write_sheets(out):
    write_sheet(out, "img/fighter_life_pro.plist", [
        ("plain_life_pro.png", bar(40, 5, (70, 230, 120), radius=1.5)),
        ("enemy_life_pro.png", bar(40, 5, RED, radius=1.5)),
    ])
    write_sheet(out, "img/map_elements.plist", [
        ("map_boos.png", minimap_dot(16, ORANGE, "skull")),
        ("map_enemy.png", minimap_dot(8, RED, "circle")),
        ("map_f_gatherer.png", minimap_dot(8, (120, 230, 255), "square")),
        ("map_f_blood.png", minimap_dot(8, CYAN, "triangle")),
        ("map_f_guardian.png", minimap_dot(10, (80, 140, 255), "hex")),
        ("map_f_repairer.png", minimap_dot(8, GREEN, "plus")),
    ])


# ---------------------------------------------------------------- battle screen

def write_battle(out):
    B = "img/battle_ui/"
    # The captain's box: at rest its energy bar, portrait and ore counter show, with the
    # drop list above them; raised, the three skill buttons below them too.
    out.save(B + "captain_box.png", panel(156, 400))
    # The build bar behind five 95-wide buttons, from 16 px left of the first.
    out.save(B + "plain_box.png", panel(500, 124, radius=6))
    out.save(B + "plain_progress_under.png", build_card())
    # Stretched from nothing to 40 wide as the build runs: short caps keep its ends round.
    out.save(B + "plain_progress.png", bar(12, 8, CYAN))
    for name, col in (("blue", (60, 150, 255)), ("purple", PURPLE), ("gold", GOLD), ("green", GREEN)):
        out.save(B + "plain_progress_%s.png" % name, bar(88, 8, col))
    # A fighter's light: the glow behind its icon on a build button, and the hangar's
    # fighter button itself (the icon stands on it, the can-upgrade arrow at its lower right).
    for name, col in (("blue", (60, 150, 255)), ("purple", PURPLE), ("yello", YELLOW), ("green", GREEN),
                      ("disabled", (90, 94, 104))):
        glow = radial(92, 92, shade(col, 1.2), col, 170 if name != "disabled" else 110, 0, power=0.9)
        c = Canvas(92, 92, ss=1)
        c.img = glow
        c.ellipse_px(10, 62, 82, 86, fill=rgba(shade(col, 0.5), 150), outline=rgba(col, 220), width=2)
        out.save(B + "plain_light_%s.png" % name, c.final())
    out.save(B + "mission_name_box.png", panel(240, 40, radius=6, corners=False))
    out.save(B + "skill_name_box.png", panel(200, 36, radius=6, corners=False))
    out.save(B + "plain_spar_box.png", panel(120, 34, radius=8, corners=False))
    out.save(B + "minimap_background.png", panel(64, 200, fill=(4, 10, 24), radius=4, corners=False))
    c = Canvas(60, 40)
    c.rect_px(1, 1, 59, 39, fill=rgba(WHITE, 40), outline=rgba(WHITE, 220), width=1.5)
    out.save(B + "minimap_screen.png", c.final())
    # The energy bar holds ten segments, 11 px apart from x 13, centred at y 14.
    out.save(B + "captain_skil_cooldown_progress_box.png", bar(124, 28, None, back=True))
    out.save(B + "captain_skil_cooldown_progress_upside.png", bar(10, 14, YELLOW, radius=2))

    BT = "img/buttons/"
    for st in ("normal", "down"):
        out.save(BT + "bt_pause_%s.png" % st, round_button(64, CYAN, st, g_pause))
        out.save(BT + "bt_fast_%s.png" % st, round_button(64, CYAN, st, lambda c, s, col: g_fast(c, s, col, 2)))
        out.save(BT + "bt_fast_1x_%s.png" % st, round_button(64, CYAN, st, g_text("1x")))
        out.save(BT + "bt_support_%s.png" % st, round_button(64, GREEN, st, g_support))
    for st in ("normal", "down", "disabled"):
        out.save(BT + "bt_use_capain_skill_%s.png" % st, round_button(72, YELLOW, st, g_skill))
    out.save(BT + "bt_medal_tip.png", medal_tab())
    out.save(BT + "bt_list.png", button(64, 64, (40, 110, 200), radius=10))

    I = "img/icons/"
    for kind, col in (("greed", GOLD), ("angle", GREEN), ("guard", (80, 160, 255)), ("gate", PURPLE),
                      ("kill", RED)):
        out.save(I + "%s_skill.png" % kind, icon_skill(56, col, kind))
    out.save(I + "icon_gem.png", icon_gem(40))
    out.save(I + "icon_diamond.png", icon_diamond(40))
    out.save(I + "icon_spar.png", icon_spar(40))
    out.save(I + "icon_engrey.png", icon_energy(40))
    out.save(I + "icon_speed_2x.png", icon_symbol(40, CYAN, "2x"))
    out.save(I + "icon_warning.png", icon_symbol(48, ORANGE, "!"))
    out.save(I + "nopark.png", icon_symbol(40, RED, "\u00d7"))
    out.save(I + "icon_lock_skill.png", icon_lock(40))
    out.save(I + "icon_support.png", icon_symbol(40, GREEN, "+"))
    out.save(I + "icon_medal.png", icon_medal(48))
    out.save(I + "icon_medal_gray.png", icon_medal(48, gray=True))
    out.save(I + "icon_new.png", icon_symbol(32, RED, "N"))
    out.save(I + "icon_music.png", icon_symbol(48, CYAN, "\u266b"))
    out.save(I + "icon_sound.png", icon_symbol(48, CYAN, "\u266a"))
    for name in ("icon_target_point", "icon_target_point_fighter"):
        col = RED if name == "icon_target_point" else CYAN
        c = Canvas(48, 48)
        c.ellipse_u(0.1, 0.1, 0.9, 0.9, fill=None, outline=rgba(col), width=2)
        c.ellipse_u(0.38, 0.38, 0.62, 0.62, fill=rgba(col))
        out.save(I + name + ".png", c.final())


# ---------------------------------------------------------------- map pieces

def write_map(out):
    b = "img/base/"
    bases.write_all(out)
    # The ore intake's crystal, standing in the middle of the hull's intake ring.
    c = Canvas(56, 56)
    c.img = radial(56 * c.ss, 56 * c.ss, (200, 180, 255), (120, 90, 220), 150, 0, power=1.2)
    layer = icon_spar(44).resize((44 * c.ss, 44 * c.ss), Image.LANCZOS)
    c.img.alpha_composite(layer, (6 * c.ss, 4 * c.ss))
    out.save(b + "JiDi_Gem.png", c.final())
    # black hole (enemy gate) and the gem planet
    s = 160
    c = Canvas(s, s, ss=1)
    c.img = radial(s, s, (0, 0, 0), (230, 50, 30), 255, 0, power=0.6)
    ImageDraw.Draw(c.img).ellipse([s * 0.3, s * 0.3, s * 0.7, s * 0.7], fill=(0, 0, 0, 255))
    out.save("img/black_hole_red.png", c.img)
    out.save("img/gem_planet.png", planet(140, (110, 90, 220), ring=True))


# ---------------------------------------------------------------- frames, boxes, buttons

def write_frames(out):
    out.save("img/window_box.png", panel(64, 64, radius=12))            # scale-9
    out.save("img/guide_txt_box.png", panel(60, 60, radius=10, corners=False))
    out.save("img/guide_img_box.png", panel(60, 60, fill=(4, 10, 24), radius=6))
    out.save("img/result_title_background.png", panel(480, 90, fill=(20, 60, 120), radius=14))
    out.save("img/result_title_background_red.png", panel(480, 90, fill=(120, 30, 24), edge=ORANGE, radius=14))
    out.save("img/result_title_background_gray.png", panel(480, 90, fill=(60, 62, 70), edge=(160, 160, 170), radius=14))
    for name, col, r, wd in (("blue_stroke", PANEL_EDGE, 4, 2), ("blue_stroke_6px", PANEL_EDGE, 6, 6),
                             ("black_gray_stroke", (140, 140, 150), 4, 2), ("black_blue_stroke", PANEL_EDGE, 4, 2),
                             ("red_scroll", RED, 6, 2)):
        fill = (10, 12, 18) if name.startswith("black") or name == "red_scroll" else (14, 32, 62)
        alpha = 220
        if name == "blue_stroke_6px":
            # The battle's tips carry white, black or red text on this box: a mid blue reads with all three.
            fill, alpha = (70, 135, 190), 235
        c = Canvas(32, 32)
        c.rect_px(wd / 2, wd / 2, 32 - wd / 2, 32 - wd / 2, fill=rgba(fill, alpha), outline=rgba(col), width=wd,
                  radius=r)
        out.save("img/%s.png" % name, c.final())
    for name, col, r, a in (("white_fillet_8px", WHITE, 8, 255), ("blue_fillet", (40, 110, 200), 6, 255),
                            ("blue_fillet_2px", (40, 110, 200), 2, 255), ("black_fillet_3px", (0, 0, 0), 3, 200),
                            ("green_fillet_4px", GREEN, 4, 255), ("red_fillet_4px", RED, 4, 255)):
        c = Canvas(32, 32)
        c.rect_px(0, 0, 32, 32, fill=rgba(col, a), radius=r)
        out.save("img/%s.png" % name, c.final())
    for name, col in (("white", WHITE), ("blue", (40, 110, 200)), ("black", (0, 0, 0)), ("yellow", YELLOW)):
        out.save("img/%s.png" % name, Image.new("RGBA", (8, 8), rgba(col)), colors=None)
    out.save("img/main_under.png", panel(640, 120, radius=0, corners=False))
    for n in (1, 2):
        c = Canvas(64, 72)
        y = 4 if n == 1 else 10  # two frames of a tapping hand
        c.rect_px(24, y, 38, y + 40, fill=rgba(WHITE), outline=rgba((40, 40, 60)), width=1.5, radius=7)
        c.rect_px(12, y + 28, 52, y + 60, fill=rgba(WHITE), outline=rgba((40, 40, 60)), width=1.5, radius=12)
        out.save("img/guide_hand_%d.png" % n, c.final())
    BT = "img/buttons/"
    out.save(BT + "close.png", round_button(52, RED, "normal", g_close))
    out.save(BT + "bt_common.png", button(180, 64, (40, 120, 210)))
    out.save(BT + "bt_common_orange.png", button(180, 64, (230, 120, 30)))
    out.save(BT + "bt_common_disabled.png", button(180, 64, (40, 120, 210), "disabled"))
    c = Canvas(100, 44)
    c.rect_px(1, 1, 99, 43, fill=rgba((10, 20, 40)), outline=rgba(PANEL_EDGE), width=2, radius=22)
    out.save(BT + "bt_switch_mask.png", c.final())
    out.save(BT + "bt_switch_on.png", bar(160, 44, (40, 160, 220)))
    out.save(BT + "bt_switch_off.png", bar(160, 44, (80, 84, 96)))
    for name, col in (("bt_switch_thumb", WHITE), ("bt_switch_thumb_2", (210, 230, 255))):
        c = Canvas(44, 44)
        c.ellipse_u(0.04, 0.04, 0.96, 0.96, fill=rgba(col), outline=rgba((40, 60, 90)), width=1.5)
        out.save(BT + name + ".png", c.final())


def write_all(out):
    write_sheets(out)
    write_battle(out)
    write_map(out)
    write_frames(out)
