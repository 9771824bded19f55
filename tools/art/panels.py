"""Panel illustrations (assets/UI/Art/) and a few panel pieces: gift box, piggy bank, surprise
chest, offline earnings, wallet, cookers, speed-up, plot unlock, network error, coin pile, big red
packet, avatar frame, clock-in stamp, order strip, the daily task badges and the clock-in day badge."""
import math

from artlib import FONT_TITLE, Canvas, P, col, emoji, mix, outlined, paste_center, rng, save, shadowed, text_img
from icons import draw_coin, draw_hongbao, draw_padlock, draw_speedup, draw_yuanbao
from PIL import Image
from world import plot_soil, rays, sparkle

INK = P["ink"]


def sparkles(img, pts, size=34):
    s = sparkle(size)
    for x, y in pts:
        paste_center(img, s, x, y)


def finish(img):
    return shadowed(img, 0, 6, 6, opacity=0.3)


def gift_box():
    w, h = 260, 250
    cv = Canvas(w, h)
    # lid
    cv.rrect(40, 92, 180, 140, 16)
    cv.paint(cv.lin(0, 92, 0, 232, [(0, "#FF6A5A"), (1, "#D8302A")]), INK, 5)
    cv.rrect(28, 70, 204, 46, 14)
    cv.paint(cv.lin(0, 70, 0, 116, [(0, "#FF8A6E"), (1, "#E8402E")]), INK, 5)
    for x, y, ww, hh in ((112, 70, 36, 162),):
        cv.rrect(x, y, ww, hh, 6)
        cv.paint(cv.lin(x, 0, x + ww, 0, [(0, "#FFE87A"), (1, "#F0B21A")]), INK, 4)
    cv.rrect(40, 140, 180, 26, 4)
    cv.paint(cv.lin(0, 140, 0, 166, [(0, "#FFE87A"), (1, "#F0B21A")]), INK, 4)
    c = cv.ctx
    for sx in (-1, 1):  # bow loops
        c.move_to(130, 70)
        c.curve_to(130 + sx * 20, 20, 130 + sx * 80, 24, 130 + sx * 60, 66)
        c.close_path()
        cv.paint(cv.lin(0, 20, 0, 70, [(0, "#FFE87A"), (1, "#F0B21A")]), INK, 4)
    cv.ellipse(130, 66, 16, 12)
    cv.paint("#F0B21A", INK, 4)
    cv.rrect(52, 120, 10, 90, 5)
    cv.paint((1, 1, 1, 0.3))
    img = cv.pil()
    sparkles(img, [(30, 40), (236, 90), (222, 210)])
    return finish(img)


def piggy_body():
    """The piggy bank itself (300 x 260 drawing space)."""
    w, h = 300, 260
    cv = Canvas(w, h)
    c = cv.ctx
    cv.ellipse(150, 246, 110, 10)
    cv.paint((0.3, 0.15, 0.05, 0.2))
    for x in (90, 200):
        cv.rrect(x - 16, 196, 32, 48, 12)
        cv.paint("#FF8AA6", INK, 5)
    cv.ellipse(148, 148, 118, 92)
    cv.paint(cv.rad(120, 110, 10, 130, [(0, "#FFD0DC"), (1, "#FF86A4")]), INK, 6)
    cv.poly([(70, 80), (84, 34), (118, 70)])
    cv.paint("#FF86A4", INK, 5)
    cv.ellipse(258, 156, 30, 27)
    cv.paint("#FF9AB4", INK, 5)
    for x in (248, 268):
        cv.ellipse(x, 156, 5, 8)
        cv.paint(INK)
    cv.ellipse(206, 118, 8, 10)
    cv.paint(INK)
    cv.ellipse(208, 114, 3, 3)
    cv.paint("#FFFFFF")
    cv.ellipse(222, 150, 14, 8)
    cv.paint((1, 0.4, 0.45, 0.5))
    c.move_to(32, 146)
    c.curve_to(10, 140, 12, 114, 30, 120)
    cv.paint(None, INK, 5)
    cv.rrect(110, 64, 60, 12, 6)
    cv.paint("#8A3A4A")
    cv.ellipse(110, 110, 30, 16)
    cv.paint((1, 1, 1, 0.4))
    return cv.pil()


