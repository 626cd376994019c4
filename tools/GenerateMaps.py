#!/usr/bin/env python3
"""Writes the plain battle maps and the galaxy file into Resources/Maps/.

    python3 tools/GenerateMaps.py [resources folder]

The output is committed; run this again after changing the numbers below. The maps are
plain XML: the packaging step scrambles them for the game.

Three finite galaxies of ten stages ("Maps/map<g>_<s>"), two endless galaxies
("Maps/map100", "Maps/map101"), the tutorial map ("Maps/map0_0") and "Maps/galaxy".
Stage k = 10 (g - 1) + s runs from 1 to 30 over the game; everything that makes a stage
harder grows with k. Balancing comes once battles run.
"""

import os
import random
import sys
from xml.sax.saxutils import quoteattr

GALAXIES = 3
STAGES = 10
TOTAL = GALAXIES * STAGES

# Enemy-only fighter bands (type ids; the unit files are "Units/ef<id>").
ATTACKERS = 100   # 100-159, pairs of kind a (even) and kind s (odd)
GUARDIANS = 160   # 160-179
REPAIRERS = 180   # 180-199, guards of no map: the waves send attackers only
ELITES = 200      # 200-219

# Maps that call a giant, and when (battle milliseconds).
GIANTS = {(1, 10): ("giant1", 240000), (2, 5): ("giant2", 210000), (2, 10): ("giant2", 230000),
          (3, 5): ("giant1", 220000), (3, 10): ("giant2", 240000)}

# The tutorial's three build steps (its collector, gun fighter and missile fighter at the
# tutorial's levels cost 66, 155 and 185) are paid from the money it starts with.
TUTORIAL_MONEY = 450

# Level bonus forms in turn, so every operator of the grammar is in use.
BASE_CONDITIONS = ["$Ruin", "$Ruin", "@Ruin=1", "$Ruin", "@Ruin!=0", "$Ruin", "@Ruin>=1"]


def attrs(pairs):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in pairs)


def element(name, pairs, children=None, indent="  "):
    head = "%s<%s %s" % (indent, name, attrs(pairs)) if pairs else "%s<%s" % (indent, name)
    if not children:
        return head + "/>\n"
    inner = "".join(children)
    return head + ">\n" + inner + "%s</%s>\n" % (indent, name)


def scale(k, low, high):
    """low at stage 1, high at stage 30, whole numbers."""
    return low + (high - low) * (k - 1) // (TOTAL - 1)


def enemy_level(k):
    """The level of a stage's enemy fighters: about the level a player's fighters have
    reached there by spending the gems of the stages before (one level every four stages)."""
    return 1 + (k - 1) // 4


