"""Shared drawing helpers for the generated art: one palette, cairo for shapes,
PIL for soft shadows and outlines, deterministic PNG output."""
import math
import os
import random

import cairo
import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# HS_ART_OUT redirects the output (build.sh --check regenerates into a scratch folder).
ASSETS = os.environ.get("HS_ART_OUT") or os.path.join(ROOT, "assets")

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
FONT_BODY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FONT_TITLE = "/usr/share/fonts/truetype/smiley-sans/SmileySans-Oblique.ttf"
FONT_STORY = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Bold.ttf"

# The one palette every picture draws from (see docs/art.md).
P = {
    "ink": "#5B3416",          # outlines, dark text
    "wood": "#A8642C",         # frames, wooden things
    "wood_lt": "#D48A45",
    "wood_dk": "#7A431B",
    "cream": "#FFF4DC",        # panel bodies
    "cream_dk": "#F5DDB0",
    "paper": "#FFFBF0",
    "orange": "#FF9A2E",
    "orange_dk": "#E0701A",
    "yellow": "#FFD445",
    "yellow_lt": "#FFF08A",
    "gold": "#F5B819",
    "gold_dk": "#C98A0C",
    "red": "#F0503C",
    "red_dk": "#C2321F",
    "pink": "#FF8FA3",
    "green": "#7CCB3F",
    "green_lt": "#A6E067",
    "green_dk": "#4A9A28",
    "leaf": "#5DB836",
    "grass": "#8ED35A",
    "grass_dk": "#6FBC45",
    "soil": "#A86A3D",
    "soil_dk": "#7E4A26",
    "soil_lt": "#C58656",
    "blue": "#3FA9F5",
    "blue_dk": "#1F78C8",
    "blue_lt": "#8ED3FF",
    "sky": "#7FD0FF",
    "sky_lt": "#D8F3FF",
    "night": "#22325E",
    "night_dk": "#141D3D",
    "purple": "#9A6BD6",
    "white": "#FFFFFF",
    "grey": "#B8B0A4",
    "grey_dk": "#8A8276",
    "stone": "#E3D6C0",
    "stone_dk": "#C7B494",
    "copper": "#D9853B",
    "copper_dk": "#9C5420",
    "copper_lt": "#F4B26A",
}


def rgb(c, a=1.0):
    """'#RRGGBB' or '#RRGGBBAA' -> cairo floats (r, g, b, a)."""
    c = c.lstrip("#")
    r, g, b = int(c[0:2], 16) / 255, int(c[2:4], 16) / 255, int(c[4:6], 16) / 255
    if len(c) == 8:
        a = a * int(c[6:8], 16) / 255
    return r, g, b, a


def col(name, a=1.0):
    return rgb(P.get(name, name), a)


def mix(c1, c2, t):
    a, b = rgb(P.get(c1, c1)), rgb(P.get(c2, c2))
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(4))


class Canvas:
    """A cairo ARGB surface with a few shape helpers."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surf)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    # --- paths -------------------------------------------------------------
    def rrect(self, x, y, w, h, r):
        c = self.ctx
        r = max(0, min(r, w / 2, h / 2))
        c.new_sub_path()
        c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        c.close_path()

    def ellipse(self, cx, cy, rx, ry):
        c = self.ctx
        c.save()
        c.translate(cx, cy)
        c.scale(max(rx, 0.01), max(ry, 0.01))
        c.new_sub_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()

    def poly(self, pts, close=True):
        c = self.ctx
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        if close:
            c.close_path()

    def smooth(self, pts, close=True, t=0.5):
        """Catmull-Rom spline through pts."""
        c = self.ctx
        n = len(pts)
        c.move_to(*pts[0])
        rng = range(n) if close else range(n - 1)
        for i in rng:
            p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
            p1 = pts[i]
            p2 = pts[(i + 1) % n]
            p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
            c1 = (p1[0] + (p2[0] - p0[0]) * t / 3, p1[1] + (p2[1] - p0[1]) * t / 3)
            c2 = (p2[0] - (p3[0] - p1[0]) * t / 3, p2[1] - (p3[1] - p1[1]) * t / 3)
            c.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
        if close:
            c.close_path()

    # --- paint -------------------------------------------------------------
    def lin(self, x0, y0, x1, y1, stops):
        g = cairo.LinearGradient(x0, y0, x1, y1)
        for off, cc in stops:
            g.add_color_stop_rgba(off, *(cc if isinstance(cc, tuple) else col(cc)))
        return g

    def rad(self, cx, cy, r0, r1, stops, cx1=None, cy1=None):
        g = cairo.RadialGradient(cx, cy, r0, cx if cx1 is None else cx1, cy if cy1 is None else cy1, r1)
        for off, cc in stops:
            g.add_color_stop_rgba(off, *(cc if isinstance(cc, tuple) else col(cc)))
        return g

    def paint(self, fill=None, stroke=None, lw=0, preserve=False):
        c = self.ctx
        if fill is not None:
            if isinstance(fill, cairo.Pattern):
                c.set_source(fill)
            else:
                c.set_source_rgba(*(fill if isinstance(fill, tuple) else col(fill)))
            if stroke is not None and lw > 0:
                c.fill_preserve()
            else:
                c.fill_preserve() if preserve else c.fill()
        if stroke is not None and lw > 0:
            c.set_source_rgba(*(stroke if isinstance(stroke, tuple) else col(stroke)))
            c.set_line_width(lw)
            c.stroke_preserve() if preserve else c.stroke()

    def line(self, pts, color, lw):
        self.poly(pts, close=False)
        self.paint(stroke=color, lw=lw)

    def pil(self):
        return surface_to_pil(self.surf)


def surface_to_pil(surf):
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, surf.get_stride() // 4, 4)[:, :w, :]
    b, g, r, a = [buf[..., i].astype(np.float32) for i in range(4)]
    safe = np.where(a > 0, a, 1)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    for i, ch in enumerate((r, g, b)):
        out[..., i] = np.clip(np.round(ch * 255 / safe), 0, 255).astype(np.uint8)
    out[..., 3] = a.astype(np.uint8)
    out[a == 0] = 0
    return Image.fromarray(out, "RGBA")


def pil_to_surface(img):
    """RGBA PIL -> cairo surface (premultiplied), to paint pictures into a canvas."""
    img = img.convert("RGBA")
    arr = np.asarray(img).astype(np.float32)
    a = arr[..., 3:4] / 255
    pre = np.concatenate([arr[..., 2:3] * a, arr[..., 1:2] * a, arr[..., 0:1] * a, arr[..., 3:4]], axis=2)
    data = np.ascontiguousarray(np.round(pre).astype(np.uint8))
    h, w = data.shape[:2]
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    if stride != w * 4:
        padded = np.zeros((h, stride // 4, 4), dtype=np.uint8)
        padded[:, :w] = data
        data = padded
    return cairo.ImageSurface.create_for_data(bytearray(data.tobytes()), cairo.FORMAT_ARGB32, w, h, stride)


def blit(cv, img, x, y, w=None, h=None, alpha=1.0):
    """Paint a PIL image into a canvas at (x, y), optionally scaled to w x h."""
    s = pil_to_surface(img)
    c = cv.ctx
    c.save()
    c.translate(x, y)
    if w is not None:
        c.scale(w / img.width, (h if h is not None else w * img.height / img.width) / img.height)
    c.set_source_surface(s, 0, 0)
    c.get_source().set_filter(cairo.FILTER_BEST)
    c.paint_with_alpha(alpha)
    c.restore()


# --- post effects ----------------------------------------------------------

def shadowed(img, dx=0, dy=6, blur=6, color=(90, 45, 10), opacity=0.35):
    """Soft drop shadow under the picture's shape (same canvas size)."""
    a = img.split()[3]
    sh = Image.new("RGBA", img.size, color + (0,))
    mask = ImageChops.offset(a, dx, dy).point(lambda v: int(v * opacity))
    if dy > 0:
        mask.paste(0, (0, 0, img.width, dy))
    if dx > 0:
        mask.paste(0, (0, 0, dx, img.height))
    mask = mask.filter(ImageFilter.GaussianBlur(blur))
    sh.putalpha(mask)
    return Image.alpha_composite(sh, img)