def piggy_bank():
    img = piggy_body()
    paste_center(img, draw_yuanbao(96), 140, 36)
    paste_center(img, draw_coin(56), 196, 40)
    sparkles(img, [(40, 50), (270, 60)])
    return finish(img)


def surprise_chest():
    w, h = 300, 260
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # Centred and no larger than the picture, so the rays fade out before its edges instead of being cut off.
    paste_center(img, rays(h, (255, 230, 130), 12), w / 2, h / 2)
    cv = Canvas(w, h)
    c = cv.ctx
    cv.rrect(50, 124, 200, 116, 14)
    cv.paint(cv.lin(0, 124, 0, 240, [(0, "#D88A45"), (1, "#9E5A24")]), INK, 5)
    # open lid tilted back
    c.move_to(56, 124)
    c.curve_to(56, 60, 244, 60, 244, 124)
    c.line_to(226, 100)
    c.curve_to(220, 74, 80, 74, 74, 100)
    c.close_path()
    cv.paint(cv.lin(0, 60, 0, 124, [(0, "#E8A060"), (1, "#B06A30")]), INK, 5)
    # glow and treasure inside
    cv.ellipse(150, 126, 96, 20)
    cv.paint(cv.rad(150, 126, 4, 96, [(0, "#FFF8C0"), (1, "#FFC83A")]))
    for x in (50, 232):
        cv.rrect(x, 124, 18, 116, 4)
        cv.paint(cv.lin(0, 124, 0, 240, [(0, "#FFE07A"), (1, "#D89A1A")]), INK, 4)
    cv.rrect(128, 140, 44, 46, 10)
    cv.paint("#FFD23A", INK, 4)
    cv.ellipse(150, 158, 7, 7)
    cv.paint(INK)
    cv.rrect(147, 160, 6, 16, 3)
    cv.paint(INK)
    img.alpha_composite(cv.pil())
    for x, y in ((112, 108), (190, 104)):
        paste_center(img, draw_coin(52), x, y)
    paste_center(img, draw_hongbao(64), 150, 92)
    sparkles(img, [(40, 70), (262, 56), (270, 200)])
    return finish(img)


