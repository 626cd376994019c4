"""The two stations of a finite battle: hull, blast doors, hit-point gauge and the deck
(platform) that carries the five cores. The battle places every part by fixed points in the
hull's own coordinates (origin bottom left), so the pictures are drawn around those points:

Own station (bottom of the map), hull 640 x OWN_H:
  ore intake (the gem) at (38, 79); gauge frame from (173, 60), bar from (207, 80), 330 wide;
  doors from (220, 109), the right one the left mirrored just beside it; they slide 90 apart
  behind the hull, which is open over the gap; the deck stands at (80, 107) and carries the
  cores at (270 + 18 i, 114) of its own.
Enemy station (top of the map), hull 640 x ENEMY_H hanging from the top:
  doors hang from (160, 62), the right one 13 over the left; gauge frame from (194, 119),
  bar from (201, 127); the deck hangs 80 below the hull's top and carries the cores 114
  below its own top, at x 206 + 18 i.
The hull draws over the doors, the deck under both. The door's size is not free: the battle
sets the fighters' launch lane from it (centred on the seam, the door's height plus 60 deep),
and the enemy hull's height sets where its points fall below the top of the map."""
import math

from PIL import ImageDraw

from artlib import ENEMY, OWN, Canvas, mix, radial, rgba, shade

W = 640
OWN_H = 185
ENEMY_H = 186
DOOR_W, DOOR_H = 40, 56
TRAVEL = 90
OWN_DOOR = (220, 109)           # bottom-left of the left door
ENEMY_DOOR = (160, 62)          # top-left of the left door
ENEMY_OVERLAP = 13
OWN_DECK = (80, 107)            # bottom-left of the deck in the hull's coordinates
OWN_DECK_SIZE = (480, 200)
OWN_CORES = [(270 + 18 * i, 114) for i in range(5)]       # in the deck's coordinates
ENEMY_DECK_TOP = 80             # below the hull's top
ENEMY_DECK_SIZE = (640, 170)
ENEMY_CORES = [(206 + 18 * i, 114) for i in range(5)]     # x, and depth below the deck's top
OWN_BAR = (207, 80, 330, 12)    # x, centre y, width, height
OWN_SLOT = (173, 60, 398, 40)
ENEMY_BAR = (201, 127, 236, 10)
ENEMY_SLOT = (194, 119, 250, 16)


class Pic(Canvas):
    """A canvas addressed from its bottom-left corner, as the battle places things."""

    def y(self, v):
        return self.h - v

    def poly(self, pts, fill, outline=None, width=1.0):
        xy = [self.p(x, self.y(y)) for x, y in pts]
        self.d.polygon(xy, fill=fill)
        if outline is not None:
            self.d.line(xy + [xy[0]], fill=outline, width=max(1, int(width * self.ss)), joint="curve")

    def box(self, x0, y0, x1, y1, fill, outline=None, width=1.0, radius=0):
        self.rect_px(x0, self.y(y1), x1, self.y(y0), fill=fill, outline=outline, width=width, radius=radius)

    def disc(self, cx, cy, r, fill, outline=None, width=1.0):
        self.ellipse_px(cx - r, self.y(cy) - r, cx + r, self.y(cy) + r, fill=fill, outline=outline, width=width)

    def hole(self, x0, y0, x1, y1, radius=3):
        ImageDraw.Draw(self.img).rounded_rectangle(
            [self.p(x0, self.y(y1)), self.p(x1, self.y(y0))], radius=radius * self.ss, fill=(0, 0, 0, 0))

    def line(self, pts, fill, width=1.0):
        self.d.line([self.p(x, self.y(y)) for x, y in pts], fill=fill, width=max(1, int(width * self.ss)))


def metal(pal, f=1.0):
    return shade(mix(pal["hull"], (70, 80, 100), 0.55), f)


def lights(c, pal, pts, r=2.2):
    for x, y in pts:
        c.disc(x, y, r + 1.5, rgba(pal["glow"], 70))
        c.disc(x, y, r, rgba(mix(pal["glow"], (255, 255, 255), 0.4)))


