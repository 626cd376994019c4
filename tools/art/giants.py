"""Giant parts ("img/giant/<giant>_<part>.png"): enemy-coloured armour pieces that the giant
files assemble. The part name (hull, wing, turret, tail) picks the shape; a larger giant
number draws larger, heavier pieces."""
import re

from artlib import Canvas, ENEMY, GOLD, mix, rgba, shade

SIZES = {"hull": (150, 220), "wing": (140, 96), "turret": (44, 64), "tail": (80, 110)}


def hull(c, pal):
    half = [(0.0, 0.0), (0.2, 0.08), (0.34, 0.3), (0.48, 0.5), (0.44, 0.82), (0.22, 0.98), (0.0, 0.94)]
    pts = [(0.5 + x, y) for x, y in half] + [(0.5 - x, y) for x, y in reversed(half)]
    c.poly_u(pts, fill=rgba(pal["hull"]), outline=rgba(pal["dark"]), width=2)
    inner = [(0.5 + (x - 0.5) * 0.7, 0.08 + y * 0.8) for x, y in pts]
    c.poly_u(inner, fill=rgba(shade(pal["hull"], 0.75)), outline=rgba(pal["light"], 180), width=1.2)
    for i in range(5):  # armour plates
        y = 0.3 + i * 0.11
        c.poly_u([(0.36, y), (0.64, y), (0.6, y + 0.07), (0.4, y + 0.07)], fill=rgba(mix(pal["hull"], pal["light"], 0.35)),
                 outline=rgba(pal["dark"]), width=0.8)
    c.ellipse_u(0.42, 0.12, 0.58, 0.24, fill=rgba(pal["glow"]), outline=rgba(pal["dark"]), width=1)


def wing(c, pal):
    c.poly_u([(1.0, 0.2), (0.3, 0.0), (0.0, 0.5), (0.1, 0.9), (1.0, 0.85)], fill=rgba(pal["hull"]),
             outline=rgba(pal["dark"]), width=2)
    c.poly_u([(0.9, 0.32), (0.35, 0.18), (0.16, 0.52), (0.22, 0.74), (0.9, 0.72)],
             fill=rgba(shade(pal["hull"], 0.75)), outline=rgba(pal["light"], 160), width=1)
    for x in (0.35, 0.55, 0.75):
        c.poly_u([(x, 0.3), (x + 0.08, 0.3), (x + 0.08, 0.7), (x, 0.7)], fill=rgba(pal["light"], 200))
    c.ellipse_u(0.04, 0.44, 0.16, 0.62, fill=rgba(GOLD))


def turret(c, pal):
    for x in (0.38, 0.62):
        c.poly_u([(x - 0.07, 0.0), (x + 0.07, 0.0), (x + 0.08, 0.5), (x - 0.08, 0.5)],
                 fill=rgba(shade(pal["dark"], 2.2)), outline=rgba(pal["dark"]), width=1)
    c.ellipse_u(0.06, 0.32, 0.94, 0.96, fill=rgba(pal["hull"]), outline=rgba(pal["dark"]), width=1.6)
    c.ellipse_u(0.3, 0.5, 0.7, 0.8, fill=rgba(pal["glow"]), outline=rgba(pal["dark"]), width=1)


def tail(c, pal):
    c.poly_u([(0.5, 0.0), (0.9, 0.2), (0.8, 0.7), (1.0, 1.0), (0.5, 0.86), (0.0, 1.0), (0.2, 0.7), (0.1, 0.2)],
             fill=rgba(pal["hull"]), outline=rgba(pal["dark"]), width=2)
    for x in (0.3, 0.5, 0.7):
        c.ellipse_u(x - 0.08, 0.76, x + 0.08, 0.92, fill=rgba(pal["glow"]))
    c.poly_u([(0.5, 0.1), (0.64, 0.3), (0.5, 0.7), (0.36, 0.3)], fill=rgba(pal["light"]))


DRAW = dict(hull=hull, wing=wing, turret=turret, tail=tail)


def write_all(out, textures):
    for rel in sorted(set(textures)):
        m = re.search(r"giant(\d+)_(\w+)\.png$", rel)
        part = m.group(2) if m else "hull"
        scale = 1.0 + 0.2 * (int(m.group(1)) - 1 if m else 0)
        w, h = SIZES.get(part, (96, 96))
        c = Canvas(int(w * scale), int(h * scale))
        DRAW.get(part, hull)(c, ENEMY)
        out.save(rel, c.final())
