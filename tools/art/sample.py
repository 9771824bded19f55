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


# Main panel layout on the 750 x 1624 design screen (top-left origin, px): name -> (x, y, w, h).
HUD = {
    "personal_btn": (16, 22, 120, 120),
    "hongbao_pill": (170, 44, 158, 60), "coin_pill": (372, 44, 158, 60), "yuanbao_pill": (574, 44, 158, 60),
    "order_btn": (16, 160, 560, 150),
    "signin_btn": (620, 150, 110, 110), "quest_btn": (620, 280, 110, 110),
    "tixian_btn": (620, 410, 110, 110), "moneysave_btn": (620, 540, 110, 110),
    "music_btn": (30, 330, 90, 90),
    "guideTask_btn": (172, 1500, 406, 104),
    "yardmanage_btn": (40, 1478, 120, 120), "kitchen_btn": (590, 1478, 120, 120),
}


def hud_mock():
    """The main panel over the homestead, as the HUD table lays it out."""
    from world import compose
    out = compose(False, crops={0: "Crop/20004_ripe.png", 1: "Crop/20002_grow.png", 2: "Crop/20009_ripe.png",
                                3: "Crop/20006_grow.png"})
    def at(name):
        return HUD[name]
    x, y, w, h = at("personal_btn")
    paste_center(out, load("UI/avatar_default.png"), x + w / 2, y + h / 2)
    paste_center(out, load("UI/avatar_frame.png").resize((w + 12, h + 12), Image.LANCZOS), x + w / 2, y + h / 2 + 2)
    for key, ic, v in (("hongbao_pill", "hongbao", "12.35K"), ("coin_pill", "coin", "8650"),
                       ("yuanbao_pill", "yuanbao", "320")):
        x, y, w, h = at(key)
        out.alpha_composite(nine("UI/currency_pill.png", w, h), (x, y))
        paste_center(out, load(f"Icon/{ic}.png").resize((72, 72), Image.LANCZOS), x + 4, y + h / 2)
        label(out, v, x + w / 2 + 18, y + h / 2 - 2, 34, (255, 255, 255), FONT_TITLE, 3, (90, 45, 10))
    x, y, w, h = at("order_btn")
    out.alpha_composite(nine("UI/order_strip.png", w, h), (x, y))
    label(out, "订单 Lv.3", x + 90, y + 32, 28, (255, 255, 255), FONT_TITLE, 3, (160, 80, 10))
    label(out, "奖励 0.35元", x + w - 100, y + 32, 26, (255, 255, 255), FONT_TITLE, 3, (160, 80, 10))
    for i, (iid, have, need) in enumerate(((20004, 4, 6), (20002, 6, 6), (30003, 1, 2), (20009, 0, 4))):
        cx = x + 76 + i * 136
        paste_center(out, load(f"Icon/Item/{iid}.png").resize((72, 72), Image.LANCZOS), cx, y + 88)
        out.alpha_composite(nine("UI/bar_track_s.png", 100, 18), (int(cx - 50), y + 118))
        if have:
            out.alpha_composite(nine("UI/bar_fill_s.png", max(18, 100 * have // need), 18), (int(cx - 50), y + 118))
        label(out, f"{have}/{need}", cx, y + 126, 22, (255, 255, 255), FONT_TITLE, 2, (90, 45, 10))
    for key, icon, cap in (("signin_btn", "signin", "签到"), ("quest_btn", "quest", "任务"),
                           ("tixian_btn", "tixian", "提现"), ("moneysave_btn", "moneysave", "存钱罐"),
                           ("yardmanage_btn", "yardmanage", "庭院"), ("kitchen_btn", "kitchen", "厨房")):
        x, y, w, h = at(key)
        out.alpha_composite(load(f"Icon/Main/{icon}.png").resize((w, h), Image.LANCZOS), (x, y - 8))
        label(out, cap, x + w / 2, y + h - 12, 28, (255, 255, 255), FONT_TITLE, 3, (90, 45, 10))
    x, y, w, h = at("music_btn")
    out.alpha_composite(load("Icon/Main/music.png").resize((w, h), Image.LANCZOS), (x, y))
    x, y, w, h = at("guideTask_btn")
    out.alpha_composite(nine("UI/order_strip.png", w, h), (x, y))
    label(out, "新手任务", x + 100, y + 32, 24, (255, 255, 255), FONT_TITLE, 3, (160, 80, 10))
    label(out, "种植3次番茄 (1/3)", x + 130, y + 70, 26)
    out.alpha_composite(nine("UI/btn_green.png", 130, 72), (x + w - 146, y + 24))
    label(out, "领取", x + w - 81, y + 56, 30, (255, 255, 255), FONT_TITLE, 3, (30, 100, 20))
    # plot controls: bubbles 115 px above each plot, bars 10 px below
    from world import WORLD_LAYOUT
    for i, (px, py) in enumerate(WORLD_LAYOUT["plots"]):
        sx, sy = 375 + px * 100, 812 - py * 100
        if i in (0, 2):
            b = load("UI/bubble.png")
            paste_center(b, load("Icon/icon_liandao.png").resize((64, 64), Image.LANCZOS), 58, 44)
            label(b, "收获", 58, 86, 24, (120, 60, 10), FONT_TITLE)
            paste_center(out, b, sx, sy - 115)
        if i in (1, 3):
            out.alpha_composite(nine("UI/bar_track_s.png", 130, 20), (int(sx - 65), int(sy + 10)))
            out.alpha_composite(nine("UI/bar_fill_s.png", 70, 20), (int(sx - 65), int(sy + 10)))
            label(out, "01:25", sx, sy + 40, 24, (255, 255, 255), FONT_TITLE, 3, (90, 45, 10))
        if i == 1:
            b = load("UI/bubble.png")
            paste_center(b, load("Icon/icon_jjiasu.png").resize((64, 64), Image.LANCZOS), 58, 44)
            label(b, "加速", 58, 86, 24, (120, 60, 10), FONT_TITLE)
            paste_center(out, b, sx, sy - 115)
        if i == 4:
            paste_center(out, load("Other/td_jiesuomupai.png"), sx, sy - 50 + 60)
        if i == 5:
            paste_center(out, load("Other/icon_suo.png"), sx, sy - 10)
    return out.convert("RGB")


def build():
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    sample_sheet().save(os.path.join(ROOT, "docs", "art-sample.png"), optimize=False, compress_level=9)
    hud_mock().save(os.path.join(ROOT, "docs", "art-hud.png"), optimize=False, compress_level=9)
    from world import compose
    for night in (False, True):
        img = compose(night, crops={0: "Crop/20004_ripe.png", 1: "Crop/20002_grow.png", 2: "Crop/20009_ripe.png",
                                    3: "Crop/20006_grow.png"})
        img = img.resize((375, 812), Image.LANCZOS).convert("RGB")
        img.save(os.path.join(ROOT, "docs", f"art-world-{'night' if night else 'day'}.png"), compress_level=9)


if __name__ == "__main__":
    build()