def fighters_of_stage(k):
    """The attackers the waves send (the wave AI sends attackers only), then the guards."""
    level = enemy_level(k)
    pair = ATTACKERS + 2 * (k - 1)
    fighters = [(pair, level), (pair + 1, level)]
    if k > 1:
        fighters.append((pair - 2, level))
    if k >= 8:
        fighters.append((ELITES + (k - 8) * 19 // (TOTAL - 8), max(1, level - 1)))
    guard = GUARDIANS + scale(k, 0, 19)
    guards = [guard] if guard == GUARDIANS else [guard, guard - 1]
    fighters += [(g, 1) for g in guards]
    return fighters, guards


def guard_groups(k, guards, rng):
    """Four groups of cells in the enemy's half of the grid. The last group of a map is never
    drawn, so it repeats the first."""
    count = min(1 + k // 6, 5)
    groups = []
    for _ in range(3):
        cells = rng.sample([(c, r) for c in range(1, 7) for r in range(14, 21)], count)
        triples = []
        for i, (c, r) in enumerate(sorted(cells, key=lambda cr: (cr[1], cr[0]))):
            triples += [guards[i % len(guards)], c, r]
        groups.append(",".join(str(n) for n in triples))
    groups.append(groups[0])
    return groups


def mineral_cells(k, rng):
    """Deposits near the own station on the first stages, farther out (and so on the
    enemy's way) later on."""
    count = 3 if k < 10 else 4
    far = min(4 + k // 6, 8)
    cells = rng.sample([(c, r) for c in range(1, 7) for r in range(2, far + 1)], count)
    return ",".join("%d,%d" % cr for cr in sorted(cells, key=lambda cr: (cr[1], cr[0])))


def bonuses(g, s, k, clearance, kills):
    base = BASE_CONDITIONS[(k - 1) % len(BASE_CONDITIONS)]
    b1 = "+Gem:%dv:%s" % (10 + k, base)
    time_limit = clearance - 60
    if k % 3 == 0:
        b2 = "+Gem:%d%%:@Time<%d" % (20 + k // 3, time_limit)
    else:
        b2 = "+Gem:%d%%:@Time<=%d" % (15 + k // 2, time_limit)
    form = k % 5
    if form == 0:
        b3 = "+Gem:%dv:@Loss=0" % (20 + k)
    elif form == 1:
        b3 = "+Gem:%dv:@Kill>=%d" % (12 + k, kills)
    elif form == 2:
        b3 = "+Gem:%dv:@Loss<=%d" % (12 + k, max(1, 6 - k // 6))
    elif form == 3:
        b3 = "+Gem:%d%%:@Kill>%d" % (10 + k // 2, kills + 5)
    else:
        b3 = "+Gem:%dv:@Loss<%d" % (14 + k, max(2, 7 - k // 6))
    return [("count", 3), ("b1", b1), ("b2", b2), ("b3", b3)]


def article_drops(g, s):
    """Two of the galaxy's five collection articles (one set of five per galaxy, numbered in
    blocks of five, galaxy after galaxy)."""
    first = 5 * (g - 1)
    a = first + (s - 1) % 5 + 1
    b = first + s % 5 + 1
    percent_a = 4 + s % 5
    percent_b = "-" if s % 4 == 0 else 3 + s % 3
    return "%d,%d,%d,%s" % (a, percent_a, b, percent_b)


def finite_map(g, s, name_key=None, k=None, background=None, tutorial=False):
    k = k if k is not None else STAGES * (g - 1) + s
    rng = random.Random(1000 * g + s)
    fighters, guards = fighters_of_stage(k)
    giant = GIANTS.get((g, s)) if not tutorial else None
    clearance = 240 + 6 * k
    kills = 12 + 2 * k
    height = 3200 + 200 * (g - 1)
    background = background or 5 * (g - 1) + (s - 1) % 5 + 1

    map_attrs = [("name", name_key or "galaxy_%d" % g), ("stage", s), ("size", "640;%d" % height),
                 ("file", "map_image/map-%d.ccbi" % background), ("galaxy", g), ("type", "finite"),
                 ("mineral", 300 + 10 * (k - 1) if not tutorial else TUTORIAL_MONEY), ("init_collect", 2),
                 ("skill_rate", 8 if k < 15 else 6), ("ore_rate", 1500 + 40 * k)]
    if giant:
        map_attrs.append(("boss", giant[0]))

    v = ";".join("ef%d,%d" % f for f in fighters)
    groups = guard_groups(k, guards, rng) if not tutorial else ["%d,3,17" % guards[0], "%d,3,17" % guards[0]]
    fighter_attrs = [("v", v), ("g", groups[0])] + [("g%d" % i, grp) for i, grp in enumerate(groups[1:], 1)]

    minerals = mineral_cells(k, rng) if not tutorial else "2,3,5,3,3,6"
    crystals = "1,160,%d,2,480,%d," % (900 + 20 * k, 1000 + 20 * k)

    # The first wave comes later and waves are smaller and rarer on the first stages.
    first_wave = 30000 - 500 * (k - 1) if not tutorial else 20000
    boss_time = giant[1] if giant else 0
    interval = 18000 - 150 * (k - 1) if not tutorial else 18000
    # Each of the three steps up (levels, wave size, cap) comes on a stage of its own.
    size_limit = min(2 + (k + 1) // 8, 4) if not tutorial else 2
    cap = 4 + (k + 4) // 6
    strength = 10 + 2 * k if not tutorial else 10
    ai = "%d,%d,%d,0,%d,%d,%d" % (first_wave, boss_time, interval, size_limit, cap, strength)

    reward = [("kills", kills), ("kill_base_award", 8 + 2 * k), ("kill_tune", 1), ("losses", 8),
              ("loss_base_award", 8 + 2 * k), ("loss_tune", 1), ("clearance_time", clearance),
              ("time_base_award", 10 + 2 * k), ("time_tune", 1)]

    text = '<?xml version="1.0" encoding="UTF-8"?>\n'
    text += "<map %s>\n" % attrs(map_attrs)
    text += element("fighters", fighter_attrs)
    text += "  <batteries/>\n"
    text += element("crystal", [("data", minerals), ("amount", len(minerals.split(",")) // 2)],
                    [element("p", [("seq", crystals)], indent="    ")])
    text += element("bases", None, [
        element("base", [("id", "my"), ("max_hp", 8000 + 300 * (k - 1)), ("defence", 10), ("explode_area", "40,30,560,200")],
                indent="    "),
        element("base", [("id", "ai"), ("max_hp", 5000 + 500 * (k - 1)), ("defence", 5 + k),
                         ("explode_area", "40,-230,560,200")], indent="    ")])
    text += element("logic", [("data", ai)])
    text += element("awards", None, [element("reward", reward, indent="    "),
                                     element("bonus", bonuses(g, s, k, clearance, kills), indent="    ")])
    if not tutorial:
        text += element("drop_conf", [("data", article_drops(g, s)), ("dia", 1 if g == 1 else 2)])
    text += "</map>\n"
    return text


ENDLESS = [
    # number, name key, background, first enemy fighter, cost, drops
    (100, "blackhole_1", 7, 100, 3, "100,20,101,20,200,10,201,-"),
    (101, "blackhole_2", 12, 130, 5, "300,15,301,15,400,8,401,-"),
]


def endless_map(number, name_key, background, start_ef, hardness):
    map_attrs = [("name", name_key), ("size", "640;3600"), ("file", "map_image/map-%d.ccbi" % background),
                 ("galaxy", number), ("type", "endless"), ("mineral", 400), ("init_collect", 3),
                 ("skill_rate", 6), ("ore_rate", 1500), ("dia", "1,%d" % (20 - 5 * hardness)),
                 ("gem", "%d,60" % (30 + 20 * hardness)), ("fra", "1,%d" % (15 + 5 * hardness)),
                 ("drop_hp", 3000 + 1500 * hardness)]
    ai = "%d,0,%d,0,%d,%d,%d" % (8000 - 1000 * hardness, 14000 - 2000 * hardness, 6 + 2 * hardness,
                                 16 + 4 * hardness, 50 + 20 * hardness)
    reward = [("kills", 60 + 20 * hardness), ("kill_base_award", 30 + 10 * hardness), ("kill_tune", 1),
              ("losses", 20), ("loss_base_award", 20 + 10 * hardness), ("loss_tune", 1),
              ("clearance_time", 300 + 60 * hardness), ("time_base_award", 40 + 20 * hardness),
              ("time_tune", 1), ("frag", "%d,1,%d,2,%d,3" % (180 + 60 * hardness, 420 + 60 * hardness,
                                                                  720 + 60 * hardness))]
    text = '<?xml version="1.0" encoding="UTF-8"?>\n'
    text += "<map %s>\n" % attrs(map_attrs)
    text += element("fighters", [("start_ef", start_ef)])
    text += "  <batteries/>\n"
    text += element("crystal", [("data", "1,3,6,3,2,6,5,6,3,9"), ("amount", 5)])
    text += element("bases", None, [
        element("base", [("id", "my"), ("max_hp", 10000 + 2000 * hardness), ("defence", 15),
                         ("explode_area", "40,30,560,200")], indent="    ")])
    text += element("logic", [("data", ai)])
    text += element("awards", None, [element("reward", reward, indent="    ")])
    text += "</map>\n"
    return text


def galaxy_file():
    # Positions on the galaxy map's strip, in the coordinates of the station's stand: its
    # frame runs from x 30 to 598 and from y 20 down to -664, and the strip scrolls
    # sideways until the rightmost galaxy shows at x 400.
    rows = [
        [("num", 1), ("name", "galaxy_1"), ("pos", "140,-440"), ("levels", STAGES), ("link", 2)],
        [("num", 2), ("name", "galaxy_2"), ("pos", "390,-330"), ("levels", STAGES), ("link", 3)],
        [("num", 3), ("name", "galaxy_3"), ("pos", "640,-470"), ("levels", STAGES), ("link", 0)],
    ]
    for number, name, _, _, cost, drops in ENDLESS:
        pos = "260,-150" if number == 100 else "560,-170"
        rows.append([("num", number), ("name", name), ("pos", pos), ("drops", drops), ("cost", cost)])
    text = '<?xml version="1.0" encoding="UTF-8"?>\n<galaxies>\n'
    text += "".join(element("g", row) for row in rows)
    text += "</galaxies>\n"
    return text


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Resources")
    maps = os.path.join(resources, "Maps")
    os.makedirs(maps, exist_ok=True)

    def write(name, text):
        with open(os.path.join(maps, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    write("galaxy", galaxy_file())
    for g in range(1, GALAXIES + 1):
        for s in range(1, STAGES + 1):
            write("map%d_%d" % (g, s), finite_map(g, s))
    for hardness, (number, name, background, start_ef, _, _) in enumerate(ENDLESS):
        write("map%d" % number, endless_map(number, name, background, start_ef, hardness))
    # The tutorial runs on galaxy 1's numbers so the battle finds its galaxy.
    write("map0_0", finite_map(1, 1, name_key="map_tutorial", k=1, background=1, tutorial=True))


if __name__ == "__main__":
    main()
