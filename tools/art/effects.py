"""Particle effects: the particle files under effects/ and the soft textures they draw with.
Every effect blends additively (srcAlpha, one), so the textures are white-on-black glows
whose alpha follows their brightness: black adds nothing where they are transparent."""
import math

from PIL import Image

# name: (texture, settings). Colours are r,g,b,a in 0..1; a duration makes the effect end
# (auto-remove), none keeps it glowing.
GLOW, SPARK, STAR, RING = "particle_glow.png", "particle_spark.png", "particle_star.png", "particle_ring.png"

EFFECTS = {
    # Icon glows: a slow halo behind the currency icons, endless.
    "engrey_effect": (GLOW, dict(capacity=24, life=1.2, lifeVar=0.3, speed=6, speedVar=4, headingVar=180,
                                 startSize=44, startSizeVar=8, endSize=60, startColor=(0.3, 0.85, 1, 0.7),
                                 endColor=(0.1, 0.4, 1, 0), spawnArea=(6, 6), position="grouped")),
    "gem_effect": (STAR, dict(capacity=20, life=1.0, lifeVar=0.3, speed=10, speedVar=6, headingVar=180,
                              startSize=26, startSizeVar=8, endSize=6, startSpinVar=45, endSpin=90,
                              startColor=(0.6, 1, 0.7, 0.9), endColor=(0.2, 0.9, 0.5, 0),
                              spawnArea=(14, 14), position="grouped")),
    "diamond_effect": (STAR, dict(capacity=14, life=1.4, lifeVar=0.4, speed=4, speedVar=3, headingVar=180,
                                  startSize=14, startSizeVar=4, endSize=2, startSpinVar=30, endSpin=120,
                                  startColor=(0.8, 0.95, 1, 1), endColor=(0.5, 0.8, 1, 0),
                                  spawnArea=(6, 6), position="grouped")),
    "ore_effect": (GLOW, dict(capacity=30, life=1.0, lifeVar=0.3, speed=12, speedVar=6, headingVar=180,
                              startSize=40, startSizeVar=10, endSize=20, startColor=(1, 0.8, 0.3, 0.6),
                              endColor=(1, 0.5, 0.1, 0), spawnArea=(10, 10), position="grouped")),
    "skill_max_effect": (SPARK, dict(capacity=60, life=0.8, lifeVar=0.2, speed=50, speedVar=15, headingVar=180,
                                     radialAccel=-40, tangentialAccel=60, startSize=18, startSizeVar=6,
                                     endSize=4, startColor=(1, 0.9, 0.3, 1), endColor=(1, 0.4, 0.1, 0),
                                     spawnArea=(4, 4), position="grouped")),
    "icon_plain_effect": (GLOW, dict(capacity=20, life=1.2, lifeVar=0.3, speed=8, speedVar=4, headingVar=180,
                                     startSize=50, startSizeVar=10, endSize=70, startColor=(0.3, 0.8, 1, 0.5),
                                     endColor=(0.2, 0.5, 1, 0), spawnArea=(8, 8), position="grouped")),
    "space_station_effect": (GLOW, dict(capacity=50, life=2.0, lifeVar=0.6, speed=20, speedVar=10, headingVar=180,
                                        startSize=60, startSizeVar=20, endSize=100,
                                        startColor=(0.3, 0.7, 1, 0.35), endColor=(0.4, 0.3, 1, 0),
                                        spawnArea=(60, 30))),
    "logo_effect_2": (SPARK, dict(capacity=40, life=1.4, lifeVar=0.4, speed=14, speedVar=8, headingVar=180,
                                  startSize=16, startSizeVar=6, endSize=2, startColor=(0.7, 0.95, 1, 1),
                                  endColor=(0.3, 0.7, 1, 0), spawnArea=(150, 24))),
    "logo_effect_3": (STAR, dict(capacity=12, life=1.6, lifeVar=0.5, speed=2, headingVar=180,
                                 startSize=30, startSizeVar=10, endSize=4, startSpinVar=45, endSpin=90,
                                 startColor=(1, 1, 1, 1), endColor=(0.5, 0.9, 1, 0), spawnArea=(140, 30))),
    "portal_effect": (RING, dict(capacity=80, life=0.9, lifeVar=0.2, speed=-80, speedVar=15, headingVar=180,
                                 tangentialAccel=160, startSize=22, startSizeVar=6, endSize=4,
                                 startColor=(0.4, 0.8, 1, 1), endColor=(0.6, 0.3, 1, 0),
                                 spawnArea=(50, 50), position="grouped")),
    # Finite ones: a burst, then the system ends and removes itself.
    "get_ore_effect": (STAR, dict(capacity=40, duration=0.15, rate=260, life=0.6, lifeVar=0.15, speed=130,
                                  speedVar=40, headingVar=180, gravity=(0, -160), startSize=18, startSizeVar=6,
                                  endSize=3, startSpinVar=90, endSpin=180, startColor=(1, 0.85, 0.3, 1),
                                  endColor=(1, 0.6, 0.1, 0))),
    "pa_firework": (SPARK, dict(capacity=160, duration=0.25, rate=640, life=1.1, lifeVar=0.3, speed=220,
                                speedVar=60, headingVar=180, gravity=(0, -120), startSize=14, startSizeVar=5,
                                endSize=2, startColor=(1, 0.8, 0.4, 1), startColorVar=(0, 0.2, 0.6, 0),
                                endColor=(1, 0.3, 0.6, 0), position="grouped")),
    "skill_pa_fireball": (GLOW, dict(capacity=90, duration=1.2, rate=75, life=0.5, lifeVar=0.15, speed=40,
                                     speedVar=15, heading=180, headingVar=25, startSize=46, startSizeVar=10,
                                     endSize=10, startColor=(1, 0.7, 0.2, 1), endColor=(0.9, 0.15, 0.05, 0),
                                     spawnArea=(6, 6), position="relative")),
    "skill_pa_bomb": (GLOW, dict(capacity=120, duration=0.3, rate=400, life=0.7, lifeVar=0.2, speed=160,
                                 speedVar=50, headingVar=180, radialAccel=-120, startSize=50, startSizeVar=16,
                                 endSize=90, startColor=(1, 0.8, 0.35, 1), endColor=(0.7, 0.15, 0.05, 0),
                                 spawnArea=(8, 8), position="grouped")),
    "pa_captainupdatelight": (RING, dict(capacity=30, duration=0.6, rate=50, life=0.8, lifeVar=0.2, speed=0,
                                         startSize=40, endSize=220, startColor=(0.5, 0.9, 1, 0.9),
                                         endColor=(0.2, 0.5, 1, 0), position="grouped")),
    "upgrade_captain_effect": (SPARK, dict(capacity=80, duration=0.8, rate=100, life=0.7, lifeVar=0.2, speed=90,
                                           speedVar=30, headingVar=25, gravity=(0, 40), startSize=16,
                                           startSizeVar=5, endSize=3, startColor=(0.6, 1, 1, 1),
                                           endColor=(0.2, 0.6, 1, 0), spawnArea=(30, 4))),
}


