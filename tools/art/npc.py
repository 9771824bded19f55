"""Five customers, each with two walking frames (facing right) and a buying pose,
plus the purchase progress ring. Feet touch the bottom edge of every frame."""
import math

from artlib import Canvas, P, emoji, outlined, paste_center, save, shadowed
from PIL import Image

INK = P["ink"]
W, H = 130, 180
SKIN = "#FFD9B8"

CUSTOMERS = {
    1: dict(name="farmer", hair="#5A3A22", top="#3F8FE0", bottom="#2E5FA8", shoes="#6A4A2A", hat="straw",
            accessory="beard"),
    2: dict(name="girl", hair="#7A3E1E", top="#FF8FB0", bottom="#FF6F9A", shoes="#C2321F", hat="pigtails",
            accessory="basket"),
    3: dict(name="grandma", hair="#EDEAE4", top="#9A6BD6", bottom="#7A4FB8", shoes="#5A4636", hat="bun",
            accessory="glasses"),
    4: dict(name="boy", hair="#3A2A1E", top="#5DBE4A", bottom="#E0A040", shoes="#3F6FC8", hat="cap",
            accessory=None),
    5: dict(name="chef", hair="#2A2A2A", top="#FFFFFF", bottom="#4A5A6A", shoes="#2A2A2A", hat="chef",
            accessory="scarf"),
}


def limb(cv, a, b, color, width):
    cv.line([a, b], INK, width + 5)
    cv.line([a, b], color, width)


