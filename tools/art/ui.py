"""The shared UI kit: 9-slice frames and buttons, tabs, sliders, toggles, list cells,
reward popup pieces, progress ring, HUD buttons, splash screen and tutorial pieces.

SLICES records every 9-slice border; it is written to assets/UI/slices.json in the order the
templates' Image `border` takes ([left, bottom, right, top], px) and documented in docs/art.md."""
import json
import math
import os

from artlib import (ASSETS, FONT_BODY, FONT_TITLE, Canvas, P, blit, col, emoji, fit, mix, outlined, pad,
                    paste_center, rng, save, shadowed, text_img)
from PIL import Image

INK = P["ink"]
SLICES = {}


def sliced(img, rel, border):
    """Save a 9-slice picture and remember its border, given here as (left, top, right, bottom)."""
    if isinstance(border, int):
        border = (border, border, border, border)
    l, t, r, b = border
    SLICES[rel] = [l, b, r, t]
    return save(img, rel)


# --- frames --------------------------------------------------------------------------

def panel_bg():
    s, m = 200, 12  # m: room for the soft shadow
    cv = Canvas(s, s)
    cv.rrect(m, m + 4, s - 2 * m, s - 2 * m, 44)
    cv.paint(cv.lin(0, m, 0, s - m, [(0, "#FFB347"), (1, "#E8842A")]), INK, 5)
    cv.rrect(m + 12, m + 14, s - 2 * m - 24, s - 2 * m - 26, 32)
    cv.paint(cv.lin(0, m + 14, 0, s - m, [(0, P["paper"]), (1, P["cream"])]), "#C8813A", 3)
    # The gloss starts past the corner curves, or it runs over the outline there.
    cv.rrect(m + 36, m + 8, s - 2 * m - 72, 5, 2.5)
    cv.paint((1, 1, 1, 0.55))
    return shadowed(cv.pil(), 0, 6, 6, opacity=0.35)


def panel_inner():
    s = 96
    cv = Canvas(s, s)
    cv.rrect(2, 2, s - 4, s - 4, 22)
    cv.paint(cv.lin(0, 0, 0, s, [(0, "#F3DDB4"), (1, "#F8E8C8")]), "#DDBB86", 3)
    cv.rrect(6, 5, s - 12, 8, 4)
    cv.paint((0.6, 0.4, 0.15, 0.12))
    return cv.pil()


def list_cell():
    w, h = 160, 130
    cv = Canvas(w, h)
    cv.rrect(6, 6, w - 12, h - 14, 26)
    cv.paint(cv.lin(0, 6, 0, h, [(0, "#FFFFFF"), (1, "#FFF6E6")]), "#E6C690", 3.5)
    cv.rrect(14, h - 20, w - 28, 5, 2.5)
    cv.paint((0.8, 0.6, 0.3, 0.15))
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.2)


def title_ribbon():
    w, h = 380, 110
    cv = Canvas(w, h)
    c = cv.ctx
    # tails
    for sx in (1, -1):
        x0 = 10 if sx == 1 else w - 10
        cv.poly([(x0, 44), (x0 + sx * 70, 44), (x0 + sx * 70, 96), (x0, 96), (x0 + sx * 22, 70)])
        cv.paint("#C2321F", INK, 4)
        cv.poly([(x0 + sx * 50, 80), (x0 + sx * 70, 96), (x0 + sx * 70, 80)])
        cv.paint("#8E1E10")
    cv.rrect(44, 14, w - 88, 70, 18)
    cv.paint(cv.lin(0, 14, 0, 84, [(0, "#FF7A5A"), (1, "#E0402A")]), INK, 4.5)
    cv.rrect(58, 22, w - 116, 8, 4)
    cv.paint((1, 1, 1, 0.45))
    c.set_dash([8, 7])
    cv.rrect(52, 36, w - 104, 40, 12)
    cv.paint(None, (1, 0.9, 0.7, 0.6), 2.5)
    c.set_dash([])
    return shadowed(cv.pil(), 0, 4, 4, opacity=0.3)


