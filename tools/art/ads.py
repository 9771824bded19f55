"""Pictures for the desktop advert stand-in: a splash, an interstitial card, a rewarded-video
frame and a feed banner for a made-up seed gift pack, in the game's own style."""
from artlib import FONT_BODY, FONT_TITLE, Canvas, emoji, outlined, paste_center, save, shadowed, text_img
from PIL import Image
from world import rays, sparkle

PRODUCT = "丰收种子礼包"


def seed_bag(size):
    cv = Canvas(size, size)
    k = size / 256
    c = cv.ctx
    c.scale(k, k)
    c.move_to(60, 70)
    c.curve_to(40, 150, 40, 220, 70, 236)
    c.line_to(186, 236)
    c.curve_to(216, 220, 216, 150, 196, 70)
    c.close_path()
    cv.paint(cv.lin(0, 70, 0, 236, [(0, "#F6D7A8"), (1, "#D9A05A")]), "#5B3416", 6)
    cv.rrect(52, 44, 152, 40, 14)
    cv.paint(cv.lin(0, 44, 0, 84, [(0, "#FF7A5A"), (1, "#D8452E")]), "#5B3416", 6)
    img = cv.pil()
    for e, s, x, y in (("🌱", 70, 128, 140), ("🍅", 50, 90, 196), ("🌽", 50, 166, 196)):
        paste_center(img, emoji(e, int(s * k)), x * k, y * k)
    return shadowed(img, 0, int(6 * k), int(6 * k), opacity=0.3)


def burst(w, h, top, bottom):
    cv = Canvas(w, h)
    cv.ctx.rectangle(0, 0, w, h)
    cv.paint(cv.lin(0, 0, 0, h, [(0, top), (1, bottom)]))
    img = cv.pil()
    r = rays(int(max(w, h) * 0.9), (255, 240, 170), 16)
    paste_center(img, r, w / 2, h * 0.42)
    return img


def label(img, txt, font, size, x, y, fill=(255, 255, 255), stroke=0, stroke_fill=(0, 0, 0)):
    paste_center(img, text_img(txt, font, size, fill=fill, stroke=stroke, stroke_fill=stroke_fill), x, y)


def cta(img, txt, x, y, w=360, h=100):
    from sample import nine
    btn = nine("UI/btn_green.png", w, h)
    label(btn, txt, FONT_TITLE, 40, w / 2, h / 2 - 4, stroke=3, stroke_fill=(30, 100, 20))
    paste_center(img, btn, x, y)


def splash():
    w, h = 750, 1624
    img = burst(w, h, "#FFE9A8", "#FF9A4A")
    paste_center(img, seed_bag(460), w / 2, 700)
    label(img, PRODUCT, FONT_TITLE, 96, w / 2, 300, stroke=8, stroke_fill=(180, 70, 20))
    label(img, "种下一颗，收获一园", FONT_BODY, 40, w / 2, 410, fill=(150, 60, 20))
    for x, y in ((120, 520), (640, 560), (600, 980), (150, 1000)):
        paste_center(img, sparkle(70), x, y)
    cta(img, "立即领取", w / 2, 1160, 420, 110)
    label(img, "广告", FONT_BODY, 26, 60, 60, fill=(255, 255, 255), stroke=2, stroke_fill=(120, 60, 20))
    return img.convert("RGB")


def interstitial():
    w, h = 600, 750
    img = burst(w, h, "#FFF4DC", "#FFC46A")
    paste_center(img, seed_bag(320), w / 2, 330)
    label(img, PRODUCT, FONT_TITLE, 64, w / 2, 90, stroke=6, stroke_fill=(180, 70, 20))
    cta(img, "了解详情", w / 2, 620)
    return img.convert("RGB")


def video():
    """One frame of the rewarded video: a field growing under a splash of water."""
    w, h = 750, 1624
    img = burst(w, h, "#8ED3FF", "#8ED35A")
    for i, x in enumerate((150, 375, 600)):
        paste_center(img, outlined(emoji(("🌻", "🌽", "🍅")[i], 190), 6), x, 930)
    paste_center(img, outlined(emoji("💦", 160), 6), 540, 620)
    paste_center(img, seed_bag(300), 200, 560)
    label(img, "种子礼包 · 一键丰收", FONT_TITLE, 64, w / 2, 300, stroke=6, stroke_fill=(40, 110, 40))
    cta(img, "免费下载", w / 2, 1240, 420, 110)
    return img.convert("RGB")


def feed():
    w, h = 750, 200
    cv = Canvas(w, h)
    cv.rrect(4, 4, w - 8, h - 8, 28)
    cv.paint(cv.lin(0, 0, 0, h, [(0, "#FFF8E6"), (1, "#FFE2A8")]), "#C8813A", 4)
    img = cv.pil()
    paste_center(img, seed_bag(170), 110, 100)
    label(img, PRODUCT, FONT_TITLE, 48, 360, 74, fill=(120, 60, 20))
    label(img, "新人专享 · 今日免费", FONT_BODY, 28, 360, 132, fill=(160, 110, 60))
    cta(img, "去看看", 620, 100, 190, 84)
    return img


def build():
    save(splash(), "Ads/splash.png")
    save(interstitial(), "Ads/interstitial.png")
    save(video(), "Ads/video.png")
    save(feed(), "Ads/feed.png")


if __name__ == "__main__":
    build()