def offline():
    w, h = 300, 240
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cv = Canvas(w, h)
    c = cv.ctx
    # moon
    c.save()
    c.arc(86, 80, 56, 0, 2 * math.pi)
    c.clip()
    c.rectangle(0, 0, w, h)
    cv.paint(cv.lin(0, 24, 0, 136, [(0, "#FFF4B0"), (1, "#FFD24A")]))
    import cairo
    c.set_operator(cairo.OPERATOR_CLEAR)
    cv.ellipse(116, 60, 48, 48)
    c.fill()
    c.restore()
    # basket of coins
    cv.ellipse(180, 150, 96, 26)
    cv.paint("#E8A460", INK, 5)
    img.alpha_composite(cv.pil())
    r = rng(51)
    for i in range(9):
        paste_center(img, draw_coin(54), 110 + (i % 5) * 34 + r.uniform(-4, 4), 140 - (i // 5) * 22)
    cv2 = Canvas(w, h)
    c2 = cv2.ctx
    c2.move_to(84, 150)
    c2.curve_to(90, 230, 270, 230, 276, 150)
    c2.close_path()
    cv2.paint(cv2.lin(0, 150, 0, 222, [(0, "#E8A460"), (1, "#B8702A")]), INK, 5)
    for k in range(5):
        cv2.line([(104 + k * 38, 160), (110 + k * 36, 212)], (0.5, 0.25, 0.08, 0.35), 3)
    img.alpha_composite(cv2.pil())
    z = text_img("Zz", FONT_TITLE, 44, fill=(120, 140, 220), stroke=3, stroke_fill=(255, 255, 255))
    paste_center(img, z, 170, 40)
    sparkles(img, [(36, 170), (280, 100)], 30)
    return finish(img)


def wallet():
    w, h = 260, 210
    cv = Canvas(w, h)
    c = cv.ctx
    # a bank note peeking out
    c.save()
    c.translate(130, 70)
    c.rotate(-0.12)
    cv.rrect(-80, -40, 160, 80, 8)
    cv.paint("#8ED36A", "#3F8A2A", 4)
    cv.ellipse(0, 0, 22, 22)
    cv.paint(None, "#3F8A2A", 3)
    c.restore()
    cv.rrect(30, 70, 200, 126, 24)
    cv.paint(cv.lin(0, 70, 0, 196, [(0, "#5ED06A"), (1, "#2E9A44")]), INK, 5)
    cv.rrect(150, 106, 90, 56, 18)
    cv.paint(cv.lin(0, 106, 0, 162, [(0, "#4AB85A"), (1, "#267E38")]), INK, 4)
    cv.ellipse(176, 134, 10, 10)
    cv.paint("#FFD23A", INK, 3)
    cv.rrect(44, 80, 96, 8, 4)
    cv.paint((1, 1, 1, 0.35))
    img = cv.pil()
    y = text_img("¥", FONT_TITLE, 40, fill=(40, 110, 40))
    paste_center(img, y, 128, 68)
    paste_center(img, draw_coin(60), 60, 184)
    sparkles(img, [(230, 40), (26, 70)], 30)
    return finish(img)


def stove(locked=False, fire=True):
    w, h = 190, 190
    cv = Canvas(w, h)
    c = cv.ctx
    cv.ellipse(95, 180, 82, 9)
    cv.paint((0.3, 0.15, 0.05, 0.2))
    cv.rrect(18, 80, 154, 96, 16)
    cv.paint(cv.lin(0, 80, 0, 176, [(0, "#E87A5A"), (1, "#B84A32")]), INK, 5)
    for row in range(3):
        for k in range(5):
            x = 26 + k * 30 + (15 if row % 2 else 0)
            if x > 150:
                continue
            cv.rrect(x, 88 + row * 24, 24, 16, 4)
            cv.paint((1, 0.85, 0.75, 0.25))
    cv.rrect(64, 124, 62, 44, 22)
    cv.paint("#4A2A18", INK, 4)
    if not locked and fire:
        for x in (80, 95, 110):
            c.move_to(x, 166)
            c.curve_to(x - 10, 150, x + 6, 142, x, 130)
            c.curve_to(x + 10, 144, x + 10, 156, x, 166)
            cv.paint("#FFB020", "#F05A14", 2.5)
    elif not locked:
        # cold embers: an idle stove reads as waiting, not broken
        for x, r in ((82, 6), (96, 7), (110, 6)):
            cv.ellipse(x, 160, r, 4)
            cv.paint("#8A4426", INK, 1.5)
    # wok on top
    c.move_to(26, 76)
    c.curve_to(40, 112, 150, 112, 164, 76)
    c.close_path()
    cv.paint(cv.lin(0, 76, 0, 104, [(0, "#6A7A8A"), (1, "#34404C")]), INK, 4)
    cv.line([(160, 78), (184, 68)], INK, 9)
    cv.line([(160, 78), (184, 68)], P["wood"], 5)
    img = cv.pil()
    if locked:
        grey = img.convert("LA").convert("RGBA")
        grey.putalpha(img.split()[3])
        img = Image.blend(img, grey, 0.75)
        paste_center(img, outlined(draw_padlock(96), 3), 95, 110)
    return shadowed(img, 0, 3, 3, opacity=0.25)


def steam(w=120, h=96):
    """Puffs of steam rising over a finished dish."""
    cv = Canvas(w, h)
    puffs = ((36, 82, 12), (42, 62, 9), (36, 45, 7), (41, 31, 5), (84, 80, 11), (78, 60, 9), (84, 43, 6),
             (79, 30, 4), (60, 70, 9), (62, 51, 6))
    # outline pass first, fill on top: the puffs merge into one cloud
    for x, y, r in puffs:
        cv.ellipse(x, y, r + 2.5, r + 2.5)
        cv.paint((0.72, 0.66, 0.6, 0.95))
    for x, y, r in puffs:
        cv.ellipse(x, y, r, r)
        cv.paint((1, 1, 1, 1))
    img = cv.pil()
    sparkles(img, [(16, 24), (106, 16)], 22)
    return img


def kitchen_wall():
    """Tiled kitchen wall with a wooden counter along the bottom: the cookers' row stands on it."""
    w, h = 240, 300
    cv = Canvas(w, h)
    cv.rrect(4, 4, w - 8, h - 8, 30)
    cv.paint(cv.lin(0, 4, 0, h, [(0, "#FFF7E4"), (1, "#F6E3BE")]), INK, 4)
    c = cv.ctx
    c.save()
    cv.rrect(10, 10, w - 20, h - 20, 24)
    c.clip()
    for y in range(10, h - 80, 40):
        cv.line([(10, y), (w - 10, y)], "#E9D0A0", 2)
    for row, y in enumerate(range(10, h - 80, 40)):
        for x in range(10 + (20 if row % 2 else 0), w, 40):
            cv.line([(x, y), (x, y + 40)], "#E9D0A0", 2)
    c.restore()
    # counter top and front
    cv.rrect(4, h - 92, w - 8, 26, 10)
    cv.paint(cv.lin(0, h - 92, 0, h - 66, [(0, P["wood"]), (1, "#A8642C")]), INK, 4)
    cv.rrect(12, h - 70, w - 24, 62, 14)
    cv.paint(cv.lin(0, h - 70, 0, h - 8, [(0, "#A8642C"), (1, "#7A431B")]), INK, 4)
    for x in range(40, w - 20, 54):
        cv.line([(x, h - 62), (x, h - 16)], (0.35, 0.18, 0.06, 0.35), 3)
    cv.rrect(40, h - 90, w - 80, 5, 2.5)
    cv.paint((1, 1, 1, 0.35))
    return cv.pil()


def basket():
    """A basket of vegetables: ingredients the dish still needs."""
    w, h = 280, 230
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for ch, x, y, size in (("🥕", 92, 74, 78), ("🌽", 140, 56, 84), ("🍅", 192, 80, 70), ("🥔", 120, 96, 62)):
        paste_center(img, emoji(ch, size), x, y)
    cv = Canvas(w, h)
    c = cv.ctx
    c.move_to(36, 110)
    c.line_to(244, 110)
    c.curve_to(236, 170, 222, 206, 196, 212)
    c.line_to(84, 212)
    c.curve_to(58, 206, 44, 170, 36, 110)
    c.close_path()
    cv.paint(cv.lin(0, 110, 0, 212, [(0, "#E8A85A"), (1, "#B8722E")]), INK, 5)
    for y in (136, 162, 188):
        cv.line([(50, y), (230, y)], (0.48, 0.26, 0.1, 0.45), 3)
    cv.rrect(28, 100, 224, 22, 11)
    cv.paint(cv.lin(0, 100, 0, 122, [(0, "#F4C07A"), (1, "#C8843A")]), INK, 4)
    img.alpha_composite(cv.pil())
    sparkles(img, [(30, 50), (252, 40)], 30)
    return finish(img)


def stove_unlock():
    """A cold stove with a key beside it: the next cooker opens."""
    w, h = 280, 230
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    paste_center(img, stove(fire=False), 130, 124)
    key = emoji("🔑", 84)
    paste_center(img, outlined(key, 4), 220, 66)
    sparkles(img, [(40, 40), (256, 170), (150, 24)])
    return finish(img)


def speedup_big():
    w, h = 260, 220
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cv = Canvas(w, h)
    for k, y in enumerate((80, 110, 140)):
        cv.rrect(16 + k * 8, y, 60 - k * 10, 10, 5)
        cv.paint((0.25, 0.6, 0.95, 0.5))
    img.alpha_composite(cv.pil())
    paste_center(img, outlined(draw_speedup(200), 4), 150, 112)
    sparkles(img, [(240, 40), (236, 190)], 30)
    return finish(img)


def unlock_land():
    w, h = 280, 220
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    soil = plot_soil()
    paste_center(img, soil, 140, 130)
    key = emoji("🔑", 84)
    paste_center(img, outlined(key, 4), 200, 70)
    sparkles(img, [(40, 46), (246, 150), (120, 30)])
    return finish(img)


def net_error():
    w, h = 260, 210
    cv = Canvas(w, h)
    c = cv.ctx
    # cloud
    for x, y, r in ((86, 110, 50), (140, 86, 62), (190, 112, 46)):
        cv.ellipse(x, y, r, r)
        cv.paint("#DDEBF8", "#8AA6C4", 4)
    cv.rrect(40, 110, 190, 56, 28)
    cv.paint("#DDEBF8", "#8AA6C4", 4)
    for x, y, r in ((86, 110, 46), (140, 86, 58), (190, 112, 42)):
        cv.ellipse(x, y, r, r)
        cv.paint("#EEF6FF")
    cv.rrect(44, 114, 182, 48, 24)
    cv.paint("#EEF6FF")
    # wifi arcs, crossed out
    for r in (18, 36, 54):
        c.arc(136, 150, r, math.pi * 1.2, math.pi * 1.8)
        cv.paint(None, "#8AA6C4", 8)
    cv.ellipse(136, 150, 7, 7)
    cv.paint("#8AA6C4")
    cv.ellipse(200, 150, 26, 26)
    cv.paint(cv.lin(0, 124, 0, 176, [(0, "#FF7A5A"), (1, "#E0402A")]), "#FFFFFF", 4)
    cv.line([(190, 140), (210, 160)], "#FFFFFF", 6)
    cv.line([(210, 140), (190, 160)], "#FFFFFF", 6)
    return finish(cv.pil())


def coin_pile():
    w, h = 260, 200
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    r = rng(61)
    rows = [(5, 160), (4, 126), (3, 92), (2, 60)]
    for n, y in rows:
        for i in range(n):
            x = 130 + (i - (n - 1) / 2) * 44 + r.uniform(-3, 3)
            paste_center(img, draw_coin(62), x, y + r.uniform(-3, 3))
    sparkles(img, [(30, 60), (236, 40)], 30)
    return finish(img)


def hongbao_big():
    w, h = 280, 340
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # As wide as the picture, so the rays fade out before its edges instead of being cut off there.
    paste_center(img, rays(w, (255, 220, 120), 12), 140, 170)
    hb = draw_hongbao(300)
    paste_center(img, hb, 140, 180)
    sparkles(img, [(30, 60), (250, 80), (240, 300)])
    return finish(img)


def avatar_frame():
    s = 150
    cv = Canvas(s, s)
    cx = cv.ctx
    cx.arc(75, 75, 64, 0, 2 * math.pi)
    cx.arc_negative(75, 75, 54, 2 * math.pi, 0)
    cv.paint(cv.lin(0, 8, 0, 142, [(0, "#FFE87A"), (1, "#E89A12")]))
    cx.arc(75, 75, 64, 0, 2 * math.pi)
    cv.paint(None, INK, 4)
    cx.arc(75, 75, 54, 0, 2 * math.pi)
    cv.paint(None, INK, 3)
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.3)


def avatar_default():
    from npc import CUSTOMERS, figure
    s = 108
    fig = figure(CUSTOMERS[1], "walk2")
    head = fig.crop((0, 0, 130, 100))
    bg = Canvas(s, s)
    bg.ellipse(54, 54, 54, 54)
    bg.paint(bg.lin(0, 0, 0, s, [(0, "#BFE9FF"), (1, "#7FC8F0")]))
    img = bg.pil()
    head = head.resize((int(130 * 1.05), int(100 * 1.05)), Image.LANCZOS)
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    layer.alpha_composite(head, (s // 2 - head.width // 2 - 2, 8))
    mask = Image.new("L", (s, s), 0)
    from PIL import ImageDraw
    ImageDraw.Draw(mask).ellipse((0, 0, s - 1, s - 1), fill=255)
    layer.putalpha(Image.composite(layer.split()[3], mask, mask))
    img.alpha_composite(layer)
    img.putalpha(Image.composite(img.split()[3], mask, mask))
    return img


def wx_head():
    """The stand-in WeChat account's head picture, served by the local game server."""
    from npc import CUSTOMERS, figure
    s = 132
    fig = figure(CUSTOMERS[2], "walk2")
    head = fig.crop((0, 0, 130, 104)).resize((int(130 * 1.3), int(104 * 1.3)), Image.LANCZOS)
    bg = Canvas(s, s)
    bg.rrect(0, 0, s, s, 0.01)
    bg.paint(bg.lin(0, 0, 0, s, [(0, "#D8F5B0"), (1, "#8ED36A")]))
    img = bg.pil()
    for k in range(6):  # soft sun rays behind the face
        paste_center(img, sparkle(18), 14 + k * 21, 14 + (k % 2) * 10)
    img.alpha_composite(head, (s // 2 - head.width // 2, s - head.height + 8))
    # Round like the game's own avatar, so it sits in the same frame.
    from PIL import ImageDraw
    mask = Image.new("L", (s, s), 0)
    ImageDraw.Draw(mask).ellipse((0, 0, s - 1, s - 1), fill=255)
    img.putalpha(Image.composite(img.split()[3], mask, mask))
    return img


def balance_card(kind):
    """A balance card of the cash-out panel: red packets or yuanbao, the icon at its left."""
    w, h = 320, 150
    cv = Canvas(w, h)
    top, bottom = (("#FFC2A8", "#FF8A6E") if kind == "hong" else ("#FFE45A", "#F5A81A"))
    cv.rrect(8, 8, w - 16, h - 20, 30)
    cv.paint(cv.lin(0, 8, 0, h - 12, [(0, top), (1, bottom)]), INK, 5)
    cv.rrect(40, 16, w - 80, 6, 3)
    cv.paint((1, 1, 1, 0.5))
    img = cv.pil()
    icon = draw_hongbao(110) if kind == "hong" else draw_yuanbao(110)
    paste_center(img, icon, 64, 66)
    sparkles(img, [(w - 36, 30), (w - 60, 104)], 24)
    return shadowed(img, 0, 4, 4, opacity=0.3)


def cash_option(on):
    """An amount tile of the cash-out panel (9-sliced); the selected one glows orange."""
    w, h = 150, 120
    cv = Canvas(w, h)
    cv.rrect(6, 6, w - 12, h - 16, 24)
    if on:
        cv.paint(cv.lin(0, 6, 0, h, [(0, "#FFF3C4"), (1, "#FFD36A")]), "#E8742A", 5)
    else:
        cv.paint(cv.lin(0, 6, 0, h, [(0, "#FFFFFF"), (1, "#FFF3DE")]), "#E6C690", 3.5)
    cv.rrect(30, 12, w - 60, 5, 2.5)
    cv.paint((1, 1, 1, 0.6))
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.22)


def stamp():
    s = 120
    cv = Canvas(s, s)
    cv.ctx.save()
    cv.ctx.translate(60, 60)
    cv.ctx.rotate(-0.3)
    cv.ellipse(0, 0, 52, 52)
    cv.paint(None, (0.9, 0.2, 0.15, 0.9), 6)
    cv.ellipse(0, 0, 42, 42)
    cv.paint(None, (0.9, 0.2, 0.15, 0.9), 2.5)
    cv.ctx.restore()
    img = cv.pil()
    t = text_img("已签", FONT_TITLE, 38, fill=(230, 50, 40)).rotate(17, resample=Image.BICUBIC, expand=True)
    paste_center(img, t, 60, 60)
    return img


def order_strip():
    w, h = 200, 120
    cv = Canvas(w, h)
    cv.rrect(6, 16, w - 12, h - 24, 22)
    cv.paint(cv.lin(0, 16, 0, h, [(0, "#FFFDF4"), (1, "#FFEFD0")]), "#C8813A", 4)
    cv.rrect(6, 16, w - 12, 30, 14)
    cv.paint(cv.lin(0, 16, 0, 46, [(0, "#FFB347"), (1, "#E8842A")]))
    cv.rrect(6, 16, w - 12, h - 24, 22)
    cv.paint(None, "#C8813A", 4)
    for x in (40, w - 40):
        cv.ellipse(x, 16, 9, 9)
        cv.paint("#F0503C", INK, 3)
    return shadowed(cv.pil(), 0, 4, 4, opacity=0.3)


# Daily tasks by id: what the player does, and the badge colour.
TASKS = {1: ("📺", "#6CC8FF"), 2: ("🌾", "#9AE06A"), 3: ("🌱", "#79C24A"), 4: ("📋", "#FFB347"),
         5: ("🍳", "#FF7A5A"), 6: (None, "#FFD445"), 7: ("🍲", "#F4B26A"), 8: ("⚡", "#B58CFF")}


def task_badge(em, color, size=96):
    """A daily task's badge: a round coloured tile with the task's glyph."""
    cv = Canvas(size, size)
    m = 6
    cv.ellipse(size / 2, size / 2 + 3, size / 2 - m, size / 2 - m)
    cv.paint(mix(color, "#000000", 0.25))
    cv.ellipse(size / 2, size / 2, size / 2 - m, size / 2 - m)
    cv.paint(cv.lin(0, m, 0, size - m, [(0, mix(color, "#FFFFFF", 0.35)), (1, col(color))]), INK, 4)
    cv.ellipse(size / 2, size * 0.3, size * 0.26, size * 0.1)
    cv.paint((1, 1, 1, 0.35))
    img = cv.pil()
    glyph = emoji(em, int(size * 0.52)) if em else draw_coin(int(size * 0.5))  # selling earns coins
    paste_center(img, glyph, size / 2, size / 2 + 1)
    return shadowed(img, 0, 3, 3, opacity=0.3)


def clock_day_badge(size=96):
    """A clock-in milestone's badge: a calendar page; the cell writes the day count on it."""
    cv = Canvas(size, size)
    cv.rrect(10, 16, size - 20, size - 24, 14)
    cv.paint(cv.lin(0, 16, 0, size - 8, [(0, "#FFFFFF"), (1, "#FFF4DC")]), INK, 4)
    cv.rrect(10, 16, size - 20, 26, 12)
    cv.paint(cv.lin(0, 16, 0, 42, [(0, "#FF7A5A"), (1, "#E0402A")]), INK, 4)
    for x in (30, size - 30):
        cv.rrect(x - 4, 8, 8, 18, 4)
        cv.paint("#8A97A6", INK, 2)
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.3)


def build():
    from ui import sliced
    for tid, (em, color) in TASKS.items():
        save(task_badge(em, color), f"Icon/Task/{tid}.png")
    save(clock_day_badge(), "UI/clock_day.png")
    for name, fn in (("gift_box", gift_box), ("piggy_bank", piggy_bank), ("surprise_chest", surprise_chest),
                     ("offline", offline), ("wallet", wallet), ("speedup", speedup_big),
                     ("unlock_land", unlock_land), ("net_error", net_error), ("coin_pile", coin_pile),
                     ("hongbao_big", hongbao_big)):
        save(fn(), f"UI/Art/{name}.png")
    save(stove(), "UI/Art/stove.png")
    save(stove(True), "UI/Art/stove_locked.png")
    save(stove(fire=False), "UI/Art/stove_idle.png")
    save(steam(), "UI/Art/steam.png")
    save(basket(), "UI/Art/basket.png")
    save(stove_unlock(), "UI/Art/stove_unlock.png")
    sliced(kitchen_wall(), "UI/kitchen_wall.png", (60, 60, 60, 100))
    save(avatar_frame(), "UI/avatar_frame.png")
    save(avatar_default(), "UI/avatar_default.png")
    save(stamp(), "UI/stamp_signed.png")
    save(balance_card("hong"), "UI/Art/cash_card_hong.png")
    save(balance_card("gold"), "UI/Art/cash_card_gold.png")
    sliced(cash_option(True), "UI/cash_option_on.png", (36, 36, 36, 40))
    sliced(cash_option(False), "UI/cash_option_off.png", (36, 36, 36, 40))
    # Served by the local game server as the stand-in WeChat account's picture (not a client asset).
    save(wx_head(), "../server/data/avatars/farmer.png")
    sliced(order_strip(), "UI/order_strip.png", (48, 56, 48, 40))


if __name__ == "__main__":
    build()