def gauge_recess(c, pal, slot):
    x, y, w, h = slot
    c.box(x - 2, y - 2, x + w + 2, y + h + 2, fill=rgba(shade(pal["dark"], 0.7), 255),
          outline=rgba(shade(metal(pal), 1.3)), width=1.5, radius=6)


def door_frame(c, pal, x0, y0, x1, y1):
    """The frame around the hangar mouth; the mouth itself is cut out afterwards."""
    c.box(x0 - 14, y0 - 5, x1 + 14, y1 + 10, fill=rgba(metal(pal, 0.75)), outline=rgba(pal["dark"]),
          width=1.5, radius=8)
    for i in range(5):    # warning chevrons along the lintel
        sx = x0 + 6 + i * (x1 - x0 - 12) / 4
        c.poly([(sx - 5, y1 + 4), (sx, y1 + 8), (sx + 5, y1 + 4)], fill=None,
               outline=rgba(pal["light"], 200), width=1.6)
    c.box(x0 - 3, y0 - 3, x1 + 3, y1 + 3, fill=rgba(pal["dark"]), radius=5)


def own_hull():
    pal = OWN
    c = Pic(W, OWN_H)
    top = 150
    # The raised middle is as wide as the doors' travel: open doors slide in behind it.
    body = [(0, 0), (W, 0), (W, 118), (600, 136), (528, 142), (506, 174), (118, 174), (96, 142), (40, 136),
            (0, 118)]
    c.poly(body, fill=rgba(metal(pal)), outline=rgba(pal["dark"]), width=2)
    # upper armour band and lower keel, a shade apart
    c.poly([(0, 96), (W, 96), (W, 118), (600, 136), (528, 142), (96, 142), (40, 136), (0, 118)],
           fill=rgba(metal(pal, 1.18)))
    dx = OWN_DOOR[0]
    for x0 in (dx - TRAVEL, dx + DOOR_W + TRAVEL):  # the housings the open doors slide into
        c.box(x0 - 6, 106, x0 + DOOR_W + 6, 170, fill=rgba(metal(pal, 0.85)), outline=rgba(pal["dark"]),
              width=1.2, radius=4)
        for i in range(4):
            c.box(x0 + 2, 116 + i * 13, x0 + DOOR_W - 2, 121 + i * 13, fill=rgba(metal(pal, 1.15)), radius=2)
    c.poly([(0, 0), (W, 0), (W, 24), (0, 24)], fill=rgba(metal(pal, 0.7)))
    for x in range(0, W, 40):                       # plate seams
        c.line([(x, 24), (x, 96)], rgba(shade(pal["dark"], 1.4), 160), 1)
    c.line([(0, 96), (W, 96)], rgba(pal["light"], 120), 1.2)
    # the ore intake: a ring the collectors unload into
    c.disc(38, 79, 40, rgba(shade(pal["dark"], 1.1)), outline=rgba(pal["light"], 200), width=2)
    c.disc(38, 79, 31, rgba((30, 20, 70)), outline=rgba((170, 140, 255), 220), width=2)
    for a in range(0, 360, 45):
        x, y = 38 + 36 * math.cos(math.radians(a)), 79 + 36 * math.sin(math.radians(a))
        c.disc(x, y, 2, rgba(pal["glow"]))
    gauge_recess(c, pal, OWN_SLOT)
    x0, y0 = OWN_DOOR[0] + 2, OWN_DOOR[1] + 2
    x1, y1 = OWN_DOOR[0] + 2 * DOOR_W - 2, OWN_DOOR[1] + DOOR_H - 2
    door_frame(c, pal, x0, y0, x1, y1)
    # window rows and running lights on the flanks
    for side in (0, 1):
        for i in range(3):
            x = 530 + i * 26 if side else 30 + i * 26
            c.box(x, 108, x + 14, 116, fill=rgba(pal["glow"], 200), radius=2)
    lights(c, pal, [(12, 112), (W - 12, 112), (110, 150), (514, 150), (160, 170), (464, 170)])
    for x in range(12, W, 48):                      # engine vents along the keel
        c.box(x, 6, x + 26, 16, fill=rgba(shade(pal["dark"], 0.8)), radius=3)
        c.box(x + 3, 8, x + 23, 11, fill=rgba(pal["glow"], 120), radius=1)
    c.hole(x0, y0, x1, y1)
    c.glow(3, pal["glow"], 0.35)
    return c.final()