def btn_close():
    s = 92
    cv = Canvas(s, s)
    cv.ellipse(46, 48, 38, 38)
    cv.paint("#A8241A")
    cv.ellipse(46, 44, 38, 38)
    cv.paint(cv.lin(0, 6, 0, 82, [(0, "#FF7A5A"), (1, "#E0402A")]), INK, 4.5)
    cv.ellipse(46, 26, 22, 9)
    cv.paint((1, 1, 1, 0.35))
    for a, b in (((32, 30), (60, 58)), ((60, 30), (32, 58))):
        cv.line([a, b], INK, 15)
        cv.line([a, b], "#FFFFFF", 9)
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.3)


BUTTONS = {
    "SquareBg/btn_lan.png": ("#6CC8FF", "#2A8EE0", "#1A5E9E"),
    "SquareBg/btn_jianbianhuang.png": ("#FFE45A", "#FFA31A", "#B8660A"),
    "UI/btn_green.png": ("#9AE06A", "#4DB33A", "#2E7A22"),
    "UI/btn_red.png": ("#FF8A6A", "#E8442E", "#9E2414"),
    "UI/btn_grey.png": ("#E0DAD0", "#B4ACA0", "#7A7268"),
}


def button(top, bottom, edge):
    w, h = 200, 100
    cv = Canvas(w, h)
    cv.rrect(6, 12, w - 12, h - 18, 34)
    cv.paint(edge)
    cv.rrect(6, 6, w - 12, h - 20, 34)
    cv.paint(cv.lin(0, 6, 0, h - 14, [(0, top), (1, bottom)]), mix(edge, "#000000", 0.15), 4)
    cv.rrect(22, 12, w - 44, 16, 8)
    cv.paint((1, 1, 1, 0.4))
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.25)


def tab(on):
    w, h = 160, 84
    cv = Canvas(w, h)
    c = cv.ctx
    r = 26
    c.move_to(4, h)
    c.line_to(4, r + 4)
    c.arc(4 + r, r + 4, r, math.pi, 1.5 * math.pi)
    c.arc(w - 4 - r, r + 4, r, 1.5 * math.pi, 2 * math.pi)
    c.line_to(w - 4, h)
    c.close_path()
    if on:
        cv.paint(cv.lin(0, 4, 0, h, [(0, "#FFE45A"), (1, "#FFB020")]), INK, 4)
    else:
        cv.paint(cv.lin(0, 4, 0, h, [(0, "#E8C48A"), (1, "#CFA266")]), "#8A5A2A", 4)
    cv.rrect(20, 12, w - 40, 8, 4)
    cv.paint((1, 1, 1, 0.4 if on else 0.2))
    return cv.pil()


def bar(h, fill, w=120):
    cv = Canvas(w, h)
    r = h / 2
    if fill:
        cv.rrect(2, 2, w - 4, h - 4, r - 2)
        cv.paint(cv.lin(0, 2, 0, h - 2, [(0, "#B6F070"), (1, "#4DB33A")]))
        cv.rrect(8, 5, w - 16, max(2, h * 0.2), h * 0.1)
        cv.paint((1, 1, 1, 0.5))
    else:
        cv.rrect(1, 1, w - 2, h - 2, r - 1)
        cv.paint(cv.lin(0, 0, 0, h, [(0, "#6A4020"), (1, "#8A5A30")]), INK, 2.5)
    return cv.pil()


def toggle(on):
    w, h = 108, 60
    cv = Canvas(w, h)
    cv.rrect(3, 3, w - 6, h - 6, (h - 6) / 2)
    cv.paint(cv.lin(0, 0, 0, h, [(0, "#7FD65A"), (1, "#4DB33A")]) if on else
             cv.lin(0, 0, 0, h, [(0, "#C8C0B4"), (1, "#A49C90")]), INK, 3.5)
    return cv.pil()


def toggle_knob():
    s = 56
    cv = Canvas(s, s)
    cv.ellipse(28, 30, 23, 23)
    cv.paint((0.3, 0.2, 0.1, 0.3))
    cv.ellipse(28, 27, 23, 23)
    cv.paint(cv.lin(0, 4, 0, 50, [(0, "#FFFFFF"), (1, "#EDE4D6")]), INK, 3.5)
    return cv.pil()