def _glow(s, power):
    """White fading to black; alpha follows brightness."""
    img = Image.new("RGBA", (s, s))
    px = img.load()
    c = (s - 1) / 2
    for y in range(s):
        for x in range(s):
            r = min(1.0, math.hypot(x - c, y - c) / (s / 2))
            v = int(255 * (1 - r) ** power)
            px[x, y] = (v, v, v, v)
    return img


def _star(s):
    """A four-pointed sparkle over a small glow."""
    img = Image.new("RGBA", (s, s))
    px = img.load()
    c = (s - 1) / 2
    for y in range(s):
        for x in range(s):
            dx, dy = abs(x - c) / (s / 2), abs(y - c) / (s / 2)
            r = min(1.0, math.hypot(dx, dy))
            core = (1 - r) ** 3
            rays = max(0.0, 1 - dx) ** 2 * max(0.0, 1 - dy * 10) + max(0.0, 1 - dy) ** 2 * max(0.0, 1 - dx * 10)
            v = int(255 * min(1.0, core + rays))
            px[x, y] = (v, v, v, v)
    return img


def _ring(s):
    img = Image.new("RGBA", (s, s))
    px = img.load()
    c = (s - 1) / 2
    for y in range(s):
        for x in range(s):
            r = math.hypot(x - c, y - c) / (s / 2)
            v = int(255 * max(0.0, 1 - abs(r - 0.72) / 0.25) ** 1.5)
            px[x, y] = (v, v, v, v)
    return img


def plist(texture, settings):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<plist><dict>"]
    items = dict(settings)
    items["texture"] = texture
    items["blendSource"] = "srcAlpha"
    items["blendDestination"] = "one"
    for key, v in items.items():
        if key == "capacity":
            val = "<integer>%d</integer>" % v
        elif isinstance(v, tuple):
            val = "<string>{%s}</string>" % ",".join(repr(float(x)).rstrip("0").rstrip(".") for x in v)
        elif isinstance(v, str):
            val = "<string>%s</string>" % v
        else:
            val = "<real>%s</real>" % repr(float(v))
        lines.append("  <key>%s</key>%s" % (key, val))
    lines.append("</dict></plist>")
    return "\n".join(lines) + "\n"


def write_all(out):
    out.save("effects/" + GLOW, _glow(64, 1.6), colors=64)
    out.save("effects/" + SPARK, _glow(32, 2.5), colors=48)
    out.save("effects/" + STAR, _star(48), colors=64)
    out.save("effects/" + RING, _ring(64), colors=64)
    for name, (texture, settings) in EFFECTS.items():
        out.text("effects/%s.plist" % name, plist(texture, settings))