def figure(cfg, pose):
    cv = Canvas(W, H)
    c = cv.ctx
    front = pose in ("buy", "wave")
    cx = 65
    foot_y = H - 8
    hip_y = foot_y - 34
    # shadow
    cv.ellipse(cx, foot_y + 2, 30, 6)
    cv.paint((0.2, 0.15, 0.05, 0.25))
    # legs
    if pose == "walk1":
        legs = [((cx - 4, hip_y), (cx - 16, foot_y - 4)), ((cx + 4, hip_y), (cx + 16, foot_y - 4))]
    elif pose == "walk2":
        legs = [((cx - 2, hip_y), (cx - 4, foot_y - 4)), ((cx + 2, hip_y), (cx + 6, foot_y - 6))]
    else:
        legs = [((cx - 9, hip_y), (cx - 11, foot_y - 4)), ((cx + 9, hip_y), (cx + 11, foot_y - 4))]
    for a, b in legs:
        limb(cv, a, b, cfg["bottom"] if cfg["name"] != "girl" else SKIN, 11)
        cv.ellipse(b[0] + (0 if front else 4), b[1] + 2, 9, 5.5)
        cv.paint(cfg["shoes"], INK, 2.5)
    # body
    body_top = hip_y - 40
    if cfg["name"] in ("girl", "grandma"):
        cv.poly([(cx - 16, body_top), (cx + 16, body_top), (cx + 24, hip_y + 6), (cx - 24, hip_y + 6)])
        cv.paint(cv.lin(0, body_top, 0, hip_y, [(0, cfg["top"]), (1, cfg["bottom"])]), INK, 3.5)
    else:
        cv.rrect(cx - 19, body_top, 38, 46, 14)
        cv.paint(cfg["top"], INK, 3.5)
        if cfg["name"] == "farmer":  # overall bib
            cv.rrect(cx - 12, body_top + 14, 24, 30, 6)
            cv.paint(cfg["bottom"], INK, 2.5)
            for sx in (-8, 8):
                cv.ellipse(cx + sx, body_top + 18, 2.5, 2.5)
                cv.paint("#FFD23A")
        if cfg["name"] == "chef":  # apron
            cv.rrect(cx - 13, body_top + 12, 26, 32, 6)
            cv.paint("#F0F0F0", INK, 2.5)
    # arms
    sh = (cx, body_top + 10)
    if pose == "walk1":
        arms = [(sh, (cx + 16, body_top + 32)), (sh, (cx - 16, body_top + 30))]
    elif pose == "walk2":
        arms = [(sh, (cx + 6, body_top + 36)), (sh, (cx - 6, body_top + 36))]
    else:
        arms = [((cx - 14, body_top + 10), (cx - 30, body_top - 8)), ((cx + 14, body_top + 10), (cx + 28, body_top + 24))]
    for a, b in arms:
        limb(cv, a, b, cfg["top"] if cfg["top"] != "#FFFFFF" else "#F4F4F4", 9)
        cv.ellipse(b[0], b[1], 6.5, 6.5)
        cv.paint(SKIN, INK, 2.5)
    if cfg["accessory"] == "scarf":
        cv.rrect(cx - 16, body_top - 2, 32, 10, 5)
        cv.paint("#F0503C", INK, 2.5)
    # head
    hy = body_top - 30
    hx = cx + (0 if front else 3)
    if cfg["hat"] == "pigtails":
        for sx in (-1, 1):
            cv.ellipse(hx + sx * 34, hy + 6, 11, 15)
            cv.paint(cfg["hair"], INK, 3)
    if cfg["hat"] == "bun":
        cv.ellipse(hx - (0 if front else 12), hy - 32, 14, 12)
        cv.paint(cfg["hair"], INK, 3)
    cv.ellipse(hx, hy, 33, 31)
    cv.paint(SKIN, INK, 3.5)
    # hair
    c.save()
    c.move_to(hx - 33, hy)
    c.curve_to(hx - 34, hy - 40, hx + 34, hy - 42, hx + 33, hy - 2)
    c.curve_to(hx + 18, hy - 16, hx - 6 + (0 if front else 8), hy - 18, hx - 33, hy)
    c.close_path()
    cv.paint(cfg["hair"], INK, 3)
    c.restore()
    # face
    ex = hx + (0 if front else 8)
    if front:
        for sx in (-11, 11):
            c.move_to(ex + sx - 6, hy + 4)
            c.curve_to(ex + sx - 3, hy - 3, ex + sx + 3, hy - 3, ex + sx + 6, hy + 4)
            cv.paint(None, INK, 3)
        c.move_to(ex - 7, hy + 12)
        c.curve_to(ex - 4, hy + 20, ex + 4, hy + 20, ex + 7, hy + 12)
        c.close_path()
        cv.paint("#E0503C", INK, 2)
    else:
        for sx in (-6, 14):
            cv.ellipse(ex + sx, hy + 2, 3.8, 4.8)
            cv.paint(INK)
            cv.ellipse(ex + sx + 1.2, hy + 0.5, 1.3, 1.3)
            cv.paint("#FFFFFF")
        c.move_to(ex + 1, hy + 13)
        c.curve_to(ex + 4, hy + 17, ex + 9, hy + 17, ex + 12, hy + 13)
        cv.paint(None, INK, 2.5)
    for sx in ((-18, 22) if not front else (-20, 20)):
        cv.ellipse(ex + sx, hy + 11, 6, 3.5)
        cv.paint((1, 0.45, 0.45, 0.45))
    if cfg["accessory"] == "glasses":
        for sx in ((-6, 14) if not front else (-11, 11)):
            cv.ellipse(ex + sx, hy + 2, 8, 7)
            cv.paint(None, "#6A4A2A", 2.5)
    if cfg["accessory"] == "beard":
        c.move_to(ex - 14, hy + 14)
        c.curve_to(ex - 10, hy + 30, ex + 12, hy + 30, ex + 16, hy + 14)
        c.curve_to(ex + 8, hy + 20, ex - 6, hy + 20, ex - 14, hy + 14)
        cv.paint(cfg["hair"], INK, 2)
    # hats
    if cfg["hat"] == "straw":
        cv.ellipse(hx, hy - 18, 46, 10)
        cv.paint("#F2C65A", INK, 3)
        c.move_to(hx - 24, hy - 20)
        c.curve_to(hx - 24, hy - 50, hx + 24, hy - 50, hx + 24, hy - 20)
        c.close_path()
        cv.paint("#F7D474", INK, 3)
        cv.rrect(hx - 24, hy - 28, 48, 8, 3)
        cv.paint("#E0503C")
    elif cfg["hat"] == "cap":
        c.move_to(hx - 32, hy - 10)
        c.curve_to(hx - 32, hy - 44, hx + 30, hy - 44, hx + 30, hy - 10)
        c.close_path()
        cv.paint("#F0503C", INK, 3)
        cv.ellipse(hx + (0 if front else 30), hy - 10, 20 if not front else 30, 6)
        cv.paint("#C2321F", INK, 3)
    elif cfg["hat"] == "chef":
        cv.rrect(hx - 22, hy - 40, 44, 22, 6)
        cv.paint("#FFFFFF", INK, 3)
        for sx in (-14, 0, 14):
            cv.ellipse(hx + sx, hy - 48, 14, 14)
            cv.paint("#FFFFFF", INK, 3)
        cv.rrect(hx - 20, hy - 42, 40, 18, 5)
        cv.paint("#FFFFFF")
    img = cv.pil()
    if cfg["accessory"] == "basket" and not front:
        b = emoji("🧺", 30)
        img.alpha_composite(b, (int(cx + 8), int(body_top + 18)))
    if pose == "buy":
        bag = emoji("🛍", 34)
        img.alpha_composite(bag, (int(cx - 50), int(body_top - 30)))
        paste_center(img, emoji("❤", 18), cx + 30, hy - 40)
    return shadowed(img, 0, 2, 2, opacity=0.25)


def ring(fill):
    s = 72
    cv = Canvas(s, s)
    c = s / 2
    if fill:
        cv.ctx.arc(c, c, 27, 0, 2 * math.pi)
        cv.paint(None, "#FFC23A", 10)
        cv.ctx.arc(c, c, 27, math.pi, 1.6 * math.pi)
        cv.paint(None, (1, 1, 0.85, 0.8), 3)
    else:
        cv.ellipse(c, c, 34, 34)
        cv.paint((1, 1, 1, 0.92), INK, 3)
        cv.ctx.arc(c, c, 27, 0, 2 * math.pi)
        cv.paint(None, "#E8DCC6", 10)
    img = cv.pil()
    if not fill:
        from icons import draw_coin
        paste_center(img, draw_coin(30), c, c)
    return img


def build():
    for n, cfg in CUSTOMERS.items():
        for pose in ("walk1", "walk2", "buy"):
            save(figure(cfg, pose), f"NPC/npc0{n}_{pose}.png")
    save(ring(False), "NPC/ring_bg.png")
    save(ring(True), "NPC/ring_fill.png")


if __name__ == "__main__":
    build()