def pill():
    w, h = 120, 60
    cv = Canvas(w, h)
    cv.rrect(2, 4, w - 4, h - 8, (h - 8) / 2)
    cv.paint((0.32, 0.18, 0.06, 0.55), (1, 1, 1, 0.6), 2.5)
    return cv.pil()


def toast_bg():
    w, h = 120, 72
    cv = Canvas(w, h)
    cv.rrect(2, 2, w - 4, h - 4, 30)
    # Nearly opaque: toasts float over panels, whose text must not show through them.
    cv.paint((0.18, 0.1, 0.04, 0.92))
    return cv.pil()


def bubble():
    """Plot bubble: a white rounded bubble with a tail at the bottom."""
    w, h = 116, 132
    cv = Canvas(w, h)
    c = cv.ctx
    c.move_to(58, 126)
    c.line_to(44, 100)
    c.line_to(72, 100)
    c.close_path()
    cv.paint("#FFFFFF", INK, 4)
    cv.rrect(6, 6, w - 12, 100, 40)
    cv.paint(cv.lin(0, 6, 0, 106, [(0, "#FFFFFF"), (1, "#FFF2D8")]), INK, 4)
    c.move_to(47, 102)
    c.line_to(69, 102)
    cv.paint(None, "#FFF2D8", 6)
    cv.rrect(24, 14, w - 48, 10, 5)
    cv.paint((1, 1, 1, 0.9))
    return shadowed(cv.pil(), 0, 4, 3, opacity=0.3)


def red_dot():
    cv = Canvas(30, 30)
    cv.ellipse(15, 15, 12, 12)
    cv.paint(cv.lin(0, 3, 0, 27, [(0, "#FF7A5A"), (1, "#E0301A")]), "#FFFFFF", 3)
    return cv.pil()


def progress_ring(fill):
    s = 120
    cv = Canvas(s, s)
    c = s / 2
    if fill:
        cv.ctx.arc(c, c, 48, 0, 2 * math.pi)
        cv.paint(None, "#FFC23A", 14)
        cv.ctx.arc(c, c, 48, 1.05 * math.pi, 1.45 * math.pi)
        cv.paint(None, (1, 1, 0.85, 0.75), 4)
    else:
        cv.ellipse(c, c, 58, 58)
        cv.paint((1, 1, 1, 0.95), INK, 3.5)
        cv.ctx.arc(c, c, 48, 0, 2 * math.pi)
        cv.paint(None, "#E8DCC6", 14)
    return cv.pil()


def slot():
    s = 132
    cv = Canvas(s, s)
    cv.rrect(6, 6, s - 12, s - 12, 28)
    cv.paint(cv.rad(s / 2, s / 2, 10, s * 0.6, [(0, "#FFFBEF"), (1, "#F6E2B8")]), "#D9A55A", 4)
    return cv.pil()


def check():
    s = 64
    cv = Canvas(s, s)
    cv.ellipse(32, 32, 28, 28)
    cv.paint(cv.lin(0, 4, 0, 60, [(0, "#9AE06A"), (1, "#3FA02E")]), "#FFFFFF", 4)
    cv.line([(18, 33), (28, 43), (46, 22)], "#FFFFFF", 8)
    return shadowed(cv.pil(), 0, 2, 2, opacity=0.3)


def plus():
    s = 48
    cv = Canvas(s, s)
    cv.ellipse(24, 24, 20, 20)
    cv.paint(cv.lin(0, 4, 0, 44, [(0, "#9AE06A"), (1, "#3FA02E")]), INK, 3)
    cv.line([(24, 14), (24, 34)], "#FFFFFF", 6)
    cv.line([(14, 24), (34, 24)], "#FFFFFF", 6)
    return cv.pil()


def video_icon():
    """Marks an action that plays a rewarded video (on yellow buttons, left of the caption)."""
    w, h = 56, 44
    cv = Canvas(w, h)
    cv.rrect(3, 3, w - 6, h - 6, 10)
    cv.paint("#FFFFFF", INK, 3)
    cv.poly([(22, 12), (22, 32), (38, 22)])
    cv.paint(P["orange_dk"])
    return cv.pil()


