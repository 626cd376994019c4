"""Weapon art: "img/Bullet/w<id>_<lv>.png" (own side) and "e<id>_<lv>.png" (enemy side) for
every weapon id and the levels shooters can hold, plus shields, beam emitter and meteor art.
The weapon type decides the shape: bolts for guns, finned rockets for missiles, long
tileable strips for beams, rings for gather and heal rays, a swirl for betrayal."""
from artlib import Canvas, ENEMY, GREEN, OWN, PURPLE, additive, mix, radial, rgba

LEVELS = range(0, 6)  # 0 is the level a colour-only weapon gets


def bolt(pal, lv):
    w, h = 8 + 2 * min(lv, 3), 18 + 3 * min(lv, 3)
    c = Canvas(w, h)
    c.ellipse_u(0.2, 0.0, 0.8, 1.0, fill=rgba(pal["glow"], 220))
    c.ellipse_u(0.35, 0.08, 0.65, 0.8, fill=(255, 255, 255, 255))
    c.glow(1.5, pal["glow"])
    return c.final()


def missile(pal, lv):
    w, h = 10 + 2 * min(lv, 3), 24 + 2 * min(lv, 3)
    c = Canvas(w, h)
    c.poly_u([(0.5, 1.0), (0.3, 0.76), (0.7, 0.76)], fill=rgba(pal["glow"], 220))
    c.poly_u([(0.1, 0.72), (0.36, 0.5), (0.64, 0.5), (0.9, 0.72), (0.64, 0.7), (0.36, 0.7)],
             fill=rgba(pal["hull"]), outline=rgba(pal["dark"]), width=0.6)
    c.poly_u([(0.5, 0.0), (0.66, 0.18), (0.64, 0.74), (0.36, 0.74), (0.34, 0.18)],
             fill=rgba(pal["trim"]), outline=rgba(pal["dark"]), width=0.6)
    c.poly_u([(0.5, 0.0), (0.66, 0.18), (0.34, 0.18)], fill=rgba(pal["light"]))
    return c.final()


def beam(colour, lv):
    """A vertical strip that tiles along its length: bright core, soft edges."""
    w, h = 12 + 4 * min(lv, 3), 32
    c = Canvas(w, h, ss=1)
    px = c.img.load()
    for x in range(w):
        t = abs((x + 0.5) / w - 0.5) * 2
        a = max(0.0, 1 - t) ** 1.6
        col = mix((255, 255, 255), colour, min(1.0, t * 1.8))
        for y in range(h):
            px[x, y] = rgba(col, int(255 * a))
    return c.final()


def orb(colour, size, ring=False, swirl=False):
    c = Canvas(size, size)
    c.img = radial(size * c.ss, size * c.ss, (255, 255, 255), colour, 255, 0, power=0.7)
    if ring:
        c.ellipse_u(0.12, 0.12, 0.88, 0.88, fill=None, outline=rgba(colour, 230), width=1.2)
    if swirl:
        for i in range(3):
            s = 0.15 + i * 0.12
            c.d.arc([c.u(s, s), c.u(1 - s, 1 - s)], 40 + i * 120, 200 + i * 120, fill=rgba(colour, 255),
                    width=int(1.2 * c.ss))
    return c.final()


def write_all(out, weapons):
    for w in weapons:
        for side, pal in (("w", OWN), ("e", ENEMY)):
            for lv in LEVELS:
                t, name = w["type"], w["name"]
                if t == "gather":
                    img = beam(mix(GREEN, pal["glow"], 0.4), lv) if w.get("mode") == "continous" \
                        else orb(mix(GREEN, pal["glow"], 0.4), 16 + 2 * min(lv, 3), ring=True)
                elif t == "heal":
                    img = orb(GREEN, 16 + 2 * min(lv, 3), ring=True)
                elif t == "betray":
                    img = orb(PURPLE, 22 + 2 * min(lv, 3), swirl=True)
                elif name.startswith("beam") or w.get("mode") == "continous":
                    img = beam(pal["glow"] if lv < 3 else pal["light"], lv)
                elif name.startswith("missile"):
                    img = missile(pal, lv)
                else:
                    img = bolt(pal, lv)
                out.save("img/Bullet/%s%d_%d.png" % (side, w["id"], lv), img)
    write_effects(out)


def write_effects(out):
    # Shield bubble: 196 px across (the shield scale formula divides by 196). The shield, its
    # light, the crater and the berserk glow are drawn adding their colour.
    s = 196
    c = Canvas(s, s, ss=1)
    c.img = radial(s, s, (40, 120, 200), (150, 230, 255), 30, 200, power=3.0)
    from PIL import ImageDraw
    d = ImageDraw.Draw(c.img)
    d.ellipse([1, 1, s - 2, s - 2], outline=(200, 245, 255, 230), width=2)
    alpha = c.img.getchannel("A")
    import PIL.ImageChops as ch
    from PIL import Image
    circle = Image.new("L", (s, s), 0)
    ImageDraw.Draw(circle).ellipse([0, 0, s - 1, s - 1], fill=255)
    c.img.putalpha(ch.multiply(alpha, circle))
    out.save("img/Bullet/shield01.png", additive(c.img))
    c = Canvas(196, 196)
    c.ellipse_u(0.02, 0.02, 0.98, 0.98, fill=None, outline=(255, 255, 255, 255), width=3)
    c.glow(3, (255, 255, 255))
    out.save("img/Bullet/shield_light.png", additive(c.final()))
    out.save("img/Bullet/beamEmitter.png", orb(OWN["glow"], 32, ring=True))
    # meteorite and the crater it leaves
    c = Canvas(48, 48)
    c.poly_u([(0.5, 0.04), (0.8, 0.14), (0.96, 0.46), (0.84, 0.8), (0.5, 0.96), (0.18, 0.84), (0.04, 0.5),
              (0.16, 0.18)], fill=(120, 96, 80, 255), outline=(50, 36, 30, 255), width=1.4)
    for x, y, r in ((0.36, 0.36, 0.1), (0.62, 0.58, 0.13), (0.4, 0.7, 0.07)):
        c.ellipse_u(x - r, y - r, x + r, y + r, fill=(84, 64, 54, 255))
    c.glow(3, (255, 140, 40))
    out.save("img/Bullet/meteorolite.png", c.final())
    c = Canvas(96, 64)
    c.ellipse_u(0.02, 0.04, 0.98, 0.96, fill=(40, 28, 24, 170))
    c.ellipse_u(0.14, 0.18, 0.86, 0.82, fill=(20, 12, 10, 220), outline=(255, 120, 40, 160), width=1.5)
    out.save("img/Bullet/eteoriteCrater.png", additive(c.final()))
    # berserk glow
    s = 128
    c = Canvas(s, s, ss=1)
    c.img = radial(s, s, (255, 80, 30), (255, 40, 0), 200, 0, power=1.4)
    out.save("img/effect/bousou.png", additive(c.img))