def enemy_hull():
    pal = ENEMY
    c = Pic(W, ENEMY_H)
    # The lowered middle is as wide as the doors' travel: open doors slide in behind it.
    body = [(0, ENEMY_H), (W, ENEMY_H), (W, 70), (600, 48), (470, 40), (452, 0), (52, 0), (34, 40), (0, 56)]
    c.poly(body, fill=rgba(metal(pal)), outline=rgba(pal["dark"]), width=2)
    c.poly([(0, ENEMY_H), (W, ENEMY_H), (W, 160), (0, 160)], fill=rgba(metal(pal, 0.7)))
    c.poly([(0, 56), (34, 40), (470, 40), (600, 48), (W, 70), (W, 92), (0, 92)], fill=rgba(metal(pal, 1.15)))
    ex = ENEMY_DOOR[0]
    for x0 in (ex - TRAVEL, ex + DOOR_W - ENEMY_OVERLAP + TRAVEL):  # the housings the open doors slide into
        c.box(x0 - 6, 2, x0 + DOOR_W + 6, 68, fill=rgba(metal(pal, 0.85)), outline=rgba(pal["dark"]),
              width=1.2, radius=4)
        for i in range(4):
            c.box(x0 + 2, 12 + i * 13, x0 + DOOR_W - 2, 17 + i * 13, fill=rgba(metal(pal, 1.15)), radius=2)
    for x in range(20, W, 40):
        c.line([(x, 92), (x, 160)], rgba(shade(pal["dark"], 1.6), 150), 1)
    c.line([(0, 92), (W, 92)], rgba(pal["light"], 110), 1.2)
    # spines along the lower edge
    for x in (500, 540, 580, 16):
        c.poly([(x - 9, 50), (x, 22), (x + 9, 50)], fill=rgba(metal(pal, 0.85)), outline=rgba(pal["dark"]), width=1)
    # turret domes on the flanks
    for x in (70, 560):
        c.disc(x, 120, 26, rgba(metal(pal, 0.9)), outline=rgba(pal["dark"]), width=1.5)
        c.disc(x, 120, 12, rgba(pal["glow"], 220))
    gauge_recess(c, pal, ENEMY_SLOT)
    ex, ey = ENEMY_DOOR
    x0, y1 = ex + 3, ey - 2
    x1, y0 = ex + 2 * DOOR_W - ENEMY_OVERLAP - 3, ey - DOOR_H + 2
    door_frame(c, pal, x0, y0, x1, y1)
    for x in range(470, 620, 26):
        c.box(x, 64, x + 12, 72, fill=rgba(pal["glow"], 200), radius=2)
    lights(c, pal, [(16, 80), (W - 16, 80), (58, 4), (446, 4)])
    c.hole(x0, y0, x1, y1)
    c.glow(3, pal["glow"], 0.35)
    return c.final()


