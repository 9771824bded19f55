"""The homestead world: sky, ground, buildings, plots, night overlays, clouds and effects.

World scale: 100 px per world unit. Pictures are drawn at that scale, so a sprite's
native size is its size in the world (see WORLD_LAYOUT and docs/art.md)."""
import math

import cairo

from artlib import (FONT_TITLE, Canvas, P, col, emoji, mix, outlined, paste_center, rng, save, shadowed,
                    text_img)
from PIL import Image, ImageFilter

INK = P["ink"]
WORLD_W = 1200  # back pictures: 12 world units wide, so wide screens show no edge

# Where each piece sits in the "MainScene" world (centre of the sprite, world units).
WORLD_LAYOUT = {
    "sky_day": (0.0, 6.6), "sky_night": (0.0, 6.6), "ground": (0.0, -3.0), "night_ground": (0.0, -3.0),
    "sun": (2.45, 5.5), "moon": (2.45, 5.5),
    "house": (-1.55, 2.85), "kitchen": (1.75, 2.95), "stall": (1.0, 1.35), "warehouse": (-2.55, -5.45),
    "dog": (2.55, -5.35),
    "plots": [(-2.2, -1.95), (0.0, -1.95), (2.2, -1.95), (-2.2, -3.75), (0.0, -3.75), (2.2, -3.75)],
    "lamps": [(-3.3, 1.0), (-0.45, 1.0), (3.35, 1.0)],
    # outside the 750-wide view: they frame the scene on wider screens
    "trees": [(-4.85, 2.6), (4.85, 2.8), (-4.85, -2.6), (4.85, -3.4)],
    "bushes": [(-4.45, -6.9), (4.45, -6.0), (-4.45, 1.15), (4.45, 1.15)],
}


def ground_shadow(cv, cx, cy, rx, ry, a=0.22):
    cv.ellipse(cx, cy, rx, ry)
    cv.paint(cv.rad(cx, cy, 0, max(rx, ry), [(0, (0.25, 0.2, 0.05, a)), (0.7, (0.25, 0.2, 0.05, a * 0.7)),
                                             (1, (0.25, 0.2, 0.05, 0))]))


# --- sky -----------------------------------------------------------------------------

def sky(gradient, hill_colours, stars=0):
    """Sky gradient, optional stars, and two layers of far hills (the same hills day and night,
    so the night sky fades in over the day one without the horizon moving)."""
    w, h = WORLD_W, 800
    cv = Canvas(w, h)
    cv.ctx.rectangle(0, 0, w, h)
    cv.paint(cv.lin(0, 0, 0, h, gradient))
    r = rng(12)
    for _ in range(stars):
        x, y = r.random() * w, r.random() * h * 0.75
        s = r.choice((1.2, 1.6, 2.2, 3.0))
        cv.ellipse(x, y, s, s)
        cv.paint((1, 1, 0.9, r.uniform(0.5, 1)))
    r = rng(11)
    for layer, (base, amp) in enumerate(((560, 90), (640, 60))):
        pts = [(0, h)]
        x = -40
        while x < w + 80:
            pts.append((x, base - amp * (0.5 + 0.5 * math.sin(x / (110 + layer * 40) + layer)) - r.random() * 20))
            x += 70
        pts.append((w + 40, h))
        cv.smooth(pts)
        cv.paint(hill_colours[layer])
    return cv.pil()


def sky_day():
    return sky([(0, "#4FB8F5"), (0.6, "#9BDBFF"), (1, "#E4F7FF")], ("#BFE3F0", "#A5D8B0"))


def sky_night():
    return sky([(0, "#111A3E"), (0.65, "#2A3D78"), (1, "#4A5C9A")], ("#2E4478", "#26406A"), stars=90)


def sun():
    s = 220
    cv = Canvas(s, s)
    c = s / 2
    cv.ellipse(c, c, 108, 108)
    cv.paint(cv.rad(c, c, 30, 108, [(0, (1, 0.95, 0.6, 0.7)), (1, (1, 0.95, 0.6, 0))]))
    cv.ellipse(c, c, 52, 52)
    cv.paint(cv.rad(c - 14, c - 14, 4, 60, [(0, "#FFFBD0"), (1, "#FFD23A")]), "#FFB81E", 4)
    return cv.pil()


def moon():
    s = 220
    cv = Canvas(s, s)
    c = s / 2
    cv.ellipse(c, c, 100, 100)
    cv.paint(cv.rad(c, c, 30, 100, [(0, (1, 0.97, 0.8, 0.45)), (1, (1, 0.97, 0.8, 0))]))
    cx = cv.ctx
    cx.save()
    cx.arc(c, c, 50, 0, 2 * math.pi)
    cx.clip()
    cx.rectangle(0, 0, s, s)
    cv.paint(cv.lin(0, c - 50, 0, c + 50, [(0, "#FFF8D0"), (1, "#FFE07A")]))
    cx.set_operator(cairo.OPERATOR_CLEAR)
    cv.ellipse(c + 26, c - 18, 44, 44)
    cx.fill()
    cx.restore()
    return cv.pil()


