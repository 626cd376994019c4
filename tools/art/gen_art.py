#!/usr/bin/python3
"""Draws the game's pictures from code and writes them under Resources/ (Fighters/, img/,
fonts/). The image list comes from the data files (fighter, giant and weapon files) and
from the layout tables in ui.py, so a new fighter or weapon gets its art on the next run.
Rerunnable: files whose bytes would not change are left alone.

Needs Pillow (Debian: python3-pil). The output is committed; the build never runs this.
Usage: /usr/bin/python3 tools/art/gen_art.py [--only fighters,bullets,giants,ui,station,anim,fonts,effects,scenes]
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep tools/art/ free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
RES = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))

import anim  # noqa: E402
import artlib  # noqa: E402
import bullets  # noqa: E402
import effects  # noqa: E402
import fighters  # noqa: E402
import fonts  # noqa: E402
import giants  # noqa: E402
import scenes  # noqa: E402
import station  # noqa: E402
import ui  # noqa: E402


def read_fighters():
    """(file name, type info) for every fighter file in Units/."""
    out = []
    units = os.path.join(RES, "Units")
    for name in sorted(os.listdir(units)):
        path = os.path.join(units, name)
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError:
            continue
        if root.tag != "fighter":
            continue
        atts = root.find("atts")
        kind = fighters.CLASS.get(atts.get("type"), 1)
        bw, bh = (int(float(v)) for v in atts.get("bound_box", "56;64").split(";"))
        info = dict(name=name, kind=kind, num=int(atts.get("num")), levels=int(atts.get("levels", "1")) & 0xFF,
                    box=(bw, bh), boss=int(atts.get("is_boss", "0")) != 0, weapon_lv=set())
        meter = root.find(".//gather_meter")
        if meter is not None and meter.get("meter_rect"):
            info["meter"] = tuple(float(v) for v in meter.get("meter_rect").split(","))
        for wpn in root.iter("weapon"):
            info["weapon_lv"].add(int(wpn.get("lv", "0")))
        out.append(info)
    return out


def read_weapons():
    root = ET.parse(os.path.join(RES, "weapons.xml")).getroot()
    return [dict(name=w.get("name"), type=w.get("type"), id=int(w.get("id", "0")), mode=w.get("mode"),
                 orbit=w.get("orbit")) for w in root.iter("w")]


def read_giant_textures():
    tex = []
    for name in sorted(os.listdir(os.path.join(RES, "Units"))):
        path = os.path.join(RES, "Units", name)
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError:
            continue
        if root.tag == "giant":
            tex += [t for t in root.get("tex", "").split(",") if t]
    return tex


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="fighters,bullets,giants,ui,station,anim,fonts,effects,scenes")
    args = ap.parse_args()
    only = set(args.only.split(","))
    out = artlib.Writer(RES)
    if "fighters" in only:
        types = read_fighters()
        for f in types:
            # Player files are ours, the enemy-only files ("ef...") fly for the other side.
            fighters.write_fighter(out, f, "e" if f["name"].startswith("ef") else "f")
        fighters.write_extras(out, types)
    if "bullets" in only:
        bullets.write_all(out, read_weapons())
    if "giants" in only:
        giants.write_all(out, read_giant_textures())
    if "ui" in only:
        ui.write_all(out)
    if "station" in only:
        station.write_all(out)
    if "anim" in only:
        anim.write_all(out)
    if "fonts" in only:
        fonts.write_all(out)
    if "effects" in only:
        effects.write_all(out)
    if "scenes" in only:
        scenes.write_all(out, RES)
    print("%d images, %d changed" % (len(out.written), out.changed))


if __name__ == "__main__":
    main()