def outlined(img, width=6, color=(255, 255, 255), keep_size=False):
    """Sticker outline: the shape grown by `width` px behind the picture. The picture is padded
    first so the outline is never cut by its edges (keep_size crops back to the original size)."""
    m = width + 2
    img = pad(img, m)
    a = img.split()[3]
    grown = a.filter(ImageFilter.MaxFilter(width * 2 + 1)) if width > 0 else a
    grown = grown.filter(ImageFilter.GaussianBlur(0.8)).point(lambda v: 255 if v > 100 else int(v * 2.5))
    base = Image.new("RGBA", img.size, color + (0,))
    base.putalpha(grown)
    out = Image.alpha_composite(base, img)
    if keep_size:
        out = out.crop((m, m, out.width - m, out.height - m))
    return out


def pad(img, n):
    out = Image.new("RGBA", (img.width + 2 * n, img.height + 2 * n), (0, 0, 0, 0))
    out.paste(img, (n, n))
    return out


def fit(img, w, h):
    """Scale an image to fit inside w x h, centred on a transparent canvas."""
    s = min(w / img.width, h / img.height)
    im = img.resize((max(1, round(img.width * s)), max(1, round(img.height * s))), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(im, ((w - im.width) // 2, (h - im.height) // 2), im)
    return out


_emoji_font = None


def emoji(ch, size=None):
    """A colour emoji glyph, cropped to its ink; scaled to `size` px tall when given."""
    global _emoji_font
    if _emoji_font is None:
        _emoji_font = ImageFont.truetype(EMOJI_FONT, 109)
    im = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((8, 8), ch, font=_emoji_font, embedded_color=True)
    im = im.crop(im.getbbox())
    if size:
        s = size / max(im.width, im.height)
        im = im.resize((max(1, round(im.width * s)), max(1, round(im.height * s))), Image.LANCZOS)
    return im


def text_img(text, font_path, size, fill=(255, 255, 255), stroke=0, stroke_fill=(0, 0, 0), index=0):
    f = ImageFont.truetype(font_path, size, index=index)
    d = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    l, t, r, b = d.textbbox((0, 0), text, font=f, stroke_width=stroke)
    im = Image.new("RGBA", (r - l + 4, b - t + 4), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((2 - l, 2 - t), text, font=f, fill=fill, stroke_width=stroke, stroke_fill=stroke_fill)
    return im


def paste_center(dst, img, cx, cy):
    dst.alpha_composite(img, (int(round(cx - img.width / 2)), int(round(cy - img.height / 2))))


# --- output ----------------------------------------------------------------

WRITTEN = []


def save(img, rel):
    """Write assets/<rel> as a PNG without metadata (byte-identical reruns)."""
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert("RGBA")
    img.save(path, format="PNG", optimize=False, compress_level=9)
    WRITTEN.append(rel)
    return img


def rng(seed):
    return random.Random(seed)