def cloud(seed, w, h):
    cv = Canvas(w, h)
    r = rng(seed)
    puffs = []
    n = 5
    for i in range(n):
        t = i / (n - 1)
        px = w * (0.18 + 0.64 * t)
        rr = h * (0.22 + 0.16 * math.sin(t * math.pi)) + r.random() * h * 0.05
        puffs.append((px, h * 0.62 - rr * 0.55, rr))
    for px, py, rr in puffs:
        cv.ellipse(px, py + 8, rr, rr)
        cv.paint((0.55, 0.7, 0.85, 0.35))
    for px, py, rr in puffs:
        cv.ellipse(px, py, rr, rr)
        cv.paint(cv.lin(0, py - rr, 0, py + rr, [(0, "#FFFFFF"), (1, "#E6F2FC")]))
    cv.rrect(w * 0.12, h * 0.45, w * 0.76, h * 0.32, h * 0.16)
    cv.paint(cv.lin(0, h * 0.45, 0, h * 0.77, [(0, "#FFFFFF"), (1, "#DDEBF8")]))
    return cv.pil()


# --- ground --------------------------------------------------------------------------

GROUND_TOP = 3.5  # world y of the ground picture's top edge


def gy(y):
    return (GROUND_TOP - y) * 100


def gx(x):
    return WORLD_W / 2 + x * 100


def flower(cv, x, y, petal, r=7):
    for k in range(5):
        a = k * 2 * math.pi / 5
        cv.ellipse(x + r * math.cos(a), y + r * math.sin(a), r * 0.75, r * 0.75)
        cv.paint(petal)
    cv.ellipse(x, y, r * 0.55, r * 0.55)
    cv.paint("#FFD23A")


def tuft(cv, x, y, s=1.0, colr="#5FB03A"):
    c = cv.ctx
    for dx, dh in ((-6, 14), (0, 20), (6, 13)):
        c.move_to(x + dx * s, y)
        c.curve_to(x + dx * s, y - dh * s * 0.6, x + dx * 1.6 * s, y - dh * s * 0.9, x + dx * 1.9 * s, y - dh * s)
    cv.paint(None, colr, 3.2 * s)


