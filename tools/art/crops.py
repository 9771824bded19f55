"""World crop looks: a growing and a ripe picture per crop, laid over the plot's soil.

Each picture is 200 x 150 px (2 x 1.5 world units), plants in two rows of three,
meant to hang at the plot's centre raised by 0.12 units."""
import math

from artlib import Canvas, P, emoji, outlined, paste_center, rng, save, shadowed
from icons import CROPS, draw_pumpkin
from PIL import Image

W, H = 200, 150
SPOTS = [(40, 62), (100, 58), (160, 62), (40, 112), (100, 108), (160, 112)]  # plant feet

# leaf style, leaf colour, produce emoji (None: drawn), produce scale
STYLE = {
    20001: ("blade", "#8CCB3A"), 20002: ("blade", "#5DB836"), 20003: ("feather", "#5DB836"),
    20004: ("round", "#4FA83A"), 20005: ("round", "#5DB836"), 20006: ("broad", "#8ED35A"),
    20007: ("round", "#4A9A3A"), 20008: ("broad", "#5DB836"), 20009: ("round", "#4FA83A"),
    20010: ("broad", "#4FA83A"), 20011: ("round", "#4A9A3A"), 20012: ("vine", "#5DB836"),
}


def leaves(cv, x, y, style, color, s):
    c = cv.ctx
    dark = "#3E7F24"
    if style == "blade":
        for a, l in ((-0.5, 30), (-0.15, 40), (0.2, 36), (0.5, 26)):
            c.move_to(x, y)
            c.curve_to(x + math.sin(a) * l * s * 0.4, y - l * s * 0.6, x + math.sin(a) * l * s, y - l * s * 0.9,
                       x + math.sin(a) * l * s * 1.3, y - l * s)
            cv.paint(None, dark, 7 * s)
            c.move_to(x, y)
            c.curve_to(x + math.sin(a) * l * s * 0.4, y - l * s * 0.6, x + math.sin(a) * l * s, y - l * s * 0.9,
                       x + math.sin(a) * l * s * 1.3, y - l * s)
            cv.paint(None, color, 4.5 * s)
    elif style == "feather":
        for a in (-0.55, -0.2, 0.2, 0.55):
            ex, ey = x + math.sin(a) * 30 * s, y - math.cos(a) * 30 * s
            cv.line([(x, y), (ex, ey)], dark, 3 * s)
            for k in range(3):
                t = 0.45 + k * 0.25
                cv.ellipse(x + (ex - x) * t, y + (ey - y) * t, 7 * s, 5 * s)
                cv.paint(color, dark, 1.8 * s)
    elif style in ("round", "vine"):
        pts = ((-14, -10), (14, -10), (0, -22), (-8, -30), (9, -30)) if style == "round" else \
              ((-18, -8), (16, -10), (-4, -18), (10, -24))
        for dx, dy in pts:
            cv.ellipse(x + dx * s, y + dy * s, 11 * s, 9 * s)
            cv.paint(color, dark, 2.5 * s)
            cv.line([(x + dx * s - 5 * s, y + dy * s), (x + dx * s + 5 * s, y + dy * s - 2 * s)], (1, 1, 1, 0.35), 1.6 * s)
        cv.line([(x, y), (x, y - 24 * s)], dark, 3 * s)
    elif style == "broad":
        for dx, dy, rx in ((-16, -12, 17), (16, -12, 17), (0, -20, 16)):
            cv.ellipse(x + dx * s, y + dy * s, rx * s, 12 * s)
            cv.paint(color, dark, 2.8 * s)
            cv.line([(x + dx * s * 0.3, y + dy * s * 0.5), (x + dx * s * 1.4, y + dy * s)], dark, 1.6 * s)


def mound(cv, x, y):
    cv.ellipse(x, y, 20, 7)
    cv.paint((0.35, 0.18, 0.06, 0.35))


def growing(cid):
    style, color = STYLE[cid]
    cv = Canvas(W, H)
    for x, y in SPOTS:
        mound(cv, x, y)
        leaves(cv, x, y, style, color, 0.8)
    img = cv.pil()
    # a hint of what is coming: small unripe buds
    bud = {20004: "#9CCB4A", 20009: "#FFFFFF", 20011: "#8CC43A", 20007: "#B58AD6", 20012: "#9CCB4A"}.get(cid)
    if bud:
        cv2 = Canvas(W, H)
        for x, y in SPOTS:
            cv2.ellipse(x + 6, y - 20, 5, 5)
            cv2.paint(bud, "#3E7F24", 1.5)
        img.alpha_composite(cv2.pil())
    return shadowed(img, 0, 2, 2, opacity=0.25)


def produce(cid, size):
    if cid == 20008:
        return draw_pumpkin(size)
    return emoji(CROPS[cid][1], size)


def ripe(cid):
    style, color = STYLE[cid]
    cv = Canvas(W, H)
    for x, y in SPOTS:
        mound(cv, x, y)
        leaves(cv, x, y, style, color, 1.0)
    img = cv.pil()
    size = {20001: 50, 20002: 48, 20006: 46, 20008: 46, 20010: 46}.get(cid, 40)
    p = outlined(produce(cid, size), 2)
    for i, (x, y) in enumerate(SPOTS):
        q = p if i % 2 == 0 else p.transpose(Image.FLIP_LEFT_RIGHT)
        lift = {20001: 14, 20002: 12, 20003: 8, 20005: 6, 20006: 10, 20008: 10, 20010: 8}.get(cid, 16)
        paste_center(img, q, x, y - lift - q.height / 4)
    # sparkle marks ripeness
    from world import sparkle
    s = sparkle(26)
    for x, y in ((18, 20), (182, 30), (120, 12)):
        paste_center(img, s, x, y)
    return shadowed(img, 0, 3, 3, opacity=0.3)


def build():
    for cid in CROPS:
        save(growing(cid), f"Crop/{cid}_grow.png")
        save(ripe(cid), f"Crop/{cid}_ripe.png")


if __name__ == "__main__":
    build()