def highlight():
    """A glowing frame for the selected or today's cell."""
    s = 120
    cv = Canvas(s, s)
    for k, a in ((12, 0.18), (8, 0.3), (4, 0.55)):
        cv.rrect(10 - k / 2, 10 - k / 2, s - 20 + k, s - 20 + k, 28 + k / 2)
        cv.paint(None, (1, 0.85, 0.2, a), k)
    cv.rrect(10, 10, s - 20, s - 20, 28)
    cv.paint(None, "#FFC23A", 5)
    return cv.pil()


def spinner():
    s = 80
    cv = Canvas(s, s)
    for k in range(10):
        a = k * 2 * math.pi / 10
        x, y = 40 + 28 * math.cos(a), 40 + 28 * math.sin(a)
        cv.ellipse(x, y, 6, 6)
        cv.paint((1, 0.72, 0.2, 0.25 + 0.75 * k / 9))
    return cv.pil()


# --- HUD feature buttons ---------------------------------------------------------------

def hud_button(em, size=120, slash=False, badge=None):
    cv = Canvas(size, size)
    c = size / 2
    cv.ellipse(c, c + 4, c - 8, c - 8)
    cv.paint("#B8702A")
    cv.ellipse(c, c, c - 8, c - 8)
    cv.paint(cv.lin(0, 8, 0, size - 8, [(0, "#FFF8E6"), (1, "#FFE2A8")]), "#C8813A", 5)
    cv.ellipse(c, c, c - 16, c - 16)
    cv.paint(None, (1, 1, 1, 0.8), 3)
    img = cv.pil()
    e = em if isinstance(em, Image.Image) else emoji(em, int(size * 0.56))
    paste_center(img, e, c, c)
    if slash:
        cv2 = Canvas(size, size)
        cv2.line([(c - 28, c + 28), (c + 28, c - 28)], "#FFFFFF", 12)
        cv2.line([(c - 28, c + 28), (c + 28, c - 28)], P["red"], 7)
        img.alpha_composite(cv2.pil())
    return shadowed(img, 0, 3, 3, opacity=0.3)


def calendar(size=72):
    cv = Canvas(size, size)
    s = size / 72
    cv.ctx.scale(s, s)
    cv.rrect(8, 12, 56, 54, 10)
    cv.paint("#FFFFFF", INK, 3)
    cv.rrect(8, 12, 56, 18, 8)
    cv.paint(P["red"], INK, 3)
    for x in (22, 50):
        cv.rrect(x - 3, 6, 6, 14, 3)
        cv.paint("#8A97A6", INK, 2)
    img = cv.pil()
    paste_center(img, text_img("签", FONT_TITLE, int(34 * s), fill=(220, 70, 40)), 36 * s, 48 * s)
    return img


def piggy(size=80):
    from panels import piggy_body
    from icons import draw_coin
    img = fit(piggy_body(), size, size)
    paste_center(img, draw_coin(int(size * 0.38)), size * 0.47, size * 0.2)
    return img


# --- splash ------------------------------------------------------------------------------

def logo():
    w, h = 600, 300
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cv = Canvas(w, h)
    # wooden sign behind the title
    cv.rrect(40, 60, 520, 190, 60)
    cv.paint(cv.lin(0, 60, 0, 250, [(0, "#FFCB6A"), (1, "#F08A2A")]), INK, 7)
    cv.rrect(62, 78, 476, 154, 46)
    cv.paint(None, (1, 1, 1, 0.5), 4)
    img.alpha_composite(cv.pil())
    t = text_img("田园小馆", FONT_TITLE, 128, fill=(255, 255, 255), stroke=10, stroke_fill=(122, 58, 18))
    paste_center(img, t, w / 2, 150)
    sub = text_img("种菜 · 做饭 · 开小店", FONT_BODY, 30, fill=(255, 248, 230), stroke=3, stroke_fill=(160, 80, 20))
    paste_center(img, sub, w / 2, 226)
    for ch, x, y, sz in (("🌽", 70, 70, 80), ("🍅", 540, 76, 72), ("🥕", 530, 240, 64), ("🍓", 66, 236, 60)):
        paste_center(img, outlined(emoji(ch, sz), 4), x, y)
    return shadowed(img, 0, 8, 8, opacity=0.35)


