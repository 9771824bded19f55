"""Pooled crop-look templates: one world sprite each, named by the crop table's
crop_effect1 / crop_effect2 ("Crop_<id>_Grow", "Crop_<id>_Ripe")."""
import json
import os

from artlib import ASSETS
from icons import CROPS

# Above the plot's ground sprite (which the world draws at order 0..9).
CROP_ORDER = 10


def crop_template(cid, look):
    name = f"Crop_{cid}_{look.capitalize()}"
    return name, {
        "name": name,
        "transform": {"position": [0, 0, 0]},
        "components": [{"type": "SpriteRenderer", "sprite": f"Crop/{cid}_{look}.png", "sortingOrder": CROP_ORDER}],
    }


def build():
    folder = os.path.join(ASSETS, "Templates")
    os.makedirs(folder, exist_ok=True)
    for cid in CROPS:
        for look in ("grow", "ripe"):
            name, doc = crop_template(cid, look)
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(doc, f, indent=2)
                f.write("\n")
    write(main_scene_art())
    write(main_panel_art())



def sprite(name, rel, pos, order, color=None, active=True, tap=False, children=None):
    comp = {"type": "SpriteRenderer", "sprite": rel, "sortingOrder": order}
    if color:
        comp["color"] = color
    node = {"name": name, "transform": {"position": [round(pos[0], 3), round(pos[1], 3), 0]}, "components": [comp]}
    if tap:
        node["components"].append({"type": "TapTrigger"})
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


def group(name, children, active=True, pos=(0, 0)):
    node = {"name": name, "transform": {"position": [pos[0], pos[1], 0]}, "children": children}
    if not active:
        node["active"] = False
    return node


def main_scene_art():
    """The homestead's pictures laid out as drawn (no game components): the world template
    includes it and adds its controller, which finds these nodes by name."""
    from world import CLOUDS, ORDERS, WORLD_LAYOUT as L
    o = ORDERS
    hidden = "#FFFFFF00"  # night sprites start transparent and fade in
    plots = []
    for i, (x, y) in enumerate(L["plots"]):
        plots.append(sprite(f"plant_{i}", "Other/td_lvse.png", (x, y), o["plots"], tap=True, children=[
            group("plantRoot", [], active=False, pos=(0, 0.12))]))
    night = [sprite("night_sky", "World/sky_night.png", L["sky_night"], o["sky_night"], hidden),
             sprite("night_ground", "World/night_ground.png", L["night_ground"], o["night_ground"], hidden),
             sprite("house_lights", "World/house_lights.png", L["house"], o["house_lights"], hidden),
             sprite("kitchen_lights", "World/kitchen_lights.png", L["kitchen"], o["kitchen_lights"], hidden)]
    night += [sprite(f"lamp_glow_{i}", "World/glow_lamp.png", (x, y + 0.35), o["glow_lamp"], hidden)
              for i, (x, y) in enumerate(L["lamps"])]
    day_fx = [sprite("butterfly_0", "World/butterfly.png", (-1.2, -0.9), o["effects"]),
              sprite("butterfly_1", "World/butterfly.png", (1.3, -6.5), o["effects"]),
              sprite("sparkle_0", "World/sparkle.png", (-3.1, -2.8), o["effects"]),
              sprite("smoke", "World/smoke.png", (1.95, 4.3), o["effects"])]
    night_fx = [sprite(f"firefly_{i}", "World/firefly.png", p, o["effects"])
                for i, p in enumerate(((-1.0, -1.0), (1.4, -2.9), (-3.0, 0.0), (3.0, -4.6), (0.4, 4.0)))]
    night_fx += [sprite(f"star_{i}", "World/star.png", p, o["sky_night"] + 1)
                 for i, p in enumerate(((-3.0, 7.2), (-1.4, 6.4), (0.6, 7.6), (1.6, 6.1), (3.3, 7.0), (-2.4, 5.2)))]
    return {
        "name": "MainSceneArt",
        "transform": {"position": [0, 0, 0]},
        "children": [
            group("scaleBg", [sprite("TopBgSprite", "World/sky_day.png", L["sky_day"], o["sky_day"]),
                              sprite("BottomBgSprite", "World/ground.png", L["ground"], o["ground"])]),
            sprite("sun", "World/sun.png", L["sun"], o["sun"]),
            sprite("moon", "World/moon.png", L["moon"], o["moon"], active=False),
            group("cloudsObj", [sprite(f"cloud_{i}", rel, (x, y), o["clouds"]) for i, (rel, x, y) in enumerate(CLOUDS)]),
            sprite("houseTrig", "World/house.png", L["house"], o["house"], tap=True),
            sprite("kitchenTrig", "World/kitchen.png", L["kitchen"], o["kitchen"], tap=True),
            sprite("shopTrig", "World/stall.png", L["stall"], o["stall"], tap=True),
            sprite("warehouseTrig", "World/warehouse.png", L["warehouse"], o["warehouse"], tap=True),
            sprite("dogTrig", "World/dog.png", L["dog"], o["dog"], tap=True),
            group("plants", plots),
            group("lamps", [sprite(f"lamp_{i}", "World/lamp.png", p, o["lamps"]) for i, p in enumerate(L["lamps"])]),
            group("scenery", [sprite(f"tree_{i}", "World/tree.png", (x, y + 1.2), o["trees"]) for i, (x, y) in
                              enumerate(L["trees"])] +
                  [sprite(f"bush_{i}", "World/bush.png", (x, y + 0.3), o["bushes"]) for i, (x, y) in
                   enumerate(L["bushes"])]),
            group("nighteffs", night),
            group("dayEffGroup", day_fx),
            group("nightEffGroup", night_fx, active=False),
            piggy_effect(o["effects"]),
            sprite("dogCoins", "World/fx_coins.png", (L["dog"][0] - 0.95, L["dog"][1] + 0.35), o["effects"]),
        ],
    }