def ground():
    w, h = WORLD_W, 1300
    cv = Canvas(w, h)
    c = cv.ctx
    r = rng(21)
    # meadow with a soft rolling hill line at the top
    pts = [(0, h), (0, 40)]
    for i in range(w // 100 + 1):
        pts.append((i * 100, 28 + 18 * math.sin(i * 1.3)))
    pts += [(w, 40), (w, h)]
    cv.smooth(pts)
    cv.paint(cv.lin(0, 0, 0, h, [(0, "#9BDB66"), (0.3, "#8ED35A"), (1, "#79C24A")]))
    # mown stripes
    for i in range(14):
        y = 120 + i * 90
        c.rectangle(0, y, w, 45)
        cv.paint((1, 1, 1, 0.04))
    # back fence along the hill
    for i in range(w // 50 + 1):
        x = i * 50 + 5
        cv.rrect(x - 6, 62, 12, 56, 5)
        cv.paint("#F6E7C8", "#B88B55", 2.5)
    for y in (76, 100):
        cv.rrect(0, y, w, 9, 4)
        cv.paint("#F6E7C8", "#B88B55", 2.5)
    # road across the courtyard (customers' lanes)
    top, bot = gy(0.85), gy(-0.75)
    c.move_to(0, top)
    c.curve_to(w * 0.3, top - 10, w * 0.7, top + 10, w, top)
    c.line_to(w, bot)
    c.curve_to(w * 0.7, bot + 10, w * 0.3, bot - 10, 0, bot)
    c.close_path()
    cv.paint(cv.lin(0, top, 0, bot, [(0, "#F3E2C0"), (1, "#E6CFA2")]), "#CDAE7C", 4)
    for i in range(w // 25):
        x = r.random() * w
        y = top + 16 + r.random() * (bot - top - 32)
        cv.ellipse(x, y, r.uniform(10, 22), r.uniform(6, 11))
        cv.paint((0.8, 0.68, 0.48, r.uniform(0.25, 0.5)))
    # grass edge tufts along the road
    for i in range(w // 34 + 1):
        x = i * 34 + r.random() * 10
        tuft(cv, x, top + 4, 0.9)
        tuft(cv, x + 17, bot + 6, 0.9)
    # path from road down between the plot rows to the bottom
    c.move_to(gx(-0.55), bot)
    c.curve_to(gx(-0.5), gy(-3), gx(-0.7), gy(-5), gx(-0.9), h)
    c.line_to(gx(0.9), h)
    c.curve_to(gx(0.7), gy(-5), gx(0.5), gy(-3), gx(0.55), bot)
    c.close_path()
    cv.paint(cv.lin(0, bot, 0, h, [(0, "#EAD6AE"), (1, "#E0C79A")]), "#CDAE7C", 3)
    for i in range(12):
        y = bot + 60 + i * 70
        cv.ellipse(gx(0) + r.uniform(-20, 20), y, 26, 13)
        cv.paint("#F7ECD4", "#CDB68A", 2)
    # flower beds and tufts scattered on the grass (kept off the plots and buildings)
    keep_out = [(px, py, 1.25, 1.0) for px, py in WORLD_LAYOUT["plots"]]
    keep_out += [(-2.55, -5.45, 1.3, 1.2), (2.55, -5.35, 1.0, 1.0), (-1.55, 2.6, 1.7, 1.3), (1.75, 2.5, 1.4, 1.3)]

    def free(x, y):
        wx, wy = (x - WORLD_W / 2) / 100, GROUND_TOP - y / 100
        if -0.85 < wy < 0.95:
            return False
        if abs(wx) < 0.9 and wy < -0.75:
            return False
        return all(abs(wx - kx) > kw or abs(wy - ky) > kh for kx, ky, kw, kh in keep_out)

    petals = ["#FF8FA3", "#FFFFFF", "#FFC94A", "#B89AF0", "#FF7A5A"]
    n = 0
    while n < 84:
        x, y = r.random() * w, 130 + r.random() * (h - 150)
        if not free(x, y):
            continue
        n += 1
        if r.random() < 0.45:
            flower(cv, x, y, r.choice(petals), r.uniform(4, 6))
        else:
            tuft(cv, x, y, r.uniform(0.7, 1.2), "#62B23C")
    # small pond at the lower right edge
    cv.ellipse(gx(3.9), gy(-7.2), 120, 60)
    cv.paint("#6FC4E8", "#4E9EC4", 5)
    cv.ellipse(gx(3.8), gy(-7.25), 80, 30)
    cv.paint((1, 1, 1, 0.35))
    return cv.pil()


def tree(s=1.0):
    w, h = int(200 * s), int(260 * s)
    cv = Canvas(w, h)
    c = cv.ctx
    c.scale(s, s)
    ground_shadow(cv, 100, 246, 70, 12)
    cv.rrect(86, 150, 28, 96, 10)
    cv.paint(cv.lin(86, 0, 114, 0, [(0, "#B8763A"), (1, "#8E5424")]), INK, 4)
    for x, y, r in ((62, 130, 50), (138, 128, 50), (100, 84, 64), (100, 140, 52)):
        cv.ellipse(x, y, r, r * 0.9)
        cv.paint("#4E9A2E", INK, 4)
    for x, y, r in ((62, 130, 44), (138, 128, 44), (100, 84, 58), (100, 140, 46)):
        cv.ellipse(x, y - 4, r, r * 0.85)
        cv.paint(cv.lin(0, y - r, 0, y + r, [(0, "#8ED35A"), (1, "#5DB836")]))
    for x, y in ((70, 70), (120, 60), (150, 110), (60, 120), (110, 120)):
        cv.ellipse(x, y, 8, 6)
        cv.paint((1, 1, 1, 0.25))
    for x, y in ((80, 100), (132, 96), (104, 150)):
        cv.ellipse(x, y, 6, 6)
        cv.paint("#F0503C", INK, 2)
    return cv.pil()


def bush():
    w, h = 120, 80
    cv = Canvas(w, h)
    for x, y, r in ((34, 50, 28), (86, 50, 28), (60, 38, 32)):
        cv.ellipse(x, y, r, r * 0.85)
        cv.paint("#4E9A2E", INK, 3.5)
    for x, y, r in ((34, 48, 24), (86, 48, 24), (60, 35, 28)):
        cv.ellipse(x, y, r, r * 0.8)
        cv.paint(cv.lin(0, y - r, 0, y + r, [(0, "#A6E067"), (1, "#6FBC45")]))
    for x, y, p in ((40, 40, "#FFFFFF"), (74, 30, "#FF8FA3"), (90, 48, "#FFFFFF")):
        flower(cv, x, y, p, 4)
    return cv.pil()


def night_ground():
    """Blue evening tint laid over the ground; lamps and windows get their own glows."""
    w, h = WORLD_W, 1300
    im = Image.new("RGBA", (w, h), (20, 30, 80, 120))
    return im


def glow(size, color=(255, 214, 120), strength=0.75):
    cv = Canvas(size, size)
    c = size / 2
    cv.ellipse(c, c, c, c)
    r, g, b = (v / 255 for v in color)
    cv.paint(cv.rad(c, c, 0, c, [(0, (r, g, b, strength)), (0.4, (r, g, b, strength * 0.45)), (1, (r, g, b, 0))]))
    return cv.pil()


# --- buildings -------------------------------------------------------------------------

def window(cv, x, y, w, h, lit=False):
    cv.rrect(x - 4, y - 4, w + 8, h + 8, 8)
    cv.paint("#FFFFFF", INK, 3.5)
    cv.rrect(x, y, w, h, 5)
    cv.paint(cv.lin(0, y, 0, y + h, [(0, "#FFE48A"), (1, "#FFB84A")]) if lit else
             cv.lin(x, y, x + w, y + h, [(0, "#CFF0FF"), (1, "#7CC8F0")]))
    cv.line([(x + w / 2, y), (x + w / 2, y + h)], "#FFFFFF", 4)
    cv.line([(x, y + h / 2), (x + w, y + h / 2)], "#FFFFFF", 4)
    if not lit:
        cv.poly([(x + 4, y + h - 8), (x + w * 0.45, y + 4), (x + w * 0.6, y + 4), (x + 8, y + h - 2)])
        cv.paint((1, 1, 1, 0.35))


def house():
    w, h = 330, 300
    cv = Canvas(w, h)
    c = cv.ctx
    ground_shadow(cv, 165, 272, 150, 22)
    # walls
    cv.rrect(45, 130, 240, 140, 14)
    cv.paint(cv.lin(0, 130, 0, 270, [(0, "#FFF3DA"), (1, "#F0D7A8")]), INK, 5)
    # wooden planks at the base
    cv.rrect(45, 222, 240, 48, 10)
    cv.paint(cv.lin(0, 222, 0, 270, [(0, "#D99A5C"), (1, "#B8763A")]), INK, 4)
    for x in range(70, 285, 30):
        cv.line([(x, 226), (x, 266)], (0.45, 0.25, 0.1, 0.35), 2)
    # chimney
    cv.rrect(226, 34, 34, 70, 6)
    cv.paint("#C8664A", INK, 4.5)
    cv.rrect(220, 28, 46, 16, 6)
    cv.paint("#A8503A", INK, 4.5)
    # roof
    c.move_to(18, 146)
    c.curve_to(20, 136, 150, 40, 165, 34)
    c.curve_to(180, 40, 310, 136, 312, 146)
    c.curve_to(312, 156, 18, 156, 18, 146)
    c.close_path()
    cv.paint(cv.lin(0, 34, 0, 156, [(0, "#FF7E5E"), (1, "#DB4A32")]), INK, 5)
    for k in range(1, 4):
        t = k / 4
        cv.line([(165 - 146 * t, 34 + 112 * t), (165 + 146 * t, 34 + 112 * t)], (0.6, 0.15, 0.08, 0.35), 3)
    cv.poly([(165, 42), (60, 120), (80, 120)])
    cv.paint((1, 1, 1, 0.22))
    # attic round window
    cv.ellipse(165, 100, 20, 20)
    cv.paint("#FFFFFF", INK, 4)
    cv.ellipse(165, 100, 14, 14)
    cv.paint("#9ADCFF")
    # door
    cv.rrect(138, 180, 54, 90, 26)
    cv.paint(cv.lin(138, 0, 192, 0, [(0, "#B8743A"), (1, "#8E5424")]), INK, 4.5)
    cv.ellipse(180, 228, 4.5, 4.5)
    cv.paint("#FFD23A")
    window(cv, 70, 164, 46, 44)
    window(cv, 216, 164, 46, 44)
    # flower boxes
    for x in (66, 212):
        cv.rrect(x, 210, 54, 12, 5)
        cv.paint("#8E5424", INK, 3)
        for k in range(4):
            cv.ellipse(x + 8 + k * 13, 207, 6, 6)
            cv.paint(("#FF7A8A", "#FFD23A", "#FF7A8A", "#FFFFFF")[k], INK, 1.5)
    # steps
    cv.rrect(128, 266, 74, 14, 6)
    cv.paint("#E3D6C0", INK, 3.5)
    return cv.pil()


def kitchen():
    w, h = 270, 250
    cv = Canvas(w, h)
    c = cv.ctx
    ground_shadow(cv, 135, 226, 124, 20)
    cv.rrect(30, 100, 210, 124, 12)
    cv.paint(cv.lin(0, 100, 0, 224, [(0, "#FFF8EA"), (1, "#EAD9BC")]), INK, 5)
    # brick base
    cv.rrect(30, 186, 210, 38, 10)
    cv.paint("#D8785A", INK, 4)
    for row in range(2):
        for k in range(8):
            x = 38 + k * 26 + (13 if row else 0)
            cv.rrect(x, 191 + row * 16, 20, 11, 3)
            cv.paint((1, 0.85, 0.75, 0.35))
    # striped awning roof
    c.move_to(14, 108)
    c.line_to(36, 48)
    c.line_to(234, 48)
    c.line_to(256, 108)
    c.close_path()
    cv.paint("#FFFFFF", INK, 5)
    for k in range(7):
        x0 = 36 + k * 28.3
        cv.poly([(x0, 48), (x0 + 14, 48), (14 + (x0 + 14 - 36) * 242 / 198, 108), (14 + (x0 - 36) * 242 / 198, 108)])
        cv.paint("#3FB36A")
    c.move_to(14, 108)
    c.line_to(36, 48)
    c.line_to(234, 48)
    c.line_to(256, 108)
    c.close_path()
    cv.paint(None, INK, 5)
    for k in range(8):
        x = 14 + k * 30.25
        cv.ellipse(x + 15, 110, 15, 11)
        cv.paint("#3FB36A" if k % 2 == 0 else "#FFFFFF", INK, 3.5)
    # chimney with steam
    cv.rrect(188, 14, 26, 36, 5)
    cv.paint("#8A97A6", INK, 4)
    # serving window with a chef's pot
    cv.rrect(54, 128, 100, 54, 8)
    cv.paint("#5A3A22", INK, 4)
    cv.rrect(60, 134, 88, 42, 6)
    cv.paint(cv.lin(0, 134, 0, 176, [(0, "#FFD98A"), (1, "#FFB04A")]))
    cv.ellipse(104, 160, 26, 12)
    cv.paint("#8A97A6", INK, 3)
    cv.rrect(78, 148, 52, 14, 6)
    cv.paint("#A8B4C2", INK, 3)
    cv.rrect(48, 176, 112, 12, 5)
    cv.paint(P["wood"], INK, 3.5)
    # door
    cv.rrect(176, 128, 46, 96, 20)
    cv.paint(cv.lin(176, 0, 222, 0, [(0, "#6CC890"), (1, "#3F9E68")]), INK, 4.5)
    cv.ellipse(212, 178, 4, 4)
    cv.paint("#FFD23A")
    img = cv.pil()
    sign = text_img("厨房", FONT_TITLE, 30, fill=(255, 255, 255), stroke=3, stroke_fill=(60, 120, 70))
    paste_center(img, sign, 135, 80)
    return img


def warehouse():
    w, h = 260, 240
    cv = Canvas(w, h)
    c = cv.ctx
    ground_shadow(cv, 130, 218, 120, 20)
    cv.rrect(30, 86, 200, 130, 10)
    cv.paint(cv.lin(0, 86, 0, 216, [(0, "#E8894A"), (1, "#C0602A")]), INK, 5)
    for x in range(46, 230, 22):
        cv.line([(x, 92), (x, 212)], (0.5, 0.2, 0.05, 0.25), 2)
    # roof
    c.move_to(14, 100)
    c.curve_to(30, 20, 230, 20, 246, 100)
    c.close_path()
    cv.paint(cv.lin(0, 24, 0, 100, [(0, "#FF6E52"), (1, "#C8382A")]), INK, 5)
    c.move_to(40, 86)
    c.curve_to(60, 40, 200, 40, 220, 86)
    cv.paint(None, (1, 1, 1, 0.5), 5)
    # big door with X braces
    cv.rrect(78, 120, 104, 96, 6)
    cv.paint("#FFF0D2", INK, 5)
    for a, b in (((82, 124), (178, 212)), ((178, 124), (82, 212))):
        cv.line([a, b], INK, 14)
        cv.line([a, b], "#D88A4A", 8)
    cv.line([(130, 122), (130, 214)], INK, 4)
    img = cv.pil()
    # crates and a sack at the side
    for (e, sz, x, y) in (("📦", 0, 0, 0),):
        pass
    crate = Canvas(70, 60)
    crate.rrect(4, 8, 60, 48, 6)
    crate.paint("#D9A05A", INK, 4)
    crate.line([(8, 32), (60, 32)], INK, 3)
    img.alpha_composite(crate.pil(), (178, 166))
    paste_center(img, emoji("🌽", 34), 204, 166)
    sign = text_img("仓库", FONT_TITLE, 30, fill=(255, 255, 255), stroke=3, stroke_fill=(140, 50, 30))
    paste_center(img, sign, 130, 104)
    return img


def stall():
    w, h = 240, 190
    cv = Canvas(w, h)
    c = cv.ctx
    ground_shadow(cv, 120, 172, 110, 16)
    # posts
    for x in (28, 212):
        cv.rrect(x - 7, 40, 14, 130, 5)
        cv.paint(P["wood_lt"], INK, 3.5)
    # counter
    cv.rrect(14, 110, 212, 62, 10)
    cv.paint(cv.lin(0, 110, 0, 172, [(0, "#E8A460"), (1, "#B8723A")]), INK, 4.5)
    for y in (130, 150):
        cv.line([(20, y), (220, y)], (0.45, 0.22, 0.08, 0.35), 2)
    cv.rrect(8, 102, 224, 16, 7)
    cv.paint("#F6D7A8", INK, 4)
    # awning
    for i in range(8):
        x = 10 + i * 27.5
        c.move_to(x, 22)
        c.line_to(x + 27.5, 22)
        c.line_to(x + 27.5, 56)
        c.curve_to(x + 27.5, 72, x, 72, x, 56)
        c.close_path()
        cv.paint("#F0503C" if i % 2 == 0 else "#FFF4DC", INK, 3.5)
    cv.rrect(6, 12, 228, 16, 7)
    cv.paint("#C2321F", INK, 4)
    img = cv.pil()
    # produce baskets on the counter
    for i, e in enumerate(("🍅", "🥕", "🌽", "🍆", "🍓")):
        paste_center(img, emoji(e, 34), 44 + i * 38, 96)
    sign = text_img("小摊", FONT_TITLE, 22, fill=(255, 255, 255), stroke=2, stroke_fill=(150, 40, 20))
    paste_center(img, sign, 120, 19)
    return img


def dog():
    """The wish dog: a pup sitting on a cushion in front of its little house, with a wish tag."""
    w, h = 190, 190
    cv = Canvas(w, h)
    c = cv.ctx
    ground_shadow(cv, 95, 170, 86, 16)
    # kennel
    cv.rrect(38, 70, 114, 96, 8)
    cv.paint("#E8A460", INK, 4.5)
    c.move_to(26, 80)
    c.line_to(95, 22)
    c.line_to(164, 80)
    c.close_path()
    cv.paint("#3FA9F5", INK, 4.5)
    cv.rrect(66, 102, 58, 64, 29)
    cv.paint("#5A3A22", INK, 4)
    # cushion
    cv.ellipse(95, 162, 62, 16)
    cv.paint("#FF8FA3", INK, 4)
    img = cv.pil()
    pup = emoji("🐕", 108)
    pup = outlined(pup, 3)
    img.alpha_composite(pup, (95 - pup.width // 2, 164 - pup.height + 5))  # 5: the outline's padding
    # wish tag
    tag = Canvas(70, 70)
    tag.line([(35, 4), (35, 20)], "#C2321F", 3)
    tag.rrect(10, 18, 50, 40, 10)
    tag.paint("#FFD23A", INK, 3)
    t = tag.pil()
    paste_center(t, text_img("许愿", FONT_TITLE, 20, fill=(190, 60, 20)), 35, 38)
    img.alpha_composite(t, (132, 4))
    return img


def lights(size, windows, rounds=()):
    """Night overlay for a building: lit windows with a warm glow, same size as the building."""
    w, h = size
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = glow(160, (255, 200, 110), 0.8)
    for x, y, ww, hh in windows:
        paste_center(img, g.resize((int(ww * 2.6), int(hh * 2.6))), x + ww / 2, y + hh / 2)
    for x, y, rr in rounds:
        paste_center(img, g.resize((int(rr * 5), int(rr * 5))), x, y)
    cv = Canvas(w, h)
    for x, y, ww, hh in windows:
        window(cv, x, y, ww, hh, lit=True)
    for x, y, rr in rounds:
        cv.ellipse(x, y, rr, rr)
        cv.paint("#FFFFFF", INK, 4)
        cv.ellipse(x, y, rr - 6, rr - 6)
        cv.paint("#FFD77A")
    img.alpha_composite(cv.pil())
    return img


def kitchen_lights():
    img = lights((270, 250), [])
    cv = Canvas(270, 250)
    cv.rrect(60, 134, 88, 42, 6)
    cv.paint(cv.lin(0, 134, 0, 176, [(0, "#FFE9A0"), (1, "#FFC04A")]))
    g = glow(160, (255, 200, 110), 0.85).resize((230, 130))
    paste_center(img, g, 104, 156)
    img.alpha_composite(cv.pil())
    return img


def lamp():
    w, h = 60, 150
    cv = Canvas(w, h)
    ground_shadow(cv, 30, 142, 22, 6)
    cv.rrect(26, 40, 8, 104, 3)
    cv.paint("#5A4636", INK, 2.5)
    cv.rrect(14, 136, 32, 10, 4)
    cv.paint("#5A4636", INK, 2.5)
    cv.poly([(14, 20), (46, 20), (40, 50), (20, 50)])
    cv.paint(cv.lin(0, 20, 0, 50, [(0, "#FFF4C0"), (1, "#FFD66A")]), INK, 3)
    cv.poly([(10, 22), (30, 6), (50, 22)])
    cv.paint("#5A4636", INK, 3)
    return cv.pil()


# --- plots -------------------------------------------------------------------------------

PLOT_W, PLOT_H = 210, 150


def plot_soil():
    cv = Canvas(PLOT_W + 10, PLOT_H + 14)
    c = cv.ctx
    ground_shadow(cv, 110, 128, 104, 26, 0.25)
    # wooden rim
    cv.rrect(6, 10, PLOT_W - 2, PLOT_H - 16, 30)
    cv.paint(cv.lin(0, 10, 0, PLOT_H - 6, [(0, "#D99A5C"), (1, "#A8642C")]), INK, 4.5)
    # soil bed
    cv.rrect(18, 20, PLOT_W - 26, PLOT_H - 44, 22)
    cv.paint(cv.lin(0, 20, 0, PLOT_H - 24, [(0, "#9A5C32"), (1, "#7A4522")]))
    # furrows
    for k in range(4):
        y = 36 + k * 22
        cv.rrect(30, y, PLOT_W - 50, 11, 5.5)
        cv.paint("#B87848")
        cv.rrect(34, y + 1, PLOT_W - 58, 4, 2)
        cv.paint((1, 0.85, 0.65, 0.35))
    r = rng(31)
    for i in range(14):
        cv.ellipse(30 + r.random() * (PLOT_W - 50), 30 + r.random() * 80, 2.5, 2)
        cv.paint((0.35, 0.2, 0.08, 0.5))
    return cv.pil()


def plot_grass():
    cv = Canvas(PLOT_W + 10, PLOT_H + 14)
    c = cv.ctx
    ground_shadow(cv, 110, 128, 104, 26, 0.18)
    cv.rrect(6, 10, PLOT_W - 2, PLOT_H - 16, 30)
    cv.paint(cv.lin(0, 10, 0, PLOT_H - 6, [(0, "#7CC24A"), (1, "#5FA636")]), "#3F7F24", 4)
    cv.rrect(18, 20, PLOT_W - 26, PLOT_H - 44, 22)
    cv.paint(None, (1, 1, 1, 0.35), 3)
    cv.ctx.set_dash([10, 8])
    cv.rrect(18, 20, PLOT_W - 26, PLOT_H - 44, 22)
    cv.paint(None, (1, 1, 1, 0.6), 3)
    cv.ctx.set_dash([])
    r = rng(32)
    for i in range(16):
        tuft(cv, 30 + r.random() * (PLOT_W - 50), 36 + r.random() * 80, r.uniform(0.7, 1.1), "#4E9A2E")
    for x, y in ((50, 60), (160, 96)):
        cv.ellipse(x, y, 12, 8)
        cv.paint("#C9C1B0", "#8A8276", 2.5)
    flower(cv, 120, 50, "#FFFFFF", 5)
    return cv.pil()


# --- effects ---------------------------------------------------------------------------------

def sparkle(size=64, color="#FFF6B0"):
    cv = Canvas(size, size)
    c = size / 2
    cv.ellipse(c, c, c * 0.9, c * 0.9)
    cv.paint(cv.rad(c, c, 0, c * 0.9, [(0, (1, 1, 0.85, 0.5)), (1, (1, 1, 0.85, 0))]))
    pts = []
    for k in range(8):
        a = k * math.pi / 4 - math.pi / 2
        rr = c * (0.95 if k % 2 == 0 else 0.22)
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    cv.poly(pts)
    cv.paint(color)
    return cv.pil()


def firefly(size=40):
    return glow(size, (210, 255, 120), 0.95)


def butterfly():
    cv = Canvas(60, 50)
    for sx in (-1, 1):
        cv.ellipse(30 + sx * 13, 18, 13, 14)
        cv.paint("#FF9AC0", INK, 2.5)
        cv.ellipse(30 + sx * 10, 36, 9, 9)
        cv.paint("#FFC8DC", INK, 2.5)
    cv.rrect(27, 10, 6, 34, 3)
    cv.paint(INK)
    cv.line([(30, 12), (24, 2)], INK, 2)
    cv.line([(30, 12), (36, 2)], INK, 2)
    return cv.pil()


def rays(size=360, color=(255, 236, 150), n=14):
    """Rotating light rays behind highlighted things (piggy bank, rewards)."""
    cv = Canvas(size, size)
    c = size / 2
    r, g, b = (v / 255 for v in color)
    for k in range(n):
        a0 = k * 2 * math.pi / n
        a1 = a0 + math.pi / n * 0.9
        cv.ctx.move_to(c, c)
        cv.ctx.arc(c, c, c, a0, a1)
        cv.ctx.close_path()
        cv.paint(cv.rad(c, c, 0, c, [(0, (r, g, b, 0.9)), (0.6, (r, g, b, 0.35)), (1, (r, g, b, 0))]))
    cv.ellipse(c, c, c * 0.35, c * 0.35)
    cv.paint(cv.rad(c, c, 0, c * 0.35, [(0, (1, 1, 0.9, 0.9)), (1, (1, 1, 0.9, 0))]))
    return cv.pil()


def coin_burst():
    """Day effect near the dog: a few floating coins and sparkles (hidden in the plain edition)."""
    from icons import draw_coin
    img = Image.new("RGBA", (120, 120), (0, 0, 0, 0))
    co = draw_coin(40)
    for x, y in ((20, 60), (64, 30), (78, 72)):
        img.alpha_composite(co, (x, y))
    s = sparkle(36)
    img.alpha_composite(s, (4, 20))
    img.alpha_composite(s, (84, 0))
    return img


def smoke():
    cv = Canvas(60, 60)
    for x, y, rr in ((22, 40, 14), (34, 28, 16), (30, 14, 12)):
        cv.ellipse(x, y, rr, rr)
        cv.paint((1, 1, 1, 0.55))
    return cv.pil()


# Suggested sorting orders: customers take base 30 (+3 buyers, +6 passers-by, added by the game).
ORDERS = {
    "sky_day": -100, "sky_night": -95, "sun": -92, "moon": -92, "clouds": -90, "ground": -80, "plots": 0,
    "crops": 10, "house": 20, "kitchen": 20, "stall": 25, "npc_base": 30, "lamps": 34, "warehouse": 40, "dog": 40, "trees": 45, "bushes": 45,
    "night_ground": 90, "house_lights": 91, "kitchen_lights": 91, "glow_lamp": 92, "effects": 95,
}

# Clouds for the drifting layer: the layer jumps from x -34 back to 0, so clouds with x < 4 repeat at x + 34.
CLOUDS = [("World/cloud_1.png", -2.0, 6.2), ("World/cloud_2.png", 1.0, 7.4), ("World/cloud_3.png", 3.4, 5.4),
          ("World/cloud_1.png", 8.5, 7.0), ("World/cloud_2.png", 13.0, 5.8), ("World/cloud_3.png", 18.5, 6.9),
          ("World/cloud_1.png", 24.0, 5.6), ("World/cloud_2.png", 29.5, 7.2)]
CLOUDS += [(rel, x + 34, y) for rel, x, y in CLOUDS if x < 4]


def write_layout():
    import json
    import os
    from artlib import ASSETS
    doc = {
        "unitsPerPixel": 0.01,
        "positions": {k: (list(v) if isinstance(v, tuple) else [list(p) for p in v]) for k, v in WORLD_LAYOUT.items()},
        "plantRootOffset": [0, 0.12],
        "sortingOrders": ORDERS,
        "clouds": [{"sprite": rel, "position": [x, y]} for rel, x, y in CLOUDS],
    }
    path = os.path.join(ASSETS, "World", "layout.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def build():
    write_layout()
    save(sky_day(), "World/sky_day.png")
    save(sky_night(), "World/sky_night.png")
    save(ground(), "World/ground.png")
    save(night_ground(), "World/night_ground.png")
    save(sun(), "World/sun.png")
    save(moon(), "World/moon.png")
    save(cloud(41, 240, 110), "World/cloud_1.png")
    save(cloud(42, 180, 90), "World/cloud_2.png")
    save(cloud(43, 300, 120), "World/cloud_3.png")
    save(house(), "World/house.png")
    save(kitchen(), "World/kitchen.png")
    save(warehouse(), "World/warehouse.png")
    save(stall(), "World/stall.png")
    save(dog(), "World/dog.png")
    save(lamp(), "World/lamp.png")
    save(lights((330, 300), [(70, 164, 46, 44), (216, 164, 46, 44)], [(165, 100, 20)]), "World/house_lights.png")
    save(kitchen_lights(), "World/kitchen_lights.png")
    save(glow(160), "World/glow_lamp.png")
    save(glow(120, (255, 200, 110), 0.9), "World/glow_window.png")
    save(plot_soil(), "Other/td_hese.png")
    save(plot_grass(), "Other/td_lvse.png")
    save(sparkle(), "World/sparkle.png")
    save(firefly(), "World/firefly.png")
    save(butterfly(), "World/butterfly.png")
    save(rays(), "World/fx_rays.png")
    save(rays(220, (255, 240, 170), 12), "World/fx_glow.png")
    save(coin_burst(), "World/fx_coins.png")
    save(smoke(), "World/smoke.png")
    save(sparkle(28, "#FFFFFF"), "World/star.png")
    save(tree(), "World/tree.png")
    save(bush(), "World/bush.png")


if __name__ == "__main__":
    build()


def compose(night=False, crops=None, w=750, h=1624):
    """A picture of the world as laid out in WORLD_LAYOUT (for the style guide and reviews)."""
    from artlib import ASSETS
    import os

    def load(rel):
        return Image.open(os.path.join(ASSETS, rel)).convert("RGBA")

    out = Image.new("RGBA", (w, h), (0, 0, 0, 255))

    def put(rel, x, y, img=None, alpha=1.0):
        im = img if img is not None else load(rel)
        if alpha < 1:
            im = im.copy()
            im.putalpha(im.split()[3].point(lambda v: int(v * alpha)))
        px = w / 2 + x * 100 - im.width / 2
        py = h / 2 - y * 100 - im.height / 2
        out.alpha_composite(im, (int(round(px)), int(round(py)))) if px >= 0 and py >= 0 else _clip(out, im, px, py)

    def _clip(dst, im, px, py):
        x0, y0 = int(round(px)), int(round(py))
        cx, cy = max(0, -x0), max(0, -y0)
        if cx >= im.width or cy >= im.height or x0 >= dst.width or y0 >= dst.height:
            return  # wholly outside the picture
        dst.alpha_composite(im.crop((cx, cy, im.width, im.height)), (x0 + cx, y0 + cy))

    L = WORLD_LAYOUT
    put("World/sky_day.png", *L["sky_day"])
    if night:
        put("World/sky_night.png", *L["sky_night"])
        put("World/moon.png", *L["moon"])
    else:
        put("World/sun.png", *L["sun"])
        for rel, x, y in (("World/cloud_1.png", -2.0, 6.2), ("World/cloud_2.png", 1.0, 7.4), ("World/cloud_3.png", 3.4, 5.4)):
            put(rel, x, y)
    put("World/ground.png", *L["ground"])
    crops = crops or {}
    for i, (x, y) in enumerate(L["plots"]):
        put("Other/td_hese.png" if i < 4 else "Other/td_lvse.png", x, y)
        if i in crops:
            put(crops[i], x, y + 0.12)
    items = [("World/house.png", *L["house"]), ("World/kitchen.png", *L["kitchen"]), ("World/stall.png", *L["stall"]),
             ("World/warehouse.png", *L["warehouse"]), ("World/dog.png", *L["dog"])]
    items += [("World/lamp.png", x, y) for x, y in L["lamps"]]
    items += [("World/tree.png", x, y + 1.2) for x, y in L["trees"]]
    items += [("World/bush.png", x, y + 0.3) for x, y in L["bushes"]]
    for rel, x, y in sorted(items, key=lambda t: -t[2]):
        put(rel, x, y)
    if night:
        put("World/night_ground.png", *L["night_ground"])
        for x, y in L["lamps"]:
            put("World/glow_lamp.png", x, y + 0.35)
        put("World/house_lights.png", *L["house"])
        put("World/kitchen_lights.png", *L["kitchen"])
        for x, y in ((-1.0, -1.0), (1.4, -2.9), (-3.0, 0.0), (3.0, -4.6), (0.4, 4.0)):
            put("World/firefly.png", x, y)
    return out
