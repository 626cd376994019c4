"""Station hub, title, galaxy map and collection art: backgrounds, logos, status bar pieces,
hub buttons and icons, captain portraits, article and fragment icons, ore icons (and their
sheet), loading bar cells, and the worded images in both languages (suffix 0 English,
1 Chinese)."""
import math
import os

from PIL import Image, ImageDraw, ImageFont  # noqa: F401

import fighters
from artlib import Canvas, GOLD, GREEN, OWN, PURPLE, font, mix, radial, rgba, shade
from ui import (CYAN, ORANGE, PANEL, PANEL_EDGE, RED, WHITE, YELLOW, bar, button, icon_lock,
                icon_medal, icon_symbol, panel, planet, space_background, write_sheet)

CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
WORDS = {  # image name: (English, Chinese)
    "into_space_station": ("ENTER STATION", "进入空间站"),
    "main_button_plain_info": ("FIGHTERS", "战机"),
    "main_button_map": ("GALAXY", "星图"),
    "main_button_collection": ("COLLECTION", "收藏"),
    "main_button_achievement": ("MEDALS", "勋章"),
    "main_button_option": ("OPTIONS", "设置"),
    "back_text": ("BACK", "返回"),
    "back_captain": ("CAPTAINS", "舰长"),
    "buy_gem_text": ("BUY GEMS", "购买宝石"),
    "buy_energy_text": ("BUY ENERGY", "购买能量"),
}


def word_image(text, lang, colour=WHITE, size=30, stroke=(10, 40, 90)):
    ss = 4
    if lang == 1 and os.path.exists(CJK):
        f = ImageFont.truetype(CJK, size * ss)
    else:
        f = font(size * ss)  # no CJK font here: the English words stand in
    probe = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    l, t, r, b = probe.textbbox((0, 0), text, font=f, stroke_width=2 * ss)
    w, h = (r - l) // ss + 4, (b - t) // ss + 4
    img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.text((2 * ss - l, 2 * ss - t), text, font=f, fill=rgba(colour), stroke_width=2 * ss, stroke_fill=rgba(stroke))
    return img.resize((w, h), Image.LANCZOS)


def logo(w, h, text, colour=CYAN, size=None):
    c = Canvas(w, h)
    size = size or h * 0.5
    # A long word shrinks until it fits, with room left for its outline and glow.
    while size > 8 and font(int(size), True).getlength(text) > w - 16:
        size -= 1
    c.text_px(w / 2, h / 2, text, size, rgba(WHITE), stroke=2.5, stroke_fill=rgba(shade(colour, 0.45)))
    c.glow(3, colour, 0.8)
    return c.final()


def arrow(w, h, colour, right=False):
    """An arrow pointing up, or right for the paging arrows that screens mirror for left."""
    c = Canvas(w, h)
    points = [(0.5, 0.04), (0.96, 0.5), (0.66, 0.5), (0.66, 0.96), (0.34, 0.96), (0.34, 0.5), (0.04, 0.5)]
    if right:
        points = [(1 - y, x) for x, y in points]
    c.poly_u(points, fill=rgba(colour), outline=rgba(shade(colour, 0.4)), width=1.2)
    return c.final()


def arrow_right(w, h, colour):
    c = Canvas(w, h)
    c.poly_u([(0.96, 0.5), (0.5, 0.04), (0.5, 0.34), (0.04, 0.34), (0.04, 0.66), (0.5, 0.66), (0.5, 0.96)],
             fill=rgba(colour), outline=rgba(shade(colour, 0.4)), width=1.2)
    return c.final()


def portrait(s, n):
    """Captain icon: a helmeted head on a coloured disc, one colour per captain."""
    col = [CYAN, ORANGE, GREEN, PURPLE, GOLD][(n - 1) % 5]
    c = Canvas(s, s)
    c.rect_px(1, 1, s - 1, s - 1, fill=rgba(shade(col, 0.3)), outline=rgba(col), width=2.5, radius=10)
    c.ellipse_u(0.2, 0.62, 0.8, 1.2, fill=rgba(shade(col, 0.7)))           # shoulders
    c.ellipse_u(0.3, 0.18, 0.7, 0.66, fill=rgba((230, 200, 170)))          # face
    c.poly_u([(0.26, 0.42), (0.3, 0.16), (0.5, 0.08), (0.7, 0.16), (0.74, 0.42), (0.66, 0.3), (0.34, 0.3)],
             fill=rgba(shade(col, 0.85)), outline=rgba(shade(col, 0.4)), width=1)  # helmet
    c.rect_px(s * 0.34, s * 0.36, s * 0.66, s * 0.44, fill=rgba(shade(col, 1.5), 220), radius=2)  # visor
    c.text_px(s * 0.82, s * 0.82, str(n), s * 0.2, rgba(WHITE), stroke=1, stroke_fill=rgba(shade(col, 0.3)))
    return c.final()


