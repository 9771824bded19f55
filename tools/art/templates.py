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
            sprite("piggyEff", "World/fx_glow.png", (3.0, 2.2), o["effects"]),
            sprite("dogCoins", "World/fx_coins.png", (L["dog"][0] - 0.95, L["dog"][1] + 0.35), o["effects"]),
        ],
    }


def write(doc):
    folder = os.path.join(ASSETS, "Templates")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, doc["name"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    build()
