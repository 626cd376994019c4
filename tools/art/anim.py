"""Frame strips for the frame animations: one sheet per animation, "img/anim/<name>.plist"
with frames "<name>_01.png" ... (so an animation entry can name them as a range,
"*<name>_%02d.png:1:N"), and the thruster frames on "Fighters/plainFire.png", which is the
thruster batch texture and so must hold them."""
import math
import random

from artlib import Canvas, ENEMY, GREEN, OWN, PURPLE, mix, radial, rgba, shade  # noqa: F401
from ui import write_sheet


def blast(s, t, core, rim, seed):
    """One explosion frame at time t in [0, 1): a flash that swells, breaks up and fades."""
    rng = random.Random(seed)
    c = Canvas(s, s, ss=2)
    r = 0.18 + 0.3 * math.sqrt(t)
    fade = int(255 * (1 - t) ** 1.2)
    for _ in range(7):  # debris puffs
        a = rng.uniform(0, 2 * math.pi)
        d = (0.1 + 0.32 * t) * rng.uniform(0.7, 1.1)
        pr = 0.05 + 0.06 * (1 - t)
        x, y = 0.5 + d * math.cos(a), 0.5 + d * math.sin(a)
        c.ellipse_u(x - pr, y - pr, x + pr, y + pr, fill=rgba(mix(rim, core, 0.5 * (1 - t)), int(fade * 0.8)))
    # the flash goes over the debris so the first frames read bright
    glow = radial(int(s * c.ss * r * 2), int(s * c.ss * r * 2), mix((255, 255, 255), core, t), core, fade, 0, 0.8)
    c.img.alpha_composite(glow, (int(s * c.ss * (0.5 - r)), int(s * c.ss * (0.5 - r))))
    return c.final()


def ring(s, t, colour):
    c = Canvas(s, s)
    r = 0.12 + 0.36 * t
    a = int(255 * (1 - t))
    c.ellipse_u(0.5 - r, 0.5 - r, 0.5 + r, 0.5 + r, fill=None, outline=rgba(colour, a), width=2.5)
    c.ellipse_u(0.5 - r * 0.5, 0.5 - r * 0.5, 0.5 + r * 0.5, 0.5 + r * 0.5, fill=rgba(colour, a // 3))
    return c.final()


def heal(s, t):
    c = Canvas(s, s)
    a = int(255 * math.sin(math.pi * min(0.999, t + 0.05)))
    for i, (x, y0) in enumerate(((0.3, 0.7), (0.5, 0.8), (0.7, 0.65))):
        y = y0 - 0.4 * t
        w = 0.032
        c.poly_u([(x - w, y - 3 * w), (x + w, y - 3 * w), (x + w, y - w), (x + 3 * w, y - w), (x + 3 * w, y + w),
                  (x + w, y + w), (x + w, y + 3 * w), (x - w, y + 3 * w), (x - w, y + w), (x - 3 * w, y + w),
                  (x - 3 * w, y - w), (x - w, y - w)], fill=rgba(GREEN, a))
    return c.final()


def allure(s, t):
    c = Canvas(s, s)
    a = int(255 * (1 - t * 0.8))
    for i in range(3):
        start = t * 360 + i * 120
        c.d.arc([c.u(0.1, 0.1), c.u(0.9, 0.9)], start, start + 70, fill=rgba(PURPLE, a), width=3 * c.ss)
    c.ellipse_u(0.4, 0.4, 0.6, 0.6, fill=rgba((230, 200, 255), a))
    return c.final()


def magnetic(t):
    """A chain link strip, 12 x 48, stretched along the chain; frames shift the sparks."""
    c = Canvas(12, 48)
    c.rect_px(4.5, 0, 7.5, 48, fill=rgba(OWN["glow"], 200))
    for k in range(4):
        y = (k * 12 + t * 12) % 48
        c.ellipse_px(2, y, 10, y + 6, fill=(255, 255, 255, 220))
    return c.final()


def mineral(t):
    """An ore deposit that glints: crystals on a rock, the highlight moves across frames."""
    c = Canvas(72, 64)
    c.poly_u([(0.08, 0.86), (0.2, 0.62), (0.5, 0.54), (0.82, 0.6), (0.94, 0.86), (0.6, 0.96), (0.3, 0.96)],
             fill=rgba((70, 62, 80)), outline=rgba((24, 20, 30)), width=1.2)
    col = (150, 120, 250)
    for x, h, w in ((0.32, 0.42, 0.09), (0.5, 0.6, 0.12), (0.68, 0.4, 0.09), (0.42, 0.3, 0.07)):
        c.poly_u([(x - w, 0.7), (x - w, 0.7 - h * 0.8), (x, 0.7 - h), (x + w, 0.7 - h * 0.8), (x + w, 0.7)],
                 fill=rgba(col), outline=rgba((40, 20, 90)), width=0.8)
        c.poly_u([(x, 0.7 - h), (x + w, 0.7 - h * 0.8), (x + w, 0.7), (x, 0.7)], fill=rgba(shade(col, 0.7)))
    gx = 0.2 + 0.6 * t
    c.ellipse_u(gx - 0.05, 0.2, gx + 0.05, 0.3, fill=(255, 255, 255, int(220 * math.sin(math.pi * t))))
    c.glow(2, col, 0.5)
    return c.final()


def flame(t):
    c = Canvas(16, 40)
    k = 0.85 + 0.15 * math.sin(t * 2 * math.pi)
    c.poly_u([(0.5, k), (0.05, 0.15), (0.5, 0.0), (0.95, 0.15)], fill=rgba(OWN["glow"], 170))
    c.poly_u([(0.5, 0.65 * k), (0.28, 0.12), (0.5, 0.02), (0.72, 0.12)], fill=(255, 255, 255, 235))
    return c.final()


def write_all(out):
    n = 8
    ts = [i / n for i in range(n)]
    sets = {
        "enemyEx": [blast(96, t, ENEMY["glow"], ENEMY["hull"], 1) for t in ts],
        "friendEx": [blast(96, t, OWN["glow"], OWN["hull"], 2) for t in ts],
        "bossEx": [blast(128, t, (255, 220, 120), (220, 60, 20), 3) for t in ts],
        "bullet": [blast(32, t, (255, 240, 200), (255, 160, 60), 4) for t in ts[::2]],
        "missileEx01": [blast(64, t, OWN["glow"], (60, 120, 255), 5) for t in ts],
        "missileEx02": [blast(64, t, ENEMY["glow"], (255, 90, 30), 6) for t in ts],
        "heal": [heal(48, t) for t in ts],
        "allure": [allure(64, t) for t in ts],
        "magnetic": [magnetic(t) for t in ts[::2]],
        "mineral": [mineral(t) for t in ts],
        "ring": [ring(64, t, OWN["glow"]) for t in ts],
    }
    for name, frames in sets.items():
        write_sheet(out, "img/anim/%s.plist" % name,
                    [("%s_%02d.png" % (name, i + 1), f) for i, f in enumerate(frames)])
    write_sheet(out, "Fighters/plainFire.plist", [("thruster_%02d.png" % (i + 1), flame(t)) for i, t in enumerate(ts[::2])])