def door(pal):
    """The left door; its inner (seam) edge is on the right and carries the stripes."""
    c = Pic(DOOR_W, DOOR_H)
    c.box(0, 0, DOOR_W, DOOR_H, fill=rgba(metal(pal, 0.95)), outline=rgba(pal["dark"]), width=1.5, radius=2)
    for i in range(4):
        y = 7 + i * 12
        c.box(5, y, DOOR_W - 17, y + 6, fill=rgba(metal(pal, 1.25)), radius=2)
    stripe = [(DOOR_W - 12, 0), (DOOR_W, 0), (DOOR_W, DOOR_H), (DOOR_W - 12, DOOR_H)]
    c.poly(stripe, fill=rgba(shade(pal["dark"], 1.2)))
    for i in range(-1, 7):
        y = i * 10
        c.poly([(DOOR_W - 12, y), (DOOR_W - 5, y + 5), (DOOR_W - 5, y + 10), (DOOR_W - 12, y + 5)],
               fill=rgba((250, 205, 60)))
    c.line([(DOOR_W - 1, 0), (DOOR_W - 1, DOOR_H)], rgba(pal["light"], 230), 1.5)
    return c.final()


def gauge_slot(pal, slot, bar, own):
    sx, sy, sw, sh = slot
    bx, by, bw, bh = bar
    c = Pic(sw, sh)
    c.box(0, 0, sw, sh, fill=rgba(shade(pal["dark"], 0.9), 235), outline=rgba(pal["light"], 220), width=1.5,
          radius=min(8, sh / 2))
    # The frame draws over the bar: the channel is cut clear, with a thin rim around it.
    x0, y0 = bx - sx, by - sy - bh / 2
    c.box(x0 - 2, y0 - 2, x0 + bw + 2, y0 + bh + 2, fill=rgba(shade(pal["light"], 0.55), 230), radius=3)
    c.hole(x0 - 0.5, y0 - 0.5, x0 + bw + 0.5, y0 + bh + 0.5, radius=2)
    if own:  # a shield badge in the left margin and rivets in the right one
        cx, cy = (bx - sx) / 2, sh / 2
        c.poly([(cx - 10, cy + 11), (cx + 10, cy + 11), (cx + 9, cy - 3), (cx, cy - 12), (cx - 9, cy - 3)],
               fill=rgba(pal["hull"]), outline=rgba(pal["glow"]), width=1.5)
        c.line([(cx, cy + 8), (cx, cy - 7)], rgba(pal["glow"]), 1.5)
        rx = sw - (bx - sx) / 2
        for dy in (-8, 8):
            c.disc(rx, cy + dy, 2.5, rgba(pal["light"], 220))
    return c.final()


def gauge_bar(w, h, colour):
    c = Pic(w, h)
    c.box(0, 0, w, h, fill=rgba(shade(colour, 0.75)), radius=min(3, h / 2))
    c.box(0, h * 0.45, w, h, fill=rgba(colour), radius=min(3, h / 2))
    c.box(1, h - 3, w - 1, h - 1, fill=rgba(shade(colour, 1.5), 220), radius=1)
    return c.final()


def core_pods(c, pal, cores, y_of):
    xs = [x for x, _ in cores]
    x0, x1 = min(xs) - 16, max(xs) + 16
    yc = y_of(cores[0][1])
    c.box(x0, yc - 14, x1, yc + 14, fill=rgba(shade(pal["dark"], 1.3)), outline=rgba(pal["light"], 220), width=1.5,
          radius=10)
    for x, d in cores:
        y = y_of(d)
        c.disc(x, y, 9, rgba(pal["glow"], 80))
        c.disc(x, y, 6.5, rgba(mix(pal["glow"], (255, 255, 255), 0.35)), outline=rgba(pal["dark"]), width=1)
        c.disc(x - 1.5, y + 1.5, 2, rgba((255, 255, 255), 230))