# The main panel moves the piggy-bank effect to its button's pivot (the top-right corner) and then
# shifts it by (+0.9, -1.4); the glow hangs back by that much so it shines behind the button.
PIGGY_SHIFT = (0.9, -1.4)


def piggy_effect(order):
    from sample import HUD
    x, y, w, h = HUD["moneysave_btn"]
    pivot = ((x + w - W_UI / 2) / 100, (H_UI / 2 - y) / 100)  # world units: 100 design pixels each
    centre = ((x + w / 2 - W_UI / 2) / 100, (H_UI / 2 - y - h / 2) / 100)
    glow = (centre[0] - pivot[0] - PIGGY_SHIFT[0], centre[1] - pivot[1] - PIGGY_SHIFT[1])
    node = group("piggyEff", [sprite("piggyGlow", "World/fx_glow.png", glow, order)],
                 pos=(round(pivot[0] + PIGGY_SHIFT[0], 3), round(pivot[1] + PIGGY_SHIFT[1], 3)))
    return node


def write(doc):
    folder = os.path.join(ASSETS, "Templates")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, doc["name"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")



# --- main panel ------------------------------------------------------------------------------

W_UI, H_UI = 750, 1624


def ui(name, rect, components=(), children=(), active=True):
    n = {"name": name, "rect": rect}
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def top_left(x, y, w, h):
    return {"anchor": "top-left", "pivot": [0, 1], "pos": [x, -y], "size": [w, h]}


def top_left_centred(x, y, w, h):
    return {"anchor": "top-left", "pivot": [0.5, 0.5], "pos": [x + w / 2, -(y + h / 2)], "size": [w, h]}


def top_right(x, y, w, h):
    return {"anchor": "top-right", "pivot": [1, 1], "pos": [-(W_UI - x - w), -y], "size": [w, h]}


def bottom_left(x, y, w, h):
    return {"anchor": "bottom-left", "pivot": [0, 0], "pos": [x, H_UI - y - h], "size": [w, h]}


def bottom_right(x, y, w, h):
    return {"anchor": "bottom-right", "pivot": [1, 0], "pos": [-(W_UI - x - w), H_UI - y - h], "size": [w, h]}


def bottom_mid(x, y, w, h):
    return {"anchor": "bottom", "pivot": [0.5, 0], "pos": [x + w / 2 - W_UI / 2, H_UI - y - h], "size": [w, h]}


def image(sprite, sliced=False, **kw):
    c = {"type": "Image", "sprite": sprite}
    if sliced:
        c["imageType"] = "sliced"
    c.update(kw)
    return c


def text(txt, size, font="Body", color="#5B3416", outline=None, align=None, rich=False, **kw):
    c = {"type": "RichText" if rich else "Text", "text": txt, "size": size, "font": font, "color": color}
    if outline:
        c["outline"] = {"width": outline[0], "color": outline[1]}
    if align:
        c["alignment"] = align
    c.update(kw)
    return c


BROWN_OUT = (3, "#7A3A12")


def badge(name, rect, icon, caption):
    """A round feature button with its caption under it."""
    return ui(name, rect, [image(f"Icon/Main/{icon}.png"), {"type": "ButtonEx"}], [
        ui(f"{name}_caption", {"anchor": "bottom", "pivot": [0.5, 0.5], "pos": [0, 6], "size": [150, 40]},
           [text(caption, 28, "Title", "#FFFFFF", BROWN_OUT, raycastTarget=False)])])


def main_panel_art():
    """The main panel's widgets laid out as in docs/art.md, with no game components: the "MainPanel"
    template includes it and adds its controller, which binds these nodes by name."""
    from sample import HUD
    top = []
    x, y, w, h = HUD["personal_btn"]
    top.append(ui("personal_btn", top_left(x, y, w, h), [image("UI/avatar_default.png"), {"type": "ButtonEx"}], [
        ui("headicon_img", {"anchor": "center", "size": [100, 100]},
           [{"type": "RawImage", "texture": "UI/avatar_default.png", "raycastTarget": False}]),
        ui("head_frame", {"anchor": "center", "size": [w + 12, h + 12], "pos": [0, -2]},
           [image("UI/avatar_frame.png", raycastTarget=False)])]))
    for i, (cur, key) in enumerate((("hongbao", "hongbao_pill"), ("coin", "coin_pill"), ("yuanbao", "yuanbao_pill"))):
        x, y, w, h = HUD[key]
        top.append(ui(f"{cur}_bar", top_left(x, y, w, h), [image("UI/currency_pill.png", True)], [
            ui(f"{cur}_txt", {"anchor": "stretch", "size": [-44, 0], "pos": [18, -2]},
               [text("0", 34, "Number", "#FFFFFF", BROWN_OUT, rich=True), {"type": "RichTextLabelEx"},
                {"type": "OutlineSelector", "fontType": 0, "outType": 1}]),
            ui(f"{cur}_icon", {"anchor": "left", "size": [72, 72], "pos": [4, 0]},
               [image(f"Icon/{cur}.png", raycastTarget=False)]),
            # The pop text rises to local y 80 of its parent: this holder sits below the pill so
            # the text ends over the balance instead of above the screen's top edge.
            ui(f"{cur}_add", {"anchor": "center", "size": [0, 0], "pos": [10, -88]}, [], [
                ui(f"{cur}_add_txt", {"anchor": "center", "size": [160, 44]},
                   [text("+{0}", 30, "Number", "#FFE45A", (3, "#C2321F"))], active=False)])]))
    x, y, w, h = HUD["order_btn"]
    slots = []
    for k in range(4):
        slots.append(ui(f"order_slot_{k + 1}", {"anchor": "bottom-left", "pivot": [0.5, 0], "size": [120, 90],
                                                "pos": [76 + k * 136, 10]}, [], [
            ui(f"orderitem{k + 1}_img", {"anchor": "top", "pivot": [0.5, 1], "size": [58, 58], "pos": [0, 0]},
               [image(f"Icon/Item/{20001 + k}.png", preserveAspect=True)]),
            ui(f"order_sldr_{k + 1}", {"anchor": "bottom", "pivot": [0.5, 0], "size": [100, 18], "pos": [0, 2]},
               [image("UI/bar_track_s.png", True), {"type": "Slider", "value": 0, "fill": f"order_fill_{k + 1}"}], [
                ui(f"order_fill_{k + 1}", {"anchor": "stretch"}, [image("UI/bar_fill_s.png", True)]),
                ui(f"order_value_{k + 1}", {"anchor": "stretch", "pos": [0, 1]},
                   [text("0/0", 22, "Number", "#FFFFFF", (2, "#5B3416"))])])]))
    top.append(ui("orderbg_btn", top_left(x, y, w, h), [image("UI/order_strip.png", True), {"type": "ButtonEx"}], [
        # Titles sit centred on the strip's orange header band (rows 18..45 of its picture).
        ui("order_btn", {"anchor": "top-left", "pivot": [0, 1], "size": [220, 46], "pos": [20, -9]},
           [image("UI/order_strip.png", color="#FFFFFF00"), {"type": "ButtonEx", "transition": "none"}], [
            ui("level_txt", {"anchor": "stretch"},
               [text("订单 Lv.1", 28, "Title", "#FFFFFF", (3, "#A0500A"), "middle-left")])]),
        ui("orderdes_txt", {"anchor": "top-right", "pivot": [1, 1], "size": [300, 46], "pos": [-24, -9]},
           [text("奖励 0元", 26, "Title", "#FFFFFF", (3, "#A0500A"), "middle-right", rich=True)]),
        ui("comflag_img", {"anchor": "right", "size": [64, 64], "pos": [-44, -20]},
           [image("UI/check.png")], active=False)] + slots))
    for key, icon, cap in (("signin_btn", "signin", "签到"), ("quest_btn", "quest", "任务"),
                           ("tixian_btn", "tixian", "提现"), ("moneysave_btn", "moneysave", "存钱罐")):
        top.append(badge(key, top_right(*HUD[key]), icon, cap))
    # The music button spins endlessly: its pivot is its centre so it turns in place.
    x, y, w, h = HUD["music_btn"]
    top.append(ui("music_btn", top_left_centred(x, y, w, h), [image("Icon/Main/music.png"), {"type": "ButtonEx"}]))

    plots = []
    for i in range(6):
        plots.append(ui(f"plantbtn_{i + 1}", {"anchor": "center", "size": [116, 132]},
                        [image("UI/bubble.png"), {"type": "ButtonEx"}], [
            ui(f"plantimg_{i + 1}", {"anchor": "center", "size": [64, 64], "pos": [0, 20]},
               [image("Icon/icon_chutou.png", raycastTarget=False)]),
            # The caption sits low in the bubble with a white rim, so it reads where the tool's handle reaches it.
            ui(f"bubble_txt_{i + 1}", {"anchor": "center", "size": [110, 36], "pos": [0, -30]},
               [text("播种", 24, "Title", "#7A3A12", outline=(3, "#FFFFFF"))])], active=False))
        plots.append(ui(f"cdslider_{i + 1}", {"anchor": "center", "size": [130, 20]},
                        [image("UI/bar_track_s.png", True), {"type": "Slider", "value": 0, "fill": f"cdfill_{i + 1}"}], [
            ui(f"cdfill_{i + 1}", {"anchor": "stretch"}, [image("UI/bar_fill_s.png", True)]),
            ui(f"grownCd_txt_{i + 1}", {"anchor": "bottom", "pivot": [0.5, 1], "size": [130, 34], "pos": [0, -2]},
               [text("00:00", 24, "Number", "#FFFFFF", (2, "#5B3416"))])], active=False))

    bottom = []
    for key, icon, cap, place in (("yardmanage_btn", "yardmanage", "庭院", bottom_left),
                                  ("kitchen_btn", "kitchen", "厨房", bottom_right)):
        bottom.append(badge(key, place(*HUD[key]), icon, cap))
    x, y, w, h = HUD["guideTask_btn"]
    # A finished task turns the strip off for taps while its claim button shows: the strip keeps
    # its look instead of fading to the disabled tint.
    bottom.append(ui("guideTask_btn", bottom_mid(x, y, w, h),
                     [image("UI/order_strip.png", True), {"type": "ButtonEx", "disabledColor": "#FFFFFF"}], [
        ui("guideTask_title", {"anchor": "top-left", "pivot": [0, 1], "size": [200, 40], "pos": [24, -12]},
           [text("新手任务", 24, "Title", "#FFFFFF", (3, "#A0500A"), "middle-left")]),
        ui("guideTaskInfo_txt", {"anchor": "left", "pivot": [0, 0.5], "size": [250, 44], "pos": [20, -14]},
           [text("", 26, "Body", "#5B3416", None, "middle-left", rich=True)]),
        ui("taskComplete_obj", {"anchor": "right", "pivot": [1, 0.5], "size": [140, 80], "pos": [-12, -4]}, [], [
            ui("get_btn", {"anchor": "stretch"}, [image("SquareBg/btn_jianbianhuang.png", True), {"type": "ButtonEx"}], [
                ui("get_txt", {"anchor": "stretch", "pos": [0, 3]}, [text("领取", 30, "Title", "#FFFFFF", (3, "#B8660A"))])]),
            # Inside the strip, left of the claim button, where the task text was.
            ui("reward_txt", {"anchor": "left", "pivot": [1, 0.5], "size": [200, 44], "pos": [-14, -10]},
               [text("<sprite name=coin>0", 30, "Number", "#FFFFFF", (2, "#5B3416"), "middle-right", rich=True)])],
           active=False)]))

    return ui("MainPanelArt", {"anchor": "stretch"}, [], [
        ui("plots", {"anchor": "stretch"}, [], plots),
        ui("topTransform", {"anchor": "stretch-top", "pivot": [0.5, 1], "size": [0, 740]}, [], top),
        # Kept inside the safe area, so the bottom buttons clear a phone's home bar.
        ui("bottomBar", {"anchor": "stretch-bottom", "pivot": [0.5, 0], "size": [0, 140]}, [{"type": "SafeArea"}],
           bottom),
    ])


if __name__ == "__main__":
    build()
