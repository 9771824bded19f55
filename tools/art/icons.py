"""Currency icons, plot-bubble tool icons, item icons (crops and dishes), padlock,
unlock signboard and courtyard facility icons."""
import math

from artlib import (FONT_TITLE, Canvas, P, blit, col, emoji, fit, mix, outlined, pad, paste_center, save,
                    shadowed, text_img)
from PIL import Image


def unit_canvas(size, design=256):
    """A canvas whose drawing space is design x design, scaled to size x size."""
    cv = Canvas(size, size)
    cv.ctx.scale(size / design, size / design)
    return cv


def finish(img, size, outline=5, shadow=True):
    """Common icon finish: white sticker outline and a soft warm shadow."""
    img = fit(img, size - 2 * outline - 6, size - 2 * outline - 8)
    img = pad(img, 0)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.alpha_composite(img, ((size - img.width) // 2, (size - img.height) // 2 - 2))
    if outline:
        out = outlined(out, outline, keep_size=True)
    if shadow:
        out = shadowed(out, 0, max(2, size // 40), max(2, size // 40), opacity=0.35)
    return out


# --- currencies --------------------------------------------------------------

def draw_hongbao(size):
    cv = unit_canvas(size)
    c = cv.ctx
    cv.rrect(48, 20, 160, 216, 22)
    cv.paint(cv.lin(48, 20, 208, 236, [(0, "#FF6A52"), (1, "#D9261A")]), "#A8180E", 8)
    # flap
    c.move_to(56, 28)
    c.line_to(200, 28)
    c.line_to(200, 84)
    c.curve_to(170, 118, 86, 118, 56, 84)
    c.close_path()
    cv.paint(cv.lin(0, 28, 0, 118, [(0, "#FF8A6E"), (1, "#E83A28")]), "#B81E12", 5)
    # seal
    cv.ellipse(128, 112, 40, 40)
    cv.paint(cv.rad(118, 100, 4, 44, [(0, "#FFF2A0"), (1, "#F0B21A")]), "#B97A08", 5)
    out = cv.pil()
    fu = text_img("福", FONT_TITLE, max(8, int(size * 0.2)), fill=(200, 40, 20))
    paste_center(out, fu, size * 128 / 256, size * 114 / 256)
    # gloss
    cv2 = unit_canvas(size)
    cv2.rrect(62, 132, 14, 84, 7)
    cv2.paint((1, 1, 1, 0.25))
    out.alpha_composite(cv2.pil())
    return out


def draw_coin(size):
    cv = unit_canvas(size)
    c = cv.ctx
    cv.ellipse(128, 136, 104, 100)
    cv.paint(P["copper_dk"])
    cv.ellipse(128, 126, 104, 100)
    cv.paint(cv.rad(100, 90, 10, 130, [(0, "#FFD59A"), (0.55, P["copper"]), (1, "#B8652A")]), "#8A4617", 7)
    cv.ellipse(128, 126, 78, 74)
    cv.paint(None, (0.55, 0.27, 0.08, 0.55), 6)
    # square hole
    cv.rrect(104, 102, 48, 48, 6)
    cv.paint("#7A3A10", "#5E2A08", 5)
    # embossed marks on four sides
    for ang in (0, 90, 180, 270):
        a = math.radians(ang)
        x, y = 128 + 54 * math.cos(a), 126 + 52 * math.sin(a)
        cv.rrect(x - 9, y - 9, 18, 18, 4)
        cv.paint((0.55, 0.25, 0.06, 0.45))
    # shine
    c.save()
    cv.ellipse(92, 74, 30, 14)
    c.restore()
    cv.paint((1, 1, 1, 0.45))
    return cv.pil()


def draw_yuanbao(size):
    cv = unit_canvas(size)
    c = cv.ctx
    # dome
    cv.ellipse(128, 118, 62, 56)
    cv.paint(cv.rad(110, 90, 6, 70, [(0, "#FFF7B0"), (0.5, "#FFD53A"), (1, "#E09A0A")]), "#A86A00", 7)
    # boat base
    c.move_to(20, 108)
    c.curve_to(40, 100, 70, 138, 128, 138)
    c.curve_to(186, 138, 216, 100, 236, 108)
    c.curve_to(240, 160, 196, 212, 128, 212)
    c.curve_to(60, 212, 16, 160, 20, 108)
    c.close_path()
    cv.paint(cv.lin(0, 100, 0, 212, [(0, "#FFE56A"), (0.55, "#F7B516"), (1, "#C98206")]), "#A86A00", 7)
    # rim highlight
    c.move_to(36, 116)
    c.curve_to(60, 128, 90, 150, 128, 150)
    c.curve_to(166, 150, 196, 128, 220, 116)
    cv.paint(None, (1, 0.97, 0.75, 0.9), 6)
    cv.ellipse(104, 96, 16, 10)
    cv.paint((1, 1, 1, 0.7))
    cv.ellipse(70, 176, 14, 7)
    cv.paint((1, 1, 1, 0.35))
    return cv.pil()


# --- plot bubble tools ---------------------------------------------------------

def draw_hoe(size):
    """A hoe: long handle, a broad blade hanging from its top end, edge down."""
    cv = unit_canvas(size)
    top, bottom = (150, 34), (40, 236)
    for color, width in ((P["wood_dk"], 40), (P["wood_lt"], 26)):
        cv.line([bottom, top], color, width)
    cv.line([(64, 196), (128, 80)], (1, 0.9, 0.7, 0.6), 5)
    cv.poly([(140, 44), (214, 36), (228, 150), (150, 162)])
    cv.paint(cv.lin(150, 40, 228, 160, [(0, "#F2F6FA"), (1, "#8FA3B6")]), "#4E6072", 8)
    cv.line([(156, 142), (216, 134)], (1, 1, 1, 0.85), 6)
    cv.ellipse(156, 50, 22, 22)
    cv.paint("#6E7F90", "#3E4C5A", 6)
    return cv.pil()


def draw_sickle(size):
    cv = unit_canvas(size)
    c = cv.ctx
    # blade: crescent
    c.move_to(92, 150)
    c.curve_to(70, 60, 150, 14, 230, 48)
    c.curve_to(170, 50, 120, 90, 124, 150)
    c.close_path()
    cv.paint(cv.lin(90, 20, 230, 150, [(0, "#FFFFFF"), (0.5, "#C9D6E2"), (1, "#7D91A5")]), "#4A5C6E", 8)
    c.move_to(100, 130)
    c.curve_to(92, 80, 140, 40, 200, 42)
    cv.paint(None, (1, 1, 1, 0.85), 5)
    # ferrule + handle
    c.move_to(112, 150)
    c.line_to(58, 230)
    cv.paint(None, P["wood_dk"], 44)
    c.move_to(112, 150)
    c.line_to(58, 230)
    cv.paint(None, P["red"], 30)
    c.move_to(104, 166)
    c.line_to(76, 208)
    cv.paint(None, (1, 1, 1, 0.4), 6)
    cv.ellipse(112, 150, 20, 20)
    cv.paint("#C9A23A", "#7A5A10", 6)
    return cv.pil()


def draw_speedup(size):
    cv = unit_canvas(size)
    c = cv.ctx
    # stopwatch
    cv.rrect(110, 18, 36, 28, 8)
    cv.paint(P["blue_dk"], "#124C86", 6)
    cv.ellipse(128, 140, 98, 98)
    cv.paint(cv.lin(0, 40, 0, 240, [(0, "#6CC6FF"), (1, P["blue_dk"])]), "#124C86", 8)
    cv.ellipse(128, 140, 76, 76)
    cv.paint("#FFFFFF")
    for i in range(12):
        a = math.radians(i * 30)
        cv.line([(128 + 62 * math.sin(a), 140 - 62 * math.cos(a)), (128 + 70 * math.sin(a), 140 - 70 * math.cos(a))],
                (0.2, 0.45, 0.7, 1), 5)
    # lightning bolt
    cv.poly([(146, 62), (94, 150), (128, 150), (110, 222), (168, 124), (134, 124), (156, 62)])
    cv.paint(cv.lin(0, 62, 0, 222, [(0, "#FFF27A"), (1, "#FFB20E")]), "#C96A00", 7)
    return cv.pil()


# --- padlock and signboard ------------------------------------------------------

def draw_padlock(size):
    cv = unit_canvas(size)
    c = cv.ctx
    c.arc(128, 104, 56, math.pi, 0)
    c.line_to(184, 130)
    c.move_to(72, 130)
    c.line_to(72, 104)
    cv.paint(None, "#6C7886", 30)
    c.arc(128, 104, 56, math.pi, 0)
    cv.paint(None, "#C3CDD8", 14)
    cv.rrect(44, 116, 168, 124, 30)
    cv.paint(cv.lin(0, 116, 0, 240, [(0, "#FFD85A"), (1, "#E89A12")]), "#9A5E06", 8)
    cv.rrect(60, 128, 136, 20, 10)
    cv.paint((1, 1, 1, 0.4))
    cv.ellipse(128, 170, 16, 16)
    cv.paint("#7A4A06")
    cv.poly([(120, 176), (136, 176), (140, 210), (116, 210)])
    cv.paint("#7A4A06")
    return cv.pil()


def draw_signboard():
    w, h = 190, 150
    cv = Canvas(w, h)
    c = cv.ctx
    # posts
    for x in (52, 138):
        cv.rrect(x - 9, 60, 18, 86, 6)
        cv.paint(cv.lin(x - 9, 0, x + 9, 0, [(0, P["wood_lt"]), (1, P["wood_dk"])]), P["ink"], 3)
    # board
    cv.rrect(10, 14, 170, 78, 16)
    cv.paint(cv.lin(0, 14, 0, 92, [(0, "#F2B56B"), (1, "#C77B3A")]), P["ink"], 4)
    cv.rrect(20, 24, 150, 58, 10)
    cv.paint(None, (0.55, 0.3, 0.12, 0.5), 2.5)
    for y in (40, 62):
        cv.line([(26, y), (164, y + 2)], (0.6, 0.35, 0.15, 0.25), 2)
    # nails
    for x, y in ((22, 26), (168, 26), (22, 80), (168, 80)):
        cv.ellipse(x, y, 3.5, 3.5)
        cv.paint("#6A4A2A")
    # small grass tuft at the foot
    for x in (36, 62, 126, 154):
        c.move_to(x, 148)
        c.curve_to(x - 4, 136, x - 10, 132, x - 14, 130)
        c.move_to(x, 148)
        c.curve_to(x + 2, 134, x + 6, 128, x + 10, 126)
        cv.paint(None, P["green_dk"], 4)
    img = cv.pil()
    t = text_img("待开垦", FONT_TITLE, 38, fill=(255, 250, 235), stroke=3, stroke_fill=(120, 62, 20))
    paste_center(img, t, 95, 53)
    return shadowed(img, 0, 4, 4, opacity=0.3)


# --- crops ------------------------------------------------------------------------

CROPS = {
    20001: ("小麦", "🌾"), 20002: ("玉米", "🌽"), 20003: ("胡萝卜", "🥕"), 20004: ("番茄", "🍅"),
    20005: ("土豆", "🥔"), 20006: ("白菜", "🥬"), 20007: ("茄子", "🍆"), 20008: ("南瓜", None),
    20009: ("草莓", "🍓"), 20010: ("西瓜", "🍉"), 20011: ("辣椒", "🌶"), 20012: ("葡萄", "🍇"),
}

DISHES = {
    30001: "玉米浓汤", 30002: "胡萝卜汁", 30003: "番茄炒蛋", 30004: "酸辣土豆丝", 30005: "醋溜白菜",
    30006: "红烧茄子", 30007: "南瓜饼", 30008: "草莓蛋糕", 30009: "西瓜汁", 30010: "葡萄果酱",
}


def draw_pumpkin(size=256):
    cv = unit_canvas(size)
    c = cv.ctx
    body = [(60, 150, 52, 70), (196, 150, 52, 70), (92, 148, 50, 78), (164, 148, 50, 78), (128, 146, 50, 82)]
    for i, (x, y, rx, ry) in enumerate(body):
        cv.ellipse(x, y + 8, rx, ry - 6)
        cv.paint(cv.lin(x - rx, 0, x + rx, 0, [(0, "#F47C14"), (0.45, "#FFA43A"), (1, "#E0620A")]), "#B44A06", 5)
    cv.ellipse(112, 110, 18, 30)
    cv.paint((1, 1, 1, 0.28))
    # stem and leaf
    c.move_to(124, 78)
    c.curve_to(120, 56, 128, 40, 146, 30)
    cv.paint(None, "#5E7A1E", 18)
    c.move_to(140, 66)
    c.curve_to(170, 30, 214, 40, 226, 62)
    c.curve_to(196, 82, 162, 84, 140, 66)
    cv.paint(P["leaf"], P["green_dk"], 5)
    return cv.pil()


def crop_art(cid, size=256):
    name, e = CROPS[cid]
    if e is None:
        return draw_pumpkin(size)
    return emoji(e, size)


def draw_plate(cv, cx, cy, rx, ry, rim="#6EB6E6"):
    cv.ellipse(cx, cy + 8, rx, ry)
    cv.paint((0.5, 0.3, 0.1, 0.25))
    cv.ellipse(cx, cy, rx, ry)
    cv.paint(cv.lin(0, cy - ry, 0, cy + ry, [(0, "#FFFFFF"), (1, "#E4E8EE")]), "#9AA6B4", 5)
    cv.ellipse(cx, cy, rx - 14, ry - 10)
    cv.paint(None, rim, 5)
    cv.ellipse(cx, cy + 2, rx * 0.72, ry * 0.64)
    cv.paint("#F2F4F7")


def draw_bowl(cv, cx, cy, r, soup, rim="#6EB6E6"):
    c = cv.ctx
    # back rim and soup
    cv.ellipse(cx, cy, r, r * 0.36)
    cv.paint("#FFFFFF", "#9AA6B4", 5)
    cv.ellipse(cx, cy + 3, r - 12, r * 0.36 - 8)
    cv.paint(cv.rad(cx - 20, cy - 6, 4, r, [(0, mix(soup, "#FFFFFF", 0.45)), (1, col(soup))]))
    # body
    c.move_to(cx - r, cy)
    c.curve_to(cx - r, cy + r * 0.9, cx + r, cy + r * 0.9, cx + r, cy)
    c.curve_to(cx + r * 0.7, cy + r * 0.42, cx - r * 0.7, cy + r * 0.42, cx - r, cy)
    c.close_path()
    cv.paint(cv.lin(cx - r, 0, cx + r, 0, [(0, "#FFFFFF"), (1, "#D8DEE6")]), "#9AA6B4", 5)
    c.move_to(cx - r * 0.82, cy + r * 0.36)
    c.curve_to(cx - r * 0.4, cy + r * 0.56, cx + r * 0.4, cy + r * 0.56, cx + r * 0.82, cy + r * 0.36)
    cv.paint(None, rim, 6)


def draw_glass(cv, cx, top, bottom, wtop, wbot, juice, straw="#FF5A8A"):
    c = cv.ctx
    c.move_to(cx + wtop / 2 - 30, top + 20)
    c.line_to(cx + wtop / 2 + 12, top - 50)
    cv.paint(None, straw, 12)
    cv.poly([(cx - wtop / 2, top), (cx + wtop / 2, top), (cx + wbot / 2, bottom), (cx - wbot / 2, bottom)])
    cv.paint((0.85, 0.95, 1, 0.55), "#8AAFC8", 5)
    lvl = top + 26
    jw = wtop - (wtop - wbot) * (lvl - top) / (bottom - top)
    cv.poly([(cx - jw / 2 + 6, lvl), (cx + jw / 2 - 6, lvl), (cx + wbot / 2 - 6, bottom - 6), (cx - wbot / 2 + 6, bottom - 6)])
    cv.paint(cv.lin(0, lvl, 0, bottom, [(0, mix(juice, "#FFFFFF", 0.25)), (1, col(juice))]))
    cv.ellipse(cx, lvl, jw / 2 - 6, 8)
    cv.paint(mix(juice, "#FFFFFF", 0.4))
    cv.rrect(cx - wtop / 2 + 12, top + 34, 10, (bottom - top) * 0.55, 5)
    cv.paint((1, 1, 1, 0.55))


def blobs(cv, pts, color, stroke, r):
    for x, y, s in pts:
        cv.ellipse(x, y, r * s, r * s * 0.8)
        cv.paint(color, stroke, 3)


def draw_dish(did, size=256):
    cv = unit_canvas(size)
    c = cv.ctx
    extra = []  # (emoji, size, x, y) pasted on top
    if did == 30001:
        draw_bowl(cv, 128, 120, 104, "#FFC83A")
        for x, y in ((100, 116), (120, 110), (146, 118), (160, 110), (112, 124), (136, 126)):
            cv.ellipse(x, y, 7, 5)
            cv.paint("#FFE27A", "#D9A21A", 2)
        c.move_to(100, 70)
        c.curve_to(90, 50, 110, 40, 100, 20)
        c.move_to(150, 70)
        c.curve_to(140, 50, 160, 40, 150, 20)
        cv.paint(None, (1, 1, 1, 0.7), 7)
        extra.append(("🌽", 92, 196, 190))
    elif did in (30002, 30009):
        draw_glass(cv, 120, 60, 236, 130, 96, "#FF9A1E" if did == 30002 else "#F2435A")
        extra.append(("🥕" if did == 30002 else "🍉", 100, 196, 196))
    elif did in (30003, 30004, 30005, 30006, 30007):
        draw_plate(cv, 128, 158, 122, 88)
        if did == 30003:
            blobs(cv, [(92, 146, 1.2), (138, 132, 1.2), (174, 154, 1.1), (112, 176, 1.1), (154, 180, 1.0),
                       (128, 156, 1.2)], "#FFD84A", "#E0A814", 26)
            blobs(cv, [(116, 136, 0.9), (162, 138, 0.8), (96, 168, 0.8), (142, 160, 0.9), (180, 178, 0.7),
                       (128, 186, 0.7)], "#F0442E", "#B82A14", 20)
            for x, y in ((110, 140), (150, 166)):
                cv.line([(x, y), (x + 10, y - 6)], "#4EA82A", 5)
        elif did == 30004:
            r = __import__("random").Random(4)
            for i in range(80):
                x = 56 + r.random() * 110
                y = 112 + r.random() * 84
                a = r.uniform(-0.7, 0.7)
                cv.line([(x, y), (x + 40 * math.cos(a), y + 14 * math.sin(a))], "#F4C24A", 6)
            for i in range(16):
                x, y = 66 + r.random() * 120, 118 + r.random() * 76
                cv.line([(x, y), (x + 16, y + 4)], "#E8321E", 7)
            extra.append(("🌶", 80, 200, 92))
        elif did == 30005:
            r = __import__("random").Random(5)
            for i in range(16):
                x, y = 70 + r.random() * 116, 120 + r.random() * 70
                cv.ellipse(x, y, 32, 19)
                cv.paint("#DDF4A8" if i % 2 else "#9ED65A", "#5FA02A", 3)
                cv.line([(x - 18, y), (x + 18, y - 2)], (1, 1, 1, 0.8), 3)
            for i in range(7):
                cv.ellipse(72 + r.random() * 112, 124 + r.random() * 64, 6, 5)
                cv.paint("#E8321E")
        elif did == 30006:
            r = __import__("random").Random(6)
            for i in range(13):
                x, y = 72 + r.random() * 112, 120 + r.random() * 70
                c.save()
                c.translate(x, y)
                c.rotate(r.uniform(-0.6, 0.6))
                cv.rrect(-34, -13, 68, 26, 13)
                cv.paint(cv.lin(0, -13, 0, 13, [(0, "#9A4A9E"), (1, "#5A2460")]), "#3E1440", 3)
                cv.rrect(-20, -8, 20, 5, 2)
                cv.paint((1, 1, 1, 0.45))
                c.restore()
            for i in range(10):
                cv.ellipse(74 + r.random() * 108, 124 + r.random() * 60, 5, 4)
                cv.paint("#5FB83A")
        elif did == 30007:
            for x, y in ((86, 140), (170, 140), (128, 120), (128, 176)):
                cv.ellipse(x, y + 9, 46, 28)
                cv.paint("#C86A10")
                cv.ellipse(x, y, 46, 30)
                cv.paint(cv.rad(x - 10, y - 8, 4, 50, [(0, "#FFD27A"), (1, "#F0901E")]), "#B85A0A", 4)
                for dx, dy in ((-12, -6), (6, -10), (14, 4), (-4, 6)):
                    cv.ellipse(x + dx, y + dy, 3, 2)
                    cv.paint("#FFF6DC")
    elif did == 30008:
        extra.append(("🍰", 220, 128, 136))
    elif did == 30010:
        # jar
        cv.rrect(58, 92, 140, 150, 34)
        cv.paint((0.86, 0.95, 1, 0.6), "#8AAFC8", 5)
        cv.rrect(68, 120, 120, 112, 26)
        cv.paint(cv.lin(0, 120, 0, 232, [(0, "#A456C8"), (1, "#5E1E84")]))
        cv.rrect(80, 128, 14, 70, 7)
        cv.paint((1, 1, 1, 0.45))
        # gingham lid
        cv.rrect(50, 62, 156, 40, 14)
        cv.paint("#FFFFFF", "#B82A1E", 5)
        for i in range(6):
            cv.rrect(58 + i * 24, 66, 12, 32, 3)
            cv.paint((0.9, 0.2, 0.15, 0.8))
        cv.rrect(86, 150, 84, 44, 10)
        cv.paint("#FFF4DC", "#C98A4A", 3)
        extra.append(("🍇", 86, 198, 196))
    img = cv.pil()
    for ch, sz, x, y in extra:
        e = emoji(ch, int(sz * size / 256))
        paste_center(img, e, x * size / 256, y * size / 256)
    return img


# --- courtyard facilities ------------------------------------------------------------

def draw_facility(n, size=256):
    """The courtyard's facilities by id / 100 * 100: 100 kitchen (stove), 200 snack stall,
    300 granary, 400 garden, 500 signboard."""
    cv = unit_canvas(size)
    c = cv.ctx
    k = size / 256
    marks = []  # (emoji, size, x, y) in drawing space, pasted after the shapes
    if n == 100:
        cv.rrect(48, 120, 160, 108, 16)
        cv.paint(cv.lin(0, 120, 0, 228, [(0, "#E7D2B4"), (1, "#C2A47E")]), P["ink"], 6)
        cv.rrect(84, 168, 88, 50, 20)
        cv.paint("#5A2E14", P["ink"], 4)
        for x in (100, 128, 156):
            c.move_to(x, 214)
            c.curve_to(x - 12, 196, x + 6, 188, x, 176)
            c.curve_to(x + 12, 190, x + 12, 204, x, 214)
            cv.paint("#FFB020", "#F05A14", 3)
        cv.ellipse(128, 104, 70, 20)
        cv.paint("#6A7A8A", "#34404C", 6)
        cv.rrect(70, 80, 116, 26, 10)
        cv.paint("#8A9AAA", "#34404C", 6)
        marks.append(("🍲", 70, 128, 56))
    elif n == 200:
        cv.rrect(40, 130, 176, 90, 10)
        cv.paint(P["wood_lt"], P["ink"], 6)
        for i in range(6):
            c.move_to(34 + i * 31, 70)
            c.line_to(65 + i * 31, 70)
            c.line_to(65 + i * 31, 108)
            c.curve_to(60 + i * 31, 124, 40 + i * 31, 124, 34 + i * 31, 108)
            c.close_path()
            cv.paint("#F0503C" if i % 2 == 0 else "#FFF4DC", P["ink"], 4)
        for x in (50, 204):
            cv.line([(x, 110), (x, 220)], P["wood_dk"], 10)
        marks += [(e, 48, 78 + i * 50, 166) for i, e in enumerate(("🍅", "🌽", "🥕"))]
    elif n == 300:
        cv.rrect(40, 104, 176, 124, 12)
        cv.paint(cv.lin(0, 104, 0, 228, [(0, "#E0944E"), (1, "#B0642A")]), P["ink"], 6)
        c.move_to(26, 112)
        c.curve_to(60, 40, 196, 40, 230, 112)
        c.close_path()
        cv.paint("#C23A2A", P["ink"], 6)
        cv.rrect(90, 140, 76, 88, 6)
        cv.paint("#FFF0D2", P["ink"], 5)
        cv.line([(92, 142), (164, 226)], P["wood"], 8)
        cv.line([(164, 142), (92, 226)], P["wood"], 8)
        marks += [("🌾", 64, 58, 196), ("🌾", 64, 200, 196)]
    elif n == 400:
        cv.ellipse(128, 196, 112, 44)
        cv.paint(cv.lin(0, 152, 0, 240, [(0, "#A6E067"), (1, "#5FAE38")]), P["ink"], 5)
        for i in range(9):
            x = 30 + i * 24.5
            cv.rrect(x - 6, 188, 12, 46, 5)
            cv.paint("#F6E7C8", "#B88B55", 3)
        cv.rrect(20, 200, 216, 10, 5)
        cv.paint("#F6E7C8", "#B88B55", 3)
        marks += [("🌻", 82, 74, 132), ("🌷", 70, 132, 142), ("🌼", 66, 186, 140), ("🌳", 70, 200, 92)]
    elif n == 500:
        cv.line([(128, 120), (128, 236)], P["wood_dk"], 16)
        cv.rrect(34, 40, 188, 96, 18)
        cv.paint(cv.lin(0, 40, 0, 136, [(0, "#FFD85A"), (1, "#F0A21A")]), P["ink"], 6)
    img = cv.pil()
    for e, s, x, y in marks:
        paste_center(img, emoji(e, int(s * k)), x * k, y * k)
    if n == 500:
        paste_center(img, text_img("欢迎光临", FONT_TITLE, int(42 * k), fill=(140, 60, 10)), 128 * k, 88 * k)
    return img


FACILITIES = (100, 200, 300, 400, 500)


def build():
    for name, fn in (("hongbao", draw_hongbao), ("coin", draw_coin), ("yuanbao", draw_yuanbao)):
        save(finish(fn(256), 96, outline=4), f"Icon/{name}.png")
        # small variant for inline text sprites and flying effects
        save(finish(fn(128), 48, outline=2), f"Icon/{name}_s.png")
    save(finish(draw_speedup(256), 80, outline=3), "Icon/icon_jjiasu.png")
    save(finish(draw_sickle(256), 80, outline=3), "Icon/icon_liandao.png")
    save(finish(draw_hoe(256), 80, outline=3), "Icon/icon_chutou.png")
    save(finish(draw_padlock(256), 72, outline=3), "Other/icon_suo.png")
    save(draw_signboard(), "Other/td_jiesuomupai.png")
    for cid in CROPS:
        save(finish(crop_art(cid), 128), f"Icon/Item/{cid}.png")
    for did in DISHES:
        save(finish(draw_dish(did), 128), f"Icon/Item/{did}.png")
    for n in FACILITIES:
        save(finish(draw_facility(n), 128), f"Icon/Sheshi/{n}.png")


if __name__ == "__main__":
    build()
