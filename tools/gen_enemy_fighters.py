#!/usr/bin/env python3
"""Writes the enemy-only fighter files Resources/Units/ef100 .. ef219 (plain XML).

Groups, each stronger with a higher number:
  ef100-ef159 attackers (even numbers kind a with guns, odd numbers kind s with missiles)
  ef160-ef179 guardians
  ef180-ef199 repairers
  ef200-ef219 elite attackers (even kind a, odd kind s)
Every file has levels 1 to 15, since maps may field any of them at any level (endless
maps use level 5). Run from anywhere: python3 tools/gen_enemy_fighters.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fighter_points import muzzles as muzzle_list, thrusters as thruster_list  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Units")
LEVELS = 15
# Body sizes (the bound box; the body pictures are drawn at this size).
ATTACKER_BOX = (56, 64)
GUARDIAN_BOX = (70, 70)
REPAIRER_BOX = (56, 60)
# A guardian's shield covers it and the guardians on the cells next to it (102 apart).
SHIELD_RADIUS = 120


def box(size):
    return "%d;%d" % size


def num(v):
    if isinstance(v, float):
        return ("%.2f" % v).rstrip("0").rstrip(".")
    return str(v)


def element(name, attrs):
    return "<%s %s/>" % (name, " ".join('%s="%s"' % (k, num(v)) for k, v in attrs))


def weapon_level(level):
    return 1 + (level - 1) // 5


def scale(strength, level):
    """Growth with the fighter's rank in its group and with the level the map asks for."""
    return strength * (1.0 + 0.12 * (level - 1))


def attacker(n, rank, elite):
    kind_a = n % 2 == 0
    strength = (2.0 if elite else 1.0) + (0.04 if elite else 0.01) * rank
    if kind_a:
        weapon, muzzles, rng, interval = ("bullet12" if elite else "bullet11"), muzzle_list(1, *ATTACKER_BOX, 1), 210, 1300
    else:
        weapon, muzzles, rng, interval = ("missile12" if elite else "missile11"), muzzle_list(2, *ATTACKER_BOX, 2), 280, 1900

    def level(lv):
        s = scale(strength, lv)
        up = [("max_hp", round(120 * s)), ("speed", float(90 + 2 * lv + rank // 10)),
              ("defence", round(2 * s)), ("attack", round(12 * s)),
              ("attack_range", rng + 3 * lv), ("attack_interval", interval - 20 * lv),
              ("max_target", 1), ("muzzles", muzzles)]
        if elite and not kind_a:
            up.append(("splash_radius", 40 + lv))
        if elite and kind_a:
            up += [("pierce_count", 2), ("pierce_range", 110)]
        up += [("build_time", 4000), ("build_cd", 1500), ("build_cost", round(90 * s)),
               ("thruster", thruster_list(1 if kind_a else 2, *ATTACKER_BOX)),
               ("drop_gem", (4 if elite else 1) + lv // 3 + rank // 15),
               ("drop_ore", round(8 * s))]
        return [("animation", [("explode", "enemyEx")]),
                ("weapon", [("ref", weapon), ("lv", weapon_level(lv))]),
                ("upgrade", up)]

    kind = "blood-a" if kind_a else "blood-s"
    desc = ("elite " if elite else "") + ("gun raider" if kind_a else "missile raider")
    atts = [("type", kind), ("desc", desc), ("can_attack", 1), ("can_move", 1),
            ("bound_box", box(ATTACKER_BOX))]
    return atts, level


def guardian(n, rank):
    strength = 1.2 + 0.08 * rank

    def level(lv):
        s = scale(strength, lv)
        up = [("max_hp", round(300 * s)), ("defence", round(4 * s)), ("attack", round(16 * s)),
              ("attack_range", 250 + 4 * lv), ("attack_interval", 1100 - 15 * lv), ("max_target", 1),
              ("muzzles", muzzle_list(3, *GUARDIAN_BOX, 1)), ("armor", "%d,%d" % (round(6 * s), SHIELD_RADIUS)), ("guardian_conf", 24.0),
              ("build_time", 5000), ("build_cd", 2000), ("build_cost", round(140 * s)),
              ("drop_gem", 3 + lv // 3 + rank // 5), ("drop_ore", round(15 * s))]
        return [("animation", [("explode", "enemyEx")]),
                ("weapon", [("ref", "beam11"), ("lv", weapon_level(lv))]),
                ("upgrade", up)]

    atts = [("type", "guardian"), ("desc", "enemy turret"), ("can_attack", 1), ("can_move", 0),
            ("bound_box", box(GUARDIAN_BOX))]
    return atts, level


def repairer(n, rank):
    strength = 1.0 + 0.06 * rank

    def level(lv):
        s = scale(strength, lv)
        up = [("max_hp", round(130 * s)), ("speed", float(95 + 2 * lv)), ("defence", round(2 * s)),
              ("heal_speed", round(6 * s)), ("heal_interval", 1100 - 20 * lv), ("range", 170),
              ("max_target", 1), ("heal_all", 0), ("muzzles", muzzle_list(4, *REPAIRER_BOX, 1)),
              ("build_time", 3500), ("build_cd", 1500), ("build_cost", round(80 * s)),
              ("thruster", thruster_list(4, *REPAIRER_BOX)),
              ("drop_gem", 2 + lv // 3 + rank // 5), ("drop_ore", round(10 * s))]
        return [("animation", [("explode", "enemyEx")]),
                ("weapon", [("ref", "heal11"), ("lv", weapon_level(lv))]),
                ("upgrade", up)]

    atts = [("type", "repairer"), ("desc", "enemy repair ship"), ("can_heal", 1), ("can_move", 1),
            ("bound_box", box(REPAIRER_BOX))]
    return atts, level


def fighter(n):
    if 100 <= n <= 159:
        return attacker(n, n - 100, elite=False)
    if 160 <= n <= 179:
        return guardian(n, n - 160)
    if 180 <= n <= 199:
        return repairer(n, n - 180)
    return attacker(n, n - 200, elite=True)


def write(n):
    atts, level = fighter(n)
    name = "ef%d" % n
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/gen_enemy_fighters.py; edit the generator, not this file. -->",
             "<fighter>",
             "  " + element("atts", [("name", name)] + atts + [("num", n), ("levels", LEVELS)]),
             "  <levels>"]
    for lv in range(1, LEVELS + 1):
        lines.append("    <lv%d>" % lv)
        lines += ["      " + element(tag, attrs) for tag, attrs in level(lv)]
        lines.append("    </lv%d>" % lv)
    lines += ["  </levels>", "</fighter>"]
    with open(os.path.join(OUT, name), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(100, 220):
        write(n)


if __name__ == "__main__":
    main()
