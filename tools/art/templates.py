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


if __name__ == "__main__":
    build()
