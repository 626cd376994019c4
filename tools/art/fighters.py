"""Fighter art: bodies for both sides, guardian seats, collector meter parts and arms,
the transporter. Ships point up (nose at the top). The class shows in the outline:
collectors are boxy with claws, gun attackers are narrow darts with barrels, missile
attackers have broad wings with pods, guardians are round turrets on a hexagonal seat,
repairers are a hull between two round pods with a cross."""
import math
import random

from artlib import ENEMY, GOLD, GREEN, OWN, Canvas, mix, rgba, shade


def mirror(half):
    """Half outline (x >= 0 from the centre line, y down) to a full closed polygon."""
    right = [(0.5 + x, y) for x, y in half]
    left = [(0.5 - x, y) for x, y in reversed(half)]
    return right + left


def tier_of(level):
    return min(2, (level - 1) // 5)


def level_colors(pal, level):
    t = tier_of(level)
    step = (level - 1) % 5
    hull = shade(pal["hull"], 0.9 + 0.05 * step + 0.1 * t)
    return hull, pal["light"], pal["dark"]


def pips(c, level, pal, y=0.86):
    """Level badge: one to five dots along the centre line; the tier decides their colour."""
    n = (level - 1) % 5 + 1
    colour = [pal["trim"], pal["glow"], GOLD][tier_of(level)]
    r = max(1.0, c.w / 40)
    gap = r * 2.6
    x0 = c.w / 2 - (n - 1) * gap / 2
    for i in range(n):
        x = x0 + i * gap
        c.ellipse_px(x - r, c.h * y - r, x + r, c.h * y + r, fill=rgba(colour), outline=rgba(pal["dark"]),
                     width=0.5)


def engine_glow(c, xs, y, pal, size):
    for x in xs:
        c.ellipse_u(x - size, y - size * 0.6, x + size, y + size * 1.4, fill=rgba(pal["glow"], 200))


def draw_attacker_a(c, pal, level, rng):
    hull, light, dark = level_colors(pal, level)
    t = tier_of(level)
    span = 0.44 + rng.uniform(-0.04, 0.04)
    nose = 0.02 + rng.uniform(0, 0.05)
    half = [(0.0, nose), (0.09, 0.22), (0.14, 0.45), (span, 0.74), (span, 0.86), (0.16, 0.8),
            (0.12, 0.95), (0.0, 0.9)]
    engine_glow(c, [0.44, 0.56], 0.92, pal, 0.05 + 0.01 * t)
    # barrels run forward beside the nose: twin, quad or one heavy cannon by variant
    variant = getattr(rng, "num", 0) % 3
    guns = {0: [(0.2, 0.035)], 1: [(0.16, 0.03), (0.27, 0.03)], 2: [(0.0, 0.06)]}[variant]
    for gx, gw in guns:
        for sx in ((-1, 1) if gx else (1,)):
            x = 0.5 + sx * gx
            top = 0.12 if gx else -0.02
            c.poly_u([(x - gw, top), (x + gw, top), (x + gw * 1.15, 0.6), (x - gw * 1.15, 0.6)],
                     fill=rgba(shade(dark, 1.6)), outline=rgba(dark), width=1)
    c.poly_u(mirror(half), fill=rgba(hull), outline=rgba(dark), width=1.4)
    inner = [(0.0, nose + 0.12), (0.06, 0.3), (0.09, 0.55), (span * 0.7, 0.76), (0.08, 0.74), (0.0, 0.8)]
    c.poly_u(mirror(inner), fill=rgba(mix(hull, light, 0.45)))
    if t >= 1:  # wing-tip fins
        for sx in (-1, 1):
            x = 0.5 + sx * span
            c.poly_u([(x, 0.6), (x + sx * 0.05, 0.66), (x + sx * 0.05, 0.9), (x, 0.86)],
                     fill=rgba(light), outline=rgba(dark), width=1)
    if t >= 2:  # gold trim stripes
        for sx in (-1, 1):
            c.poly_u([(0.5 + sx * 0.12, 0.5), (0.5 + sx * (span - 0.04), 0.76),
                      (0.5 + sx * (span - 0.08), 0.78), (0.5 + sx * 0.1, 0.56)], fill=rgba(GOLD))
    c.ellipse_u(0.43, 0.24, 0.57, 0.44, fill=rgba(pal["glow"]), outline=rgba(dark), width=1)
    pips(c, level, pal)


def draw_attacker_s(c, pal, level, rng):
    hull, light, dark = level_colors(pal, level)
    t = tier_of(level)
    span = 0.48
    sweep = rng.uniform(-0.04, 0.04)
    half = [(0.0, 0.06), (0.08, 0.18), (0.12, 0.34), (span, 0.44 + sweep), (span, 0.62 + sweep),
            (0.16, 0.66), (0.2, 0.92), (0.08, 0.96), (0.0, 0.86)]
    engine_glow(c, [0.4, 0.6], 0.94, pal, 0.05 + 0.01 * t)
    c.poly_u(mirror(half), fill=rgba(hull), outline=rgba(dark), width=1.4)
    inner = [(0.0, 0.18), (0.06, 0.3), (span * 0.8, 0.48 + sweep), (span * 0.8, 0.56 + sweep),
             (0.1, 0.6), (0.0, 0.7)]
    c.poly_u(mirror(inner), fill=rgba(mix(hull, light, 0.45)))
    # missile pods under the wings: more and longer with the tier
    pods = [0.3] if t == 0 else ([0.26, 0.4] if t == 1 else [0.22, 0.33, 0.44])
    for px in pods:
        for sx in (-1, 1):
            x = 0.5 + sx * px
            c.poly_u([(x, 0.3 + sweep), (x + 0.035, 0.36 + sweep), (x + 0.035, 0.62 + sweep),
                      (x - 0.035, 0.62 + sweep), (x - 0.035, 0.36 + sweep)],
                     fill=rgba(pal["trim"]), outline=rgba(dark), width=0.8)
            c.poly_u([(x - 0.035, 0.3 + sweep + 0.04), (x + 0.035, 0.3 + sweep + 0.04),
                      (x + 0.035, 0.4 + sweep), (x - 0.035, 0.4 + sweep)], fill=rgba(pal["light"]))
    c.ellipse_u(0.44, 0.2, 0.56, 0.36, fill=rgba(pal["glow"]), outline=rgba(dark), width=1)
    pips(c, level, pal, y=0.8)


def draw_repairer(c, pal, level, rng):
    hull, light, dark = level_colors(pal, level)
    t = tier_of(level)
    engine_glow(c, [0.2, 0.8], 0.88, pal, 0.05)
    # struts to the pods
    c.poly_u([(0.18, 0.46), (0.82, 0.46), (0.82, 0.58), (0.18, 0.58)], fill=rgba(shade(hull, 0.7)),
             outline=rgba(dark), width=1)
    for x in (0.2, 0.8):
        c.ellipse_u(x - 0.17, 0.34, x + 0.17, 0.84, fill=rgba(hull), outline=rgba(dark), width=1.2)
        c.ellipse_u(x - 0.09, 0.42, x + 0.09, 0.62, fill=rgba(mix(hull, light, 0.5)))
    c.ellipse_u(0.3, 0.04, 0.7, 0.96, fill=rgba(mix(hull, light, 0.2)), outline=rgba(dark), width=1.4)
    # the repair cross
    cw = 0.06 + 0.01 * t
    cross = rgba(GREEN if t < 2 else GOLD)
    c.poly_u([(0.5 - cw, 0.3), (0.5 + cw, 0.3), (0.5 + cw, 0.42), (0.62, 0.42), (0.62, 0.42 + 2 * cw),
              (0.5 + cw, 0.42 + 2 * cw), (0.5 + cw, 0.66), (0.5 - cw, 0.66), (0.5 - cw, 0.42 + 2 * cw),
              (0.38, 0.42 + 2 * cw), (0.38, 0.42), (0.5 - cw, 0.42)], fill=cross, outline=rgba(dark), width=0.8)
    pips(c, level, pal, y=0.84)


def draw_guardian_body(c, pal, level, rng):
    hull, light, dark = level_colors(pal, level)
    t = tier_of(level)
    # barrels forward; a third, longer one from the second tier
    barrels = [0.42, 0.58] if t == 0 else ([0.4, 0.5, 0.6] if t == 1 else [0.38, 0.46, 0.54, 0.62])
    for x in barrels:
        c.poly_u([(x - 0.03, 0.02), (x + 0.03, 0.02), (x + 0.035, 0.5), (x - 0.035, 0.5)],
                 fill=rgba(shade(dark, 2.0)), outline=rgba(dark), width=0.8)
        c.rect_px((x - 0.04) * c.w, 0.02 * c.h, (x + 0.04) * c.w, 0.07 * c.h, fill=rgba(pal["glow"]))
    c.ellipse_u(0.18, 0.22, 0.82, 0.86, fill=rgba(hull), outline=rgba(dark), width=1.4)
    c.ellipse_u(0.3, 0.34, 0.7, 0.74, fill=rgba(mix(hull, light, 0.5)), outline=rgba(dark), width=0.8)
    c.ellipse_u(0.42, 0.46, 0.58, 0.62, fill=rgba(pal["glow"]))
    pips(c, level, pal, y=0.8)


def draw_guardian_seat(c, pal, level):
    hull, light, dark = level_colors(pal, level)
    base = shade(pal["hull"], 0.45)
    hexa = [(0.5, 0.02), (0.93, 0.26), (0.93, 0.74), (0.5, 0.98), (0.07, 0.74), (0.07, 0.26)]
    c.poly_u(hexa, fill=rgba(base), outline=rgba(light, 220), width=1.4)
    inner = [((x - 0.5) * 0.72 + 0.5, (y - 0.5) * 0.72 + 0.5) for x, y in hexa]
    c.poly_u(inner, fill=rgba(shade(base, 0.7)), outline=rgba(pal["glow"], 150), width=1)
    for x, y in hexa:  # anchoring lights at the corners
        x, y = (x - 0.5) * 0.86 + 0.5, (y - 0.5) * 0.86 + 0.5
        c.ellipse_u(x - 0.025, y - 0.025, x + 0.025, y + 0.025, fill=rgba(pal["glow"]))


def collector_hull(c, pal, level, window=None, cut=False):
    hull, light, dark = level_colors(pal, level)
    t = tier_of(level)
    engine_glow(c, [0.34, 0.66], 0.93, pal, 0.06)
    half = [(0.0, 0.04), (0.24, 0.06), (0.36, 0.16), (0.4, 0.3), (0.4, 0.78), (0.3, 0.92), (0.0, 0.94)]
    c.poly_u(mirror(half), fill=rgba(hull), outline=rgba(dark), width=1.4)
    # cargo ribs on the flanks
    for i in range(3 + t):
        y = 0.34 + i * 0.1
        for sx in (-1, 1):
            c.poly_u([(0.5 + sx * 0.34, y), (0.5 + sx * 0.39, y), (0.5 + sx * 0.39, y + 0.05),
                      (0.5 + sx * 0.34, y + 0.05)], fill=rgba(light))
    c.poly_u([(0.34, 0.08), (0.66, 0.08), (0.6, 0.16), (0.4, 0.16)], fill=rgba(pal["glow"]),
             outline=rgba(dark), width=0.8)
    if window:
        x, y, w, h = window
        c.rect_px(x - 1.5, y - 1.5, x + w + 1.5, y + h + 1.5, fill=rgba(dark), radius=2)
        if cut:
            # the meter shows through this hole, so it must be transparent
            c.raw().rounded_rectangle([c.p(x, y), c.p(x + w, y + h)], radius=c.ss * 1.5, fill=(0, 0, 0, 0))
        else:
            c.rect_px(x, y, x + w, y + h, fill=rgba(shade(pal["dark"], 1.3)), radius=1.5)
            c.rect_px(x + 1, y + h * 0.45, x + w - 1, y + h - 1, fill=rgba(GREEN), radius=1)
    pips(c, level, pal, y=0.97 - 0.06)


def draw_arm(c, pal, level):
    """A collector claw hanging down-forward from its pivot near the top-left."""
    hull, light, dark = level_colors(pal, level)
    w, h = c.w, c.h
    c.rect_px(3, 3, w - 4, h * 0.75, fill=rgba(shade(hull, 0.85)), outline=rgba(dark), width=1, radius=2)
    c.ellipse_px(2, 2, 10, 10, fill=rgba(light), outline=rgba(dark), width=1)
    c.poly_u([(0.1, 0.72), (0.9, 0.72), (0.95, 0.98), (0.6, 0.86), (0.4, 0.86), (0.05, 0.98)],
             fill=rgba(pal["trim"]), outline=rgba(dark), width=1)


def draw_transporter(c, pal):
    hull, light, dark = pal["hull"], pal["light"], pal["dark"]
    c.rect_px(c.w * 0.2, c.h * 0.12, c.w * 0.8, c.h * 0.9, fill=rgba(hull), outline=rgba(dark), width=1.4, radius=6)
    for i in range(3):
        y = c.h * (0.28 + i * 0.2)
        c.rect_px(c.w * 0.28, y, c.w * 0.72, y + c.h * 0.12, fill=rgba(mix(hull, light, 0.5)),
                  outline=rgba(dark), width=0.8, radius=2)
    c.ellipse_u(0.38, 0.02, 0.62, 0.2, fill=rgba(pal["glow"]), outline=rgba(dark), width=1)


def draw_airscrew(c, pal):
    for ang in range(0, 360, 120):
        a = math.radians(ang)
        cx, cy = 0.5, 0.5
        tip = (cx + 0.48 * math.cos(a), cy + 0.48 * math.sin(a))
        l = (cx + 0.12 * math.cos(a + 1.2), cy + 0.12 * math.sin(a + 1.2))
        r = (cx + 0.12 * math.cos(a - 1.2), cy + 0.12 * math.sin(a - 1.2))
        c.poly_u([l, tip, r], fill=rgba(pal["light"], 200), outline=rgba(pal["dark"]), width=0.8)
    c.ellipse_u(0.38, 0.38, 0.62, 0.62, fill=rgba(pal["trim"]), outline=rgba(pal["dark"]), width=1)


DRAW = {1: draw_attacker_a, 2: draw_attacker_s, 3: draw_guardian_body, 4: draw_repairer}
CLASS = {"gatherer": 0, "blood-a": 1, "blood-s": 2, "guardian": 3, "repairer": 4}


def body(w, h, kind, pal, level, seed, window=None):
    c = Canvas(w, h)
    rng = random.Random(seed)
    rng.num = seed
    if kind == 0:
        # the icon shows the claws the battle adds as separate arm sprites
        for sx in (-1, 1):
            x = 0.5 + sx * 0.42
            c.poly_u([(x - 0.05, 0.3), (x + 0.05, 0.3), (x + sx * 0.06 + 0.05, 0.08), (x + sx * 0.06 - 0.05, 0.08)],
                     fill=rgba(shade(pal["hull"], 0.8)), outline=rgba(pal["dark"]), width=1)
            c.poly_u([(x + sx * 0.06 - 0.08, 0.1), (x + sx * 0.06 + 0.08, 0.1), (x + sx * 0.06, 0.0)],
                     fill=rgba(pal["trim"]), outline=rgba(pal["dark"]), width=0.8)
        collector_hull(c, pal, level, window)
    else:
        DRAW[kind](c, pal, level, rng)
        if seed >= 200 and kind in (1, 2):
            # elite raiders: forward horns and a dark crest set them apart
            for sx in (-1, 1):
                c.poly_u([(0.5 + sx * 0.3, 0.56), (0.5 + sx * 0.44, 0.1), (0.5 + sx * 0.38, 0.58)],
                         fill=rgba(mix(pal["dark"], pal["light"], 0.55)), outline=rgba(pal["dark"]), width=0.8)
            c.poly_u([(0.46, 0.5), (0.54, 0.5), (0.52, 0.76), (0.48, 0.76)], fill=rgba(pal["dark"]))
    return c.final()


def write_fighter(out, ftype, side_char):
    """Every image one fighter file needs, for all of its levels."""
    pal = OWN if side_char == "f" else ENEMY
    w, h = ftype["box"]
    kind = ftype["kind"]
    num = ftype["num"]
    for lv in range(1, ftype["levels"] + 1):
        seed = num
        out.save("Fighters/%s_%d_%d.png" % (side_char, num, lv),
                 body(w, h, kind, pal, lv, seed, ftype.get("meter")))
        if kind == 3:
            s = int(round(max(w, h) * 1.3))
            c = Canvas(s, s)
            draw_guardian_seat(c, pal, lv)
            out.save("Fighters/b_%d_%d.png" % (num, lv), c.final())
        if kind == 0:
            mx, my, mw, mh = ftype.get("meter") or (w * 0.3, h * 0.25, w * 0.4, h * 0.5)
            c = Canvas(w, h)
            collector_hull(c, pal, lv, (mx, my, mw, mh), cut=True)
            out.save("Fighters/%s_%d_%d_1.png" % (side_char, num, lv), c.final())
            # The meter's empty look, the outline's size with the meter at its rectangle: the
            # load fill counts the rectangle in the outline's coordinates.
            c = Canvas(w, h)
            c.rect_px(mx, my, mx + mw, my + mh, fill=rgba(shade(pal["dark"], 1.2)), radius=1.5)
            for i in range(1, 4):
                c.rect_px(mx, my + mh * i / 4, mx + mw, my + mh * i / 4 + 0.6, fill=rgba(pal["light"], 90))
            out.save("Fighters/%s_%d_%d_3.png" % (side_char, num, lv), c.final())
            c = Canvas(14, 34)
            draw_arm(c, pal, lv)
            out.save("Fighters/%s_%d_%d_4.png" % (side_char, num, lv), c.final())


def meter_mask(types):
    """The collectors' load mask. Its colour is the ore in the meter: the meter shows it from
    the mask's top edge (the load level) down. An icon keeps the meter picture only where the
    mask is opaque, and the mask's own colour wherever the picture does not reach; so the mask
    is no larger than the smallest collector, opaque over a band that holds every meter and
    clear elsewhere. The band reaches the mask's top, because the top is the load line."""
    gatherers = [t for t in types if t["kind"] == 0 and t.get("meter")]
    w = min(t["box"][0] for t in gatherers)
    h = min(t["box"][1] for t in gatherers)
    left = min(t["meter"][0] for t in gatherers) - 2
    right = max(t["meter"][0] + t["meter"][2] for t in gatherers) + 2
    bottom = min(t["box"][1] - t["meter"][1] - t["meter"][3] for t in gatherers) - 2   # from the bottom
    c = Canvas(w, h)
    ore = (170, 140, 255)
    c.rect_px(left, 0, right, h - bottom, fill=rgba(ore))
    c.rect_px(left, 0, right, 2, fill=rgba(mix(ore, (255, 255, 255), 0.7)))
    for i in range(3):  # crystals catching the light as they settle
        y = 8 + i * 14
        c.rect_px(left + 3 + (i % 2) * 8, y, left + 7 + (i % 2) * 8, y + 3, fill=rgba(shade(ore, 1.35)))
    return c.final()


def write_extras(out, types):
    out.save("Fighters/mask.png", meter_mask(types), colors=16)
    c = Canvas(48, 80)
    draw_transporter(c, OWN)
    out.save("Fighters/transporter.png", c.final())
    c = Canvas(40, 40)
    draw_airscrew(c, OWN)
    out.save("Fighters/airscrew.png", c.final())
    # Fighters/plainFire.png is the thruster sheet, written with its frames by anim.py
