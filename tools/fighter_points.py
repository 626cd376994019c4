#!/usr/bin/env python3
"""Where shots leave a fighter and where its thruster flames burn, for the fighter files.

The battle reads muzzle and thruster points as pixels of the fighter's body picture, x
from the left edge and y down from the top edge; the picture's nose points up. The body
pictures (tools/art/fighters.py) are as large as the file's bound box, so the points follow
from the class and the box:

- muzzles at the front of what fires: on the centre line at the nose for one muzzle (a
  straight shot must pass within 20 units of its target's centre), at the gun barrels of
  a gun attacker, at the missile pods of a missile attacker;
- thruster flames behind the engine glows: the flame picture is 40 tall with its wide end
  at the top, so its centre sits 17 below the glow.

    python3 tools/fighter_points.py        # rewrites the points of the player files pf*

gen_enemy_fighters.py uses the same functions for the enemy files.
"""
import glob
import os
import re

FLAME_BELOW_GLOW = 17

# Engine glows of the pictures by class, as fractions of the body (x, y).
GLOWS = {
    0: [(0.34, 0.93), (0.66, 0.93)],   # collector
    1: [(0.44, 0.92), (0.56, 0.92)],   # gun attacker
    2: [(0.40, 0.94), (0.60, 0.94)],   # missile attacker
    4: [(0.20, 0.88), (0.80, 0.88)],   # repairer
}


def num(v):
    if isinstance(v, float):
        v = round(v, 1)
        return ("%.1f" % v).rstrip("0").rstrip(".")
    return str(v)


def triples(points):
    return ",".join("%s,%s,%s" % (num(x), num(y), num(a)) for x, y, a in points)


def muzzle_points(cls, w, h, count):
    """`count` muzzles (1 or 2) of a fighter class with a w x h body."""
    if count == 1:
        nose = {1: 0.03, 2: 0.06, 3: 0.02, 4: 0.04}.get(cls, 0.04)
        return [(w / 2, round(h * nose, 1), 0)]
    if cls == 2:   # the missile pods under the wings
        dx, y = 0.30, 0.30
    else:          # gun barrels beside the nose, close enough to the centre line to hit
        dx, y = 0.16, 0.12
    return [(round(w * (0.5 - dx), 1), round(h * y, 1), 0), (round(w * (0.5 + dx), 1), round(h * y, 1), 0)]


def muzzles(cls, w, h, count):
    return triples(muzzle_points(cls, w, h, count))


def thruster_points(cls, w, h):
    return [(round(w * x, 1), round(h * y + FLAME_BELOW_GLOW, 1), 180) for x, y in GLOWS.get(cls, [])]


def thrusters(cls, w, h):
    """The thruster list of a movable class, or None for a class without engines."""
    points = thruster_points(cls, w, h)
    return triples(points) if points else None


CLASS = {"gatherer": 0, "blood-a": 1, "blood-s": 2, "guardian": 3, "repairer": 4}


def rewrite(path):
    text = open(path, encoding="utf-8").read()
    cls = CLASS[re.search(r'\btype="([^"]+)"', text).group(1)]
    w, h = (float(v) for v in re.search(r'bound_box="([^"]+)"', text).group(1).split(";"))

    def fix_muzzles(m):
        count = len(m.group(1).split(",")) // 3
        return 'muzzles="%s"' % muzzles(cls, w, h, count)

    def fix_thrusters(m):
        return 'thruster="%s"' % thrusters(cls, w, h)

    new = re.sub(r'muzzles="([^"]*)"', fix_muzzles, text)
    if thrusters(cls, w, h):
        new = re.sub(r'thruster="([^"]*)"', fix_thrusters, new)
    if new != text:
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(new)


def main():
    units = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Units")
    for path in sorted(glob.glob(os.path.join(units, "pf*"))):
        rewrite(path)


if __name__ == "__main__":
    main()
