"""Renders the style guide's sample sheet (docs/art-sample.png) and the world previews
(docs/art-world-day.png, docs/art-world-night.png) from the committed assets."""
import json
import os

from artlib import ASSETS, FONT_BODY, FONT_TITLE, ROOT, paste_center, text_img
from PIL import Image, ImageDraw

SLICES = None


def load(rel):
    return Image.open(os.path.join(ASSETS, rel)).convert("RGBA")


def nine(rel, w, h):
    """Stretch a 9-slice picture to w x h the way the engine draws it."""
    global SLICES
    if SLICES is None:
        with open(os.path.join(ASSETS, "UI", "slices.json"), encoding="utf-8") as f:
            SLICES = json.load(f)
    img = load(rel)
    l, b, r, t = SLICES[rel]
    W, H = img.size
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    xs = [(0, l, 0, l), (l, W - r, l, w - r), (W - r, W, w - r, w)]
    ys = [(0, t, 0, t), (t, H - b, t, h - b), (H - b, H, h - b, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if sx1 <= sx0 or sy1 <= sy0 or dx1 <= dx0 or dy1 <= dy0:
                continue
            piece = img.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.BILINEAR)
            out.alpha_composite(piece, (dx0, dy0))
    return out


def label(dst, text, x, y, size=30, fill=(91, 52, 22), font=FONT_BODY, stroke=0, stroke_fill=(0, 0, 0)):
    paste_center(dst, text_img(text, font, size, fill=fill, stroke=stroke, stroke_fill=stroke_fill), x, y)


def button(dst, rel, x, y, w, h, text, stroke):
    dst.alpha_composite(nine(rel, w, h), (x, y))
    label(dst, text, x + w / 2, y + h / 2 - 4, 34, (255, 255, 255), FONT_TITLE, 3, stroke)


def sample_sheet():
    W, H = 1500, 1624
    out = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    world = load("UI/splash_bg.png")
    out.alpha_composite(world, (0, 0))
    out.alpha_composite(world, (750, 0))
    dim = Image.new("RGBA", (W, H), (30, 20, 10, 140))
    out.alpha_composite(dim)

    # --- a list panel (warehouse style) ---
    px, py, pw, ph = 40, 180, 670, 980
    out.alpha_composite(nine("UI/panel_bg.png", pw, ph), (px, py))
    rib = nine("UI/title_ribbon.png", 420, 110)
    out.alpha_composite(rib, (px + (pw - 420) // 2, py - 44))
    label(out, "仓库", px + pw / 2, py + 2, 44, (255, 255, 255), FONT_TITLE, 4, (150, 40, 20))
    out.alpha_composite(load("UI/btn_close.png"), (px + pw - 70, py - 22))
    # tabs
    for i, (t, on) in enumerate((("作物", True), ("美食", False))):
        tab = nine("UI/tab_on.png" if on else "UI/tab_off.png", 180, 76)
        out.alpha_composite(tab, (px + 60 + i * 190, py + 84))
        label(out, t, px + 150 + i * 190, py + 124, 32, (120, 60, 10) if on else (110, 80, 50), FONT_TITLE)
    out.alpha_composite(nine("UI/panel_inner.png", pw - 80, 640), (px + 40, py + 158))
    items = [20004, 20002, 20009, 20001, 30003, 30008]
    names = ["番茄", "玉米", "草莓", "小麦", "番茄炒蛋", "草莓蛋糕"]
    for i, (iid, nm) in enumerate(zip(items, names)):
        cx, cy = px + 66 + (i % 3) * 186, py + 184 + (i // 3) * 300
        out.alpha_composite(nine("UI/list_cell.png", 172, 280), (cx, cy))
        out.alpha_composite(nine("UI/item_slot.png", 132, 132), (cx + 20, cy + 18))
        paste_center(out, load(f"Icon/Item/{iid}.png"), cx + 86, cy + 84)
        label(out, nm, cx + 86, cy + 176, 28)
        label(out, f"x{(i + 2) * 3}", cx + 86, cy + 214, 26, (200, 110, 20), FONT_TITLE)
        coin = load("Icon/coin_s.png")
        out.alpha_composite(coin, (cx + 40, cy + 226))
        label(out, f"{(i + 1) * 12}", cx + 112, cy + 248, 26, (120, 70, 20), FONT_TITLE)
    # slider + toggle row
    sy = py + 820
    label(out, "出售数量", px + 120, sy + 16, 28)
    out.alpha_composite(nine("UI/slider_track.png", 300, 32), (px + 200, sy))
    out.alpha_composite(nine("UI/slider_fill.png", 190, 32), (px + 200, sy))
    out.alpha_composite(load("UI/toggle_knob.png"), (px + 362, sy - 12))
    out.alpha_composite(load("UI/toggle_on.png"), (px + 530, sy - 14))
    out.alpha_composite(load("UI/toggle_knob.png"), (px + 580, sy - 12))
    button(out, "SquareBg/btn_lan.png", px + 60, py + ph - 130, 260, 100, "一键出售", (20, 80, 150))
    button(out, "SquareBg/btn_jianbianhuang.png", px + pw - 320, py + ph - 130, 260, 100, "双倍出售", (170, 90, 10))

    # --- HUD strip on the second world ---
    ox = 750
    for i, (ic, v) in enumerate((("hongbao", "12.3K"), ("coin", "8,650"), ("yuanbao", "320"))):
        x = ox + 30 + i * 240
        out.alpha_composite(nine("UI/currency_pill.png", 210, 60), (x, 40))
        paste_center(out, load(f"Icon/{ic}.png").resize((72, 72), Image.LANCZOS), x + 20, 70)
        label(out, v, x + 120, 68, 34, (255, 255, 255), FONT_TITLE, 3, (90, 45, 10))
        out.alpha_composite(load("UI/btn_plus.png"), (x + 168, 46))
    for i, n in enumerate(("signin", "quest", "tixian", "moneysave")):
        out.alpha_composite(load(f"Icon/Main/{n}.png"), (ox + 620, 130 + i * 140))
        label(out, ("签到", "任务", "提现", "存钱罐")[i], ox + 680, 250 + i * 140, 26, (255, 255, 255), FONT_TITLE, 3,
              (90, 45, 10))

    # --- reward popup ---
    rx, ry, rw, rh = ox + 90, 760, 570, 520
    paste_center(out, load("UI/reward_rays.png"), rx + rw / 2, ry + 170)
    out.alpha_composite(nine("UI/panel_bg.png", rw, rh), (rx, ry))
    out.alpha_composite(nine("UI/title_ribbon.png", 380, 110), (rx + (rw - 380) // 2, ry - 44))
    label(out, "恭喜获得", rx + rw / 2, ry + 2, 44, (255, 255, 255), FONT_TITLE, 4, (150, 40, 20))
    for i, (ic, v) in enumerate((("hongbao", "+1500"), ("coin", "+200"))):
        x = rx + 110 + i * 210
        out.alpha_composite(nine("UI/item_slot.png", 150, 150), (x, ry + 100))
        paste_center(out, load(f"Icon/{ic}.png"), x + 75, ry + 172)
        label(out, v, x + 75, ry + 286, 34, (220, 90, 20), FONT_TITLE)
    button(out, "UI/btn_green.png", rx + 150, ry + rh - 140, 270, 100, "开心收下", (30, 100, 20))
    # bubble, signboard, padlock, ring over the world
    b = load("UI/bubble.png")
    paste_center(b, load("Icon/icon_liandao.png").resize((64, 64), Image.LANCZOS), 58, 46)
    label(b, "收获", 58, 86, 22, (120, 60, 10), FONT_TITLE)
    out.alpha_composite(b, (ox + 40, 1350))
    out.alpha_composite(load("Other/td_jiesuomupai.png"), (ox + 190, 1330))
    out.alpha_composite(load("Other/icon_suo.png"), (ox + 400, 1390))
    out.alpha_composite(load("UI/progress_ring_bg.png"), (ox + 500, 1370))
    ring = load("UI/progress_ring.png")
    mask = Image.new("L", ring.size, 0)
    ImageDraw.Draw(mask).pieslice((0, 0, ring.width, ring.height), -90, 150, fill=255)
    ring.putalpha(Image.composite(ring.split()[3], mask, mask))
    out.alpha_composite(ring, (ox + 500, 1370))
    paste_center(out, load("Icon/coin.png").resize((56, 56), Image.LANCZOS), ox + 560, 1430)
    t = nine("UI/toast_bg.png", 330, 72)
    label(t, "升级成功", 165, 34, 32, (255, 255, 255))
    out.alpha_composite(t, (ox + 210, 660))
    return out.convert("RGB")


def build():
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    sample_sheet().save(os.path.join(ROOT, "docs", "art-sample.png"), optimize=False, compress_level=9)
    from world import compose
    for night in (False, True):
        img = compose(night, crops={0: "Crop/20004_ripe.png", 1: "Crop/20002_grow.png", 2: "Crop/20009_ripe.png",
                                    3: "Crop/20006_grow.png"})
        img = img.resize((375, 812), Image.LANCZOS).convert("RGB")
        img.save(os.path.join(ROOT, "docs", f"art-world-{'night' if night else 'day'}.png"), compress_level=9)


if __name__ == "__main__":
    build()