def article(s, n):
    """Collection article: a relic shape per position in its set of five, tinted per set."""
    col = mix(CYAN, GOLD, ((n - 1) // 5 % 9) / 8)
    shape = (n - 1) % 5
    c = Canvas(s, s)
    c.rect_px(1, 1, s - 1, s - 1, fill=rgba(shade(col, 0.25)), outline=rgba(shade(col, 0.8)), width=1.5, radius=8)
    if shape == 0:
        c.ellipse_u(0.22, 0.22, 0.78, 0.78, fill=rgba(col), outline=rgba(WHITE), width=1.2)
    elif shape == 1:
        c.poly_u([(0.5, 0.14), (0.84, 0.5), (0.5, 0.86), (0.16, 0.5)], fill=rgba(col), outline=rgba(WHITE), width=1.2)
    elif shape == 2:
        c.poly_u([(0.5, 0.14), (0.86, 0.8), (0.14, 0.8)], fill=rgba(col), outline=rgba(WHITE), width=1.2)
    elif shape == 3:
        c.rect_px(s * 0.24, s * 0.24, s * 0.76, s * 0.76, fill=rgba(col), outline=rgba(WHITE), width=1.2, radius=3)
    else:
        pts = [(0.5 + (0.36 if i % 2 == 0 else 0.15) * math.cos(-math.pi / 2 + i * math.pi / 5),
                0.52 + (0.36 if i % 2 == 0 else 0.15) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
        c.poly_u(pts, fill=rgba(col), outline=rgba(WHITE), width=1.2)
    c.text_px(s * 0.8, s * 0.84, str(n), s * 0.17, rgba(WHITE), stroke=1, stroke_fill=(0, 0, 0, 255))
    return c.final()


def fragment(s, colour, glyph):
    c = Canvas(s, s)
    c.poly_u([(0.2, 0.1), (0.8, 0.04), (0.94, 0.5), (0.7, 0.94), (0.16, 0.84), (0.06, 0.4)],
             fill=rgba(shade(colour, 0.5)), outline=rgba(colour), width=1.6)
    c.d.line([c.u(0.3, 0.2), c.u(0.5, 0.5), c.u(0.42, 0.8)], fill=rgba(shade(colour, 0.3)), width=c.ss)
    c.text_px(s * 0.55, s * 0.5, glyph, s * 0.42, rgba(WHITE), stroke=1, stroke_fill=rgba(shade(colour, 0.3)))
    return c.final()


def ore(s, n):
    col = [(120, 90, 220), (90, 200, 240), (240, 190, 70), (230, 90, 90), (110, 220, 130)][(n - 1) % 5]
    c = Canvas(s, s)
    for x, h, w in ((0.3, 0.5, 0.14), (0.7, 0.44, 0.13), (0.5, 0.82, 0.18)):
        c.poly_u([(x - w, 0.94), (x - w, 0.94 - h * 0.75), (x, 0.94 - h), (x + w, 0.94 - h * 0.75), (x + w, 0.94)],
                 fill=rgba(col), outline=rgba(shade(col, 0.3)), width=1)
        c.poly_u([(x, 0.94 - h), (x + w, 0.94 - h * 0.75), (x + w, 0.94), (x, 0.94)], fill=rgba(shade(col, 0.72)))
    return c.final()


def main_icon(s, kind):
    c = Canvas(s, s)
    c.ellipse_u(0.04, 0.04, 0.96, 0.96, fill=rgba(PANEL, 230), outline=rgba(PANEL_EDGE), width=3)
    if kind == "plain":
        inner = fighters.body(int(s * 0.6), int(s * 0.6), 1, OWN, 6, 21)
        layer = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
        big = inner.resize((int(s * 0.6 * c.ss), int(s * 0.6 * c.ss)), Image.LANCZOS)
        layer.paste(big, (int(s * 0.2 * c.ss), int(s * 0.2 * c.ss)))
        c.img = Image.alpha_composite(c.img, layer)
    elif kind == "map":
        c.ellipse_u(0.26, 0.26, 0.74, 0.74, fill=rgba((60, 130, 220)))
        c.d.arc([c.u(0.12, 0.4), c.u(0.88, 0.6)], -20, 200, fill=rgba(CYAN), width=3 * c.ss)
    elif kind == "collection":
        c.rect_px(s * 0.28, s * 0.3, s * 0.72, s * 0.72, fill=rgba(GOLD), outline=rgba((90, 60, 0)), width=2, radius=4)
        c.rect_px(s * 0.24, s * 0.24, s * 0.76, s * 0.36, fill=rgba(shade(GOLD, 0.8)), outline=rgba((90, 60, 0)), width=2,
                  radius=3)
    elif kind == "achievement":
        m = icon_medal(int(s * 0.6))
        layer = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
        layer.paste(m.resize((int(s * 0.6 * c.ss),) * 2, Image.LANCZOS), (int(s * 0.2 * c.ss),) * 2)
        c.img = Image.alpha_composite(c.img, layer)
    else:  # option: a gear
        pts = []
        for i in range(16):
            r = 0.3 if i % 2 == 0 else 0.22
            a = i * math.pi / 8
            pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
        c.poly_u(pts, fill=rgba((200, 210, 225)), outline=rgba((40, 50, 70)), width=1.2)
        c.ellipse_u(0.4, 0.4, 0.6, 0.6, fill=rgba(PANEL))
    return c.final()


def write_all(out):
    I, BT, IT = "img/icons/", "img/buttons/", "img/image_text/"
    out.save("img/background_main.png", space_background(640, 1136, 1), colors=128)
    out.save("img/background.png", space_background(640, 1136, 2, tint=(40, 20, 80)), colors=128)
    # Drawn adding its colour times the backdrop's, which ignores alpha: where the cloud
    # is clear it must be black.
    c = Canvas(512, 256, ss=1)
    cloud = radial(512, 256, (120, 150, 220), (60, 40, 120), 110, 0, power=0.8)
    black = Image.new("RGBA", cloud.size, (0, 0, 0, 0))
    c.img = Image.composite(cloud, black, cloud.getchannel("A"))
    c.img.putalpha(cloud.getchannel("A"))
    out.save("img/cloud_2.png", c.img)
    out.save("img/planet_blue.png", planet(300, (60, 130, 220), ring=True))
    out.save("img/black_hole.png", planet(160, (20, 10, 40)))
    # A galaxy's point on the map: shown at its own size (130 x 130), so the centre is free.
    c = Canvas(130, 130)
    c.ellipse_u(0.2, 0.2, 0.8, 0.8, fill=rgba((20, 60, 110), 235), outline=rgba(CYAN), width=3)
    c.ellipse_u(0.34, 0.34, 0.66, 0.66, fill=rgba((120, 200, 255), 120))
    c.glow(8, CYAN)
    out.save("img/galaxy_point.png", c.final())
    for name, w, h, text in (("logo_wing", 400, 120, "\u2014 \u25c6 \u2014"), ("logo_II", 120, 120, "II"),
                             ("logo_voidmantle_en", 480, 140, "VOIDMANTLE"), ("logo_voidmantle_cn", 480, 140, "VOIDMANTLE"),
                             ("logo_galaxy_en", 480, 100, "GALAXY"), ("logo_galaxy_cn", 480, 100, "GALAXY"),
                             ("logo_tervane", 300, 80, "TERVANE"), ("zq_logo", 240, 240, "ZQ")):
        out.save("img/%s.png" % name, logo(w, h, text))
    # A title strip fits between a window's top and its first row.
    out.save("img/title_under.png", panel(360, 48, radius=6, corners=False))
    # One of the six rule lines across the stand's frame.
    c = Canvas(568, 2, ss=1)
    c.d.line([(0, 0), (568, 0)], fill=rgba(PANEL_EDGE, 90))
    c.d.line([(0, 1), (568, 1)], fill=rgba(PANEL_EDGE, 40))
    out.save("img/main_grid.png", c.img, colors=16)
    out.save("img/main_ui_stand_down.png", panel(640, 200, radius=18))
    out.save("img/main_ui_stand_up.png", panel(640, 160, radius=18))
    out.save("img/statusbar_light.png", bar(640, 8, CYAN, radius=2))
    out.save("img/statusbar_number_box.png", panel(160, 40, radius=8, corners=False))
    out.save("img/number_background.png", panel(120, 36, fill=(6, 12, 24), radius=8, corners=False))
    # One cell of the status bar's ten energy cells (16 apart in a frame 32 high).
    out.save("img/energy_progress_0.png", bar(14, 22, None, radius=3, back=True))
    out.save("img/energy_progress_1.png", bar(10, 18, GREEN, radius=2))
    # One picture for both languages: the captain can level up.
    tip = Canvas(200, 40)
    tip.img = panel(200, 40, fill=(60, 40, 10), edge=GOLD, radius=8, corners=False).resize(
        (200 * tip.ss, 40 * tip.ss), Image.LANCZOS)
    for x in (34, 166):
        tip.d.polygon([tip.p(x, 8), tip.p(x + 10, 20), tip.p(x + 4, 20), tip.p(x + 4, 32), tip.p(x - 4, 32),
                       tip.p(x - 4, 20), tip.p(x - 10, 20)], fill=rgba(GREEN), outline=rgba(shade(GREEN, 0.4)))
    tip.text_px(100, 20, "LV UP!", 22, rgba(GOLD), stroke=2, stroke_fill=rgba((50, 25, 0)))
    out.save("img/captain_up_tip.png", tip.final())
    out.save("img/captain_up_tip_under.png", panel(208, 48, fill=(10, 12, 18), edge=(120, 100, 40), radius=10, corners=False))
    out.save("img/captain_info_box.png", panel(600, 300))
    out.save("img/captain_progress_under.png", bar(300, 16, None, back=True))
    out.save("img/captain_progress.png", bar(296, 12, YELLOW))
    out.save("img/upgrade_plain_under.png", panel(600, 200))
    out.save("img/plain_info_under.png", panel(600, 320))
    # One of the hangar's fifteen level pips, 13 points apart: the socket and the lit pip.
    out.save("img/plain_level_progress_0.png", bar(11, 16, None, radius=2, back=True))
    out.save("img/plain_level_progress_1.png", bar(7, 12, CYAN, radius=2))
    # The locked-fighter tip holds a name line and a text box of 150 x 81 below it.
    out.save("img/fighter_locked_tip.png", panel(172, 128, fill=(50, 20, 16), edge=ORANGE, radius=8, corners=False))
    # Light, for the toast's dark grey caption and brown name.
    out.save("img/new_achievement_box.png", panel(400, 80, fill=(250, 226, 150), edge=GOLD, radius=12, alpha=240))
    c = Canvas(64, 64)
    for x, y, dx, dy in ((2, 2, 1, 1), (62, 2, -1, 1), (2, 62, 1, -1), (62, 62, -1, -1)):
        c.d.line([c.p(x, y + dy * 16), c.p(x, y), c.p(x + dx * 16, y)], fill=rgba(PANEL_EDGE), width=3 * c.ss)
    out.save("img/blue_corners.png", c.final())
    for name, col in (("arrow_blue", (60, 150, 255)), ("arrow_green", GREEN), ("arrow_can_upgrade", GREEN)):
        out.save("img/%s.png" % name, arrow(32, 40, col))
    # Points from what a fighter is to what it becomes.
    out.save("img/arrow_white.png", arrow_right(40, 32, WHITE))
    # The hub's carousel stretches this as a scale-9 to 100 x 100: drawn at that size, with the
    # arrow inside clear margins, it stays an arrow there and keeps its size elsewhere.
    pad = Image.new("RGBA", (100, 100), (0, 0, 0, 0))
    pad.alpha_composite(arrow(44, 36, GOLD, right=True), (28, 32))
    out.save("img/arrow_captain.png", pad)

    blue, orange = (40, 120, 210), (230, 120, 30)
    out.save(BT + "bt_back.png", button(96, 64, blue, label="\u25c0", radius=12))
    # A tab hanging from a title bar or a bottom bar; pages put their own caption and arrow
    # on it.
    out.save(BT + "bt_below.png", button(256, 48, blue, radius=10))
    out.save(BT + "bt_blue_4px.png", button(160, 56, blue, radius=4))
    out.save(BT + "bt_buy_more.png", button(66, 78, orange, radius=12))   # carries the "get more" text
    out.save(BT + "bt_list_disabled.png", button(64, 64, blue, "disabled", radius=10))
    out.save(BT + "bt_list_selected.png", button(64, 64, (60, 190, 240), radius=10))
    # The hangar's upgrade and reform buttons carry a caption and end the upgrade bar after
    # its last level pip.
    out.save(BT + "bt_reform.png", button(144, 52, (140, 70, 210), radius=12))
    out.save(BT + "bt_skill.png", button(120, 56, (200, 160, 30), radius=10))
    out.save(BT + "bt_upgrade.png", button(144, 52, (40, 170, 90), radius=12))
    out.save(BT + "btn_on.png", button(100, 44, (40, 170, 90), label="ON", radius=22))
    out.save(BT + "btn_off.png", button(100, 44, (90, 94, 104), label="OFF", radius=22))

    for kind in ("plain", "map", "collection", "achievement", "option"):
        out.save(I + "main_icon_%s.png" % kind, main_icon(200, kind))   # the carousel's 200 x 200
    out.save(I + "icon_galaxy_lock.png", icon_lock(48))
    out.save(I + "icon_current_galaxy.png", icon_symbol(48, CYAN, "\u25b6"))
    out.save(I + "icon_completed_galaxy.png", icon_symbol(48, GREEN, "\u2713"))
    out.save(I + "icon_life_or_die.png", icon_symbol(48, RED, "\u2620"))
    out.save(I + "icon_life_or_die_disabled.png", icon_symbol(48, (110, 110, 120), "\u2620"))
    c = Canvas(56, 56)
    c.ellipse_u(0.04, 0.04, 0.96, 0.96, fill=rgba((10, 14, 24), 220), outline=rgba((90, 90, 100)), width=2)
    out.save(I + "icon_medal_under.png", c.final())
    out.save(I + "icon_lock_fighter.png", icon_lock(48))
    out.save(I + "icon_plain_unknown.png", icon_symbol(96, (80, 90, 110), "?"))
    out.save(I + "icon_new_achievement.png", icon_symbol(48, GOLD, "!"))
    for n, kind in ((1, 1), (2, 2), (3, 4), (4, 0)):
        out.save(I + "random_plain_%d.png" % n, fighters.body(48, 48, kind, OWN, 1 + 5 * (n % 3), 20 + n))
    # The placeholder fighter of the unused battle panel's build cells.
    out.save("img/plain_1.png", fighters.body(48, 48, 1, OWN, 6, 21))
    for n in range(1, 6):
        out.save(I + "ore_%d.png" % n, ore(40, n))
    write_sheet(out, "img/ore_icon.plist", [("ore_%d.png" % n, ore(40, n)) for n in range(1, 6)])
    for name, col, glyph in (("collection", GOLD, "C"), ("killer", RED, "K"), ("angel", GREEN, "A"),
                             ("defender", (80, 160, 255), "D")):
        out.save(I + "icon_tatter_%s.png" % name, fragment(48, col, glyph))
    for n in range(1, 6):
        out.save("img/captains/captain_%d_icon.png" % n, portrait(96, n))
    for n in range(1, 136):
        out.save("img/collections/collection_%d.png" % n, article(64, n), colors=48)

    L = "img/loading/"
    # The loading bar's ten cells: a left cap at x 5, eight cells 17 apart from x 10, and a
    # right cap ending 6 before the bar's end; all 5 above its bottom.
    out.save(L + "mini_loading_under.png", bar(158, 26, None, back=True))
    c = Canvas(5, 16)
    c.rect_px(0, 0, 8, 16, fill=rgba(CYAN), radius=3)
    out.save(L + "mini_loading_front_a.png", c.final())
    c = Canvas(16, 16)
    c.rect_px(0, 0, 16, 16, fill=rgba(CYAN), radius=1)
    out.save(L + "mini_loading_front_b.png", c.final())
    c = Canvas(6, 16)
    c.rect_px(-3, 0, 6, 16, fill=rgba(CYAN), radius=3)
    out.save(L + "mini_loading_front_c.png", c.final())

    for name, (en, zh) in WORDS.items():
        for lang, text in ((0, en), (1, zh)):
            if name.startswith("buy_"):
                out.save(IT + "%s_%d.png" % (name, lang), word_image(text, lang))
                out.save(IT + "%s_selected_%d.png" % (name, lang), word_image(text, lang, colour=YELLOW))
            else:
                out.save(IT + "%s_%d.png" % (name, lang), word_image(text, lang))