def splash_bg():
    """The loading screen: the homestead by day, softened, with room for the logo and bar."""
    from world import compose
    w, h = 750, 1624
    base = compose(False, crops={0: "Crop/20004_ripe.png", 1: "Crop/20002_ripe.png", 2: "Crop/20009_ripe.png",
                                 3: "Crop/20001_ripe.png"})
    cv = Canvas(w, h)
    cv.ctx.rectangle(0, 0, w, h)
    # lighter behind the logo, darker at the foot where the bar and the notices sit
    cv.paint(cv.lin(0, 0, 0, h, [(0, (1, 0.97, 0.9, 0.0)), (0.55, (1, 0.95, 0.85, 0.12)),
                                 (0.74, (0.3, 0.17, 0.05, 0.45)), (1, (0.25, 0.14, 0.04, 0.8))]))
    base.alpha_composite(cv.pil())
    return base.convert("RGB").convert("RGBA")


def studio_logo():
    """The company card that fades before the loading screen."""
    w, h = 360, 220
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cv = Canvas(w, h)
    cv.ellipse(180, 80, 64, 64)
    cv.paint(cv.lin(0, 16, 0, 144, [(0, "#9AE06A"), (1, "#3FA02E")]), INK, 5)
    img.alpha_composite(cv.pil())
    paste_center(img, emoji("🌱", 76), 180, 78)
    t = text_img("小院工作室", FONT_TITLE, 48, fill=(91, 52, 22))
    paste_center(img, t, 180, 184)
    return img


def row_icon(em, color):
    """Settings-row badge: a coloured rounded square with a white-outlined glyph."""
    s = 72
    cv = Canvas(s, s)
    cv.rrect(4, 6, s - 8, s - 8, 18)
    cv.paint(mix(color, "#000000", 0.25))
    cv.rrect(4, 3, s - 8, s - 8, 18)
    cv.paint(cv.lin(0, 3, 0, s - 5, [(0, mix(color, "#FFFFFF", 0.3)), (1, col(color))]), INK, 3)
    img = cv.pil()
    paste_center(img, emoji(em, 40), s / 2, s / 2 - 1)
    return img


def arrow_right():
    cv = Canvas(32, 40)
    cv.line([(10, 8), (22, 20), (10, 32)], "#C8813A", 6)
    return cv.pil()


def app_icon(size=512):
    """Launcher and window icon: the house on its field under a bright sky."""
    from world import house
    cv = Canvas(size, size)
    k = size / 512
    cv.ctx.scale(k, k)
    cv.rrect(16, 16, 480, 480, 110)
    cv.paint(cv.lin(0, 16, 0, 496, [(0, "#5EC2FF"), (0.55, "#BDEBFF"), (0.56, "#8ED35A"), (1, "#5FAE38")]))
    cv.ellipse(390, 120, 58, 58)
    cv.paint(cv.rad(380, 110, 6, 62, [(0, "#FFFBD0"), (1, "#FFD23A")]))
    cv.rrect(16, 16, 480, 480, 110)
    cv.paint(None, "#FFFFFF", 14)
    img = cv.pil()
    h = house()
    h = h.resize((int(h.width * 1.15 * k), int(h.height * 1.15 * k)), Image.LANCZOS)
    paste_center(img, h, size * 0.45, size * 0.56)
    for ch, x, y, s in (("🍅", 0.78, 0.8, 0.2), ("🌽", 0.2, 0.82, 0.2)):
        paste_center(img, outlined(emoji(ch, int(size * s)), max(2, int(6 * k))), size * x, size * y)
    mask = Canvas(size, size)
    mask.ctx.scale(k, k)
    mask.rrect(16, 16, 480, 480, 110)
    mask.paint("#FFFFFF")
    a = mask.pil().split()[3]
    from PIL import ImageChops
    img.putalpha(ImageChops.multiply(img.split()[3], a))
    return img


# --- tutorial ---------------------------------------------------------------------------------

def guide_box():
    w, h = 200, 160
    cv = Canvas(w, h)
    cv.rrect(8, 8, w - 16, h - 16, 36)
    cv.paint(cv.lin(0, 8, 0, h, [(0, "#FFFFFF"), (1, "#FFF4DC")]), "#E8842A", 6)
    cv.rrect(22, 18, w - 44, 7, 3.5)
    cv.paint((1, 0.8, 0.5, 0.4))
    return shadowed(cv.pil(), 0, 4, 5, opacity=0.3)