def own_deck():
    pal = OWN
    w, h = OWN_DECK_SIZE
    c = Pic(w, h)
    c.poly([(20, 0), (w - 20, 0), (w - 20, h - 70), (w - 80, h - 10), (80, h - 10), (20, h - 70)],
           fill=rgba(shade(metal(pal), 0.45), 235), outline=rgba(pal["light"], 200), width=1.5)
    for x in range(60, w - 40, 40):                   # deck plates
        c.line([(x, 4), (x, h - 30)], rgba(pal["light"], 40), 1)
    for y in range(30, h - 20, 40):
        c.line([(24, y), (w - 24, y)], rgba(pal["light"], 40), 1)
    # the hangar behind the doors
    mx0, mx1 = OWN_DOOR[0] - OWN_DECK[0], OWN_DOOR[0] - OWN_DECK[0] + 2 * DOOR_W
    c.box(mx0, 0, mx1, 62, fill=rgba(shade(pal["dark"], 0.8)), radius=3)
    for i in range(2):
        c.box(mx0 + 8 + i * 36, 44, mx0 + 36 + i * 36, 48, fill=rgba(pal["glow"], 150), radius=1)
    # runway lanes from the doors up the deck
    cx = (mx0 + mx1) / 2
    for dx in (-50, 50):
        c.line([(cx + dx, 66), (cx + dx, h - 16)], rgba(pal["light"], 150), 1.5)
    for y in range(84, h - 20, 26):
        c.poly([(cx - 14, y), (cx, y + 10), (cx + 14, y)], fill=None, outline=rgba(pal["glow"], 190), width=2)
    core_pods(c, pal, OWN_CORES, lambda d: d)
    lights(c, pal, [(30, h - 72), (w - 30, h - 72), (86, h - 16), (w - 86, h - 16)])
    return c.final()


def enemy_deck():
    pal = ENEMY
    w, h = ENEMY_DECK_SIZE
    c = Pic(w, h)
    c.poly([(130, h), (470, h), (470, 60), (420, 10), (180, 10), (130, 60)],
           fill=rgba(shade(metal(pal), 0.45), 235), outline=rgba(pal["light"], 200), width=1.5)
    for x in range(170, 440, 40):
        c.line([(x, 14), (x, 60)], rgba(pal["light"], 40), 1)
    ex = ENEMY_DOOR[0]
    mx0, mx1 = ex, ex + 2 * DOOR_W - ENEMY_OVERLAP
    # the hangar behind the doors, 80 below the hull's top: the mouth is ENEMY_H - 80 - y up the deck
    top = h - (ENEMY_H - ENEMY_DECK_TOP - ENEMY_DOOR[1])
    c.box(mx0, top - DOOR_H - 4, mx1, h, fill=rgba(shade(pal["dark"], 0.8)), radius=3)
    for i in range(2):
        c.box(mx0 + 8 + i * 30, top - 10, mx0 + 30 + i * 30, top - 6, fill=rgba(pal["glow"], 150), radius=1)
    core_pods(c, pal, ENEMY_CORES, lambda d: h - d)
    lights(c, pal, [(140, 56), (460, 56), (186, 16), (414, 16)])
    return c.final()


def write_all(out):
    b = "img/base/"
    out.save(b + "JiDi_BG.png", own_hull(), colors=128)
    out.save(b + "DiJiDI_BG.png", enemy_hull(), colors=128)
    out.save(b + "JiDi_PlatformBG.png", own_deck(), colors=128)
    out.save(b + "DiJiDI_PlatformBG.png", enemy_deck(), colors=128)
    out.save(b + "JiDi_MenL.png", door(OWN))
    left = door(ENEMY)
    out.save(b + "DiJiDI_MenL.png", left)
    from PIL import Image
    out.save(b + "DiJiDI_MenR.png", left.transpose(Image.FLIP_LEFT_RIGHT))
    out.save(b + "JiDi_BloodSlot.png", gauge_slot(OWN, OWN_SLOT, OWN_BAR, True))
    out.save(b + "DiJiDI_BloodSlot.png", gauge_slot(ENEMY, ENEMY_SLOT, ENEMY_BAR, False))
    # The own bar is a scale-9 stretched to 330; the enemy's shows at its own size.
    out.save(b + "JiDi_BloodCount.png", gauge_bar(30, OWN_BAR[3], (90, 230, 120)))
    out.save(b + "DiJiDI_BloodCount.png", gauge_bar(ENEMY_BAR[2], ENEMY_BAR[3], (240, 70, 50)))
