#!/usr/bin/python3
"""Lays every generated image out with its path on a few large PNGs, to look the set over
at once. Usage: /usr/bin/python3 tools/art/contact_sheet.py [out folder] [path filter]
(default /tmp/art-sheets; the filter keeps paths containing the given text)."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))
FOLDERS = ["Fighters", "img", "fonts"]
CELL_W, CELL_H, COLS, ROWS = 150, 132, 12, 14


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "/tmp/art-sheets"
    filt = sys.argv[2] if len(sys.argv) > 2 else ""
    os.makedirs(out_dir, exist_ok=True)
    paths = []
    for top in FOLDERS:
        for base, _, files in os.walk(os.path.join(RES, top)):
            for f in files:
                if f.endswith(".png"):
                    rel = os.path.relpath(os.path.join(base, f), RES)
                    if filt in rel:
                        paths.append(rel)
    paths.sort()
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", 10)
    per = COLS * ROWS
    for s in range(0, len(paths), per):
        sheet = Image.new("RGBA", (COLS * CELL_W, ROWS * CELL_H), (28, 30, 38, 255))
        d = ImageDraw.Draw(sheet)
        for i, rel in enumerate(paths[s:s + per]):
            x, y = (i % COLS) * CELL_W, (i // COLS) * CELL_H
            img = Image.open(os.path.join(RES, rel)).convert("RGBA")
            w, h = img.size
            k = min(2.0, (CELL_W - 8) / w, (CELL_H - 30) / h)
            if k != 1:
                img = img.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS)
            # checker behind the picture so transparency shows
            d.rectangle([x + 2, y + 2, x + CELL_W - 3, y + CELL_H - 27], fill=(44, 48, 60, 255))
            sheet.alpha_composite(img, (x + (CELL_W - img.width) // 2, y + 2 + (CELL_H - 28 - img.height) // 2))
            d.text((x + 3, y + CELL_H - 25), rel.replace("Fighters/", "F/"), font=font, fill=(220, 220, 220, 255))
            d.text((x + 3, y + CELL_H - 13), "%dx%d" % (w, h), font=font, fill=(150, 200, 150, 255))
        name = os.path.join(out_dir, "sheet_%02d.png" % (s // per + 1))
        sheet.save(name)
        print(name)


if __name__ == "__main__":
    main()