def guide_npc():
    from npc import CUSTOMERS, figure
    fig = figure(CUSTOMERS[2], "wave")
    fig = fig.resize((fig.width * 2, fig.height * 2), Image.LANCZOS)
    return fig


def build():
    sliced(panel_bg(), "UI/panel_bg.png", 64)
    sliced(panel_inner(), "UI/panel_inner.png", 30)
    sliced(list_cell(), "UI/list_cell.png", 40)
    sliced(title_ribbon(), "UI/title_ribbon.png", (120, 0, 120, 0))
    save(btn_close(), "UI/btn_close.png")
    for rel, (a, b, e) in BUTTONS.items():
        sliced(button(a, b, e), rel, (48, 40, 48, 44))
    sliced(tab(True), "UI/tab_on.png", (40, 40, 40, 20))
    sliced(tab(False), "UI/tab_off.png", (40, 40, 40, 20))
    sliced(bar(32, False), "UI/slider_track.png", (16, 0, 16, 0))
    sliced(bar(32, True), "UI/slider_fill.png", (16, 0, 16, 0))
    sliced(bar(18, False, 60), "UI/bar_track_s.png", (9, 0, 9, 0))
    sliced(bar(18, True, 60), "UI/bar_fill_s.png", (9, 0, 9, 0))
    save(toggle(True), "UI/toggle_on.png")
    save(toggle(False), "UI/toggle_off.png")
    save(toggle_knob(), "UI/toggle_knob.png")
    sliced(pill(), "UI/currency_pill.png", (30, 0, 30, 0))
    sliced(toast_bg(), "UI/toast_bg.png", 32)
    save(bubble(), "UI/bubble.png")
    save(red_dot(), "UI/red_dot.png")
    save(progress_ring(False), "UI/progress_ring_bg.png")
    save(progress_ring(True), "UI/progress_ring.png")
    sliced(slot(), "UI/item_slot.png", 40)
    save(check(), "UI/check.png")
    save(video_icon(), "UI/icon_video.png")
    sliced(highlight(), "UI/cell_highlight.png", 44)
    save(spinner(), "UI/spinner.png")
    save(plus(), "UI/btn_plus.png")
    from world import rays
    save(rays(600), "UI/reward_rays.png")
    # main panel feature buttons
    from icons import draw_hongbao
    for name, em in (("tixian", draw_hongbao(72)), ("moneysave", piggy(72)), ("yardmanage", "🏡"),
                     ("kitchen", "🍳"), ("quest", "📋"), ("signin", calendar(72)), ("music", "🎵")):
        save(hud_button(em), f"Icon/Main/{name}.png")
    save(hud_button("🎵", slash=True), "Icon/Main/music_off.png")
    save(hud_button(emoji("🧑‍🌾", 68) if emoji("🧑‍🌾").width > 60 else "👤"), "Icon/Main/personal.png")
    save(logo(), "UI/logo.png")
    for name, em, color in (("agreement", "📄", "#3FA9F5"), ("privacy", "🔒", "#7CCB3F"), ("about", "ℹ", "#9A6BD6"),
                            ("help", "💬", "#FF9A2E"), ("delete_account", "🗑", "#F0503C")):
        save(row_icon(em, color), f"Icon/Setting/{name}.png")
    save(arrow_right(), "UI/arrow_right.png")
    save(app_icon(512), "Icon/app_icon.png")
    save(app_icon(128), "Icon/app_icon_128.png")
    save(splash_bg(), "UI/splash_bg.png")
    save(studio_logo(), "UI/studio_logo.png")
    sliced(guide_box(), "UI/guide_box.png", 48)
    save(outlined(emoji("👆", 96), 4), "UI/guide_finger.png")
    save(guide_npc(), "UI/guide_npc.png")
    import panels  # panel illustrations share the slice table
    panels.build()
    import trade
    trade.build(sliced)
    with open(os.path.join(ASSETS, "UI", "slices.json"), "w", encoding="utf-8") as f:
        json.dump(dict(sorted(SLICES.items())), f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    build()
