#!/usr/bin/python3
"""Checks that every asset address the game can ask for exists under assets/.

Sources of addresses:
  * the fixed list the client code names (sounds, bubble icons, plot tiles, currencies,
    item icons, crop looks, facility icons, the UI kit);
  * every template under assets/Templates/ (image/sound paths and nested "template" refs);
  * the server's configuration data under server/data/ (JSON files and ASSETS.md);
  * assets/Settings/Fonts.json (font files), assets/UI/slices.json (9-slice borders fit).

Exit status 0 when all is there; 1 with one line per problem otherwise.
`--self-test` runs the checker against small fixtures to prove it reports faults."""
import json
import os
import re
import struct
import sys
import tempfile

EXT = (".png", ".jpg", ".ogg", ".wav")
ADDR = re.compile(r"^[A-Za-z0-9_\-/]+\.(png|jpg|ogg|wav)$")
TEMPLATE_NAME = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
TEMPLATE_KEYS = {"template", "crop_effect1", "crop_effect2"}

MAX_SIDE = 2048  # texture limit of the phones the game targets
CROPS = range(20001, 20013)
DISHES = range(30001, 30011)
FACILITIES = (100, 200, 300, 400, 500)


def fixed_list():
    a = [
        "Audio/BGM_W.ogg", "Audio/BGM_N.ogg", "Audio/Good_Morning.ogg", "Audio/Up.ogg", "Audio/Buttons.ogg",
        "Audio/Get_item.ogg", "Audio/Coin_get.ogg",
        "Icon/icon_chutou.png", "Icon/icon_jjiasu.png", "Icon/icon_liandao.png",
        "Other/td_hese.png", "Other/td_lvse.png", "Other/td_jiesuomupai.png", "Other/icon_suo.png",
        "SquareBg/btn_lan.png", "SquareBg/btn_jianbianhuang.png",
        "Icon/hongbao.png", "Icon/coin.png", "Icon/yuanbao.png",
        "UI/splash_bg.png", "UI/logo.png", "UI/studio_logo.png", "UI/panel_bg.png", "UI/title_ribbon.png",
        "UI/btn_close.png", "UI/bubble.png", "UI/progress_ring.png", "NPC/ring_bg.png", "NPC/ring_fill.png",
        "World/sky_day.png", "World/sky_night.png", "World/ground.png", "World/night_ground.png",
        "World/house.png", "World/kitchen.png", "World/warehouse.png", "World/stall.png", "World/dog.png",
        "Ads/splash.png", "Ads/video.png", "Ads/interstitial.png", "Ads/feed.png",
        "Settings/Fonts.json", "Settings/OutlineAsset.json", "UI/slices.json",
    ]
    a += [f"Icon/Item/{i}.png" for i in list(CROPS) + list(DISHES)]
    a += [f"Crop/{i}_{k}.png" for i in CROPS for k in ("grow", "ripe")]
    a += [f"Icon/Sheshi/{n}.png" for n in FACILITIES]
    a += [f"NPC/npc0{n}_{p}.png" for n in range(1, 6) for p in ("walk1", "walk2", "buy")]
    return [(x, "fixed list") for x in a]


def walk_json(node, key=None):
    """Yields (key, string) for every string in a JSON document."""
    if isinstance(node, dict):
        for k, v in node.items():
            yield from walk_json(v, k)
    elif isinstance(node, list):
        for v in node:
            yield from walk_json(v, key)
    elif isinstance(node, str):
        yield key, node


def addresses_in_json(path, label):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        return [], [f"{label}: cannot read JSON: {e}"]
    found = []
    for key, s in walk_json(doc):
        s2 = s.strip()
        if ADDR.match(s2):
            found.append((s2, label))
        elif key in TEMPLATE_KEYS and TEMPLATE_NAME.match(s2):
            found.append((s2, label))
    return found, []


def addresses_in_markdown(path, label):
    found = []
    with open(path, encoding="utf-8") as f:
        for tok in re.findall(r"`([^`]+)`", f.read()):
            tok = tok.strip()
            if ADDR.match(tok) or (TEMPLATE_NAME.match(tok) and re.search(r"[A-Z]", tok) and "_" in tok):
                found.append((tok, label))
    return found


def json_files(folder):
    for base, _, files in os.walk(folder):
        for n in sorted(files):
            if n.endswith(".json"):
                yield os.path.join(base, n)


def resolve(assets, address):
    if address.lower().endswith(EXT) or address.endswith(".json"):
        return os.path.join(assets, address)
    return os.path.join(assets, "Templates", address + ".json")


def file_fault(path):
    """A short reason when the file is not what its extension says."""
    try:
        with open(path, "rb") as f:
            head = f.read(32)
    except OSError as e:
        return str(e)
    if path.endswith(".png"):
        if head[:8] != b"\x89PNG\r\n\x1a\n":
            return "not a PNG"
        w, h = struct.unpack(">II", head[16:24])
        if w == 0 or h == 0:
            return "empty PNG"
        if max(w, h) > MAX_SIDE:
            return f"{w}x{h} is larger than {MAX_SIDE} px on a side (older phones cannot upload it)"
    if path.endswith(".ogg") and head[:4] != b"OggS":
        return "not an Ogg file"
    if path.endswith(".json"):
        try:
            with open(path, encoding="utf-8") as f:
                json.load(f)
        except ValueError as e:
            return f"bad JSON: {e}"
    return None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def border_notes(root):
    """Templates that give a sliced picture a border other than its own (assets/UI/slices.json).
    Not a failure (a template may override it), but it is usually a stale copy."""
    assets = os.path.join(root, "assets")
    try:
        with open(os.path.join(assets, "UI", "slices.json"), encoding="utf-8") as f:
            slices = json.load(f)
    except (OSError, ValueError):
        return []
    notes = []

    def walk(node, where):
        if not isinstance(node, dict):
            return
        for comp in node.get("components", []) or []:
            if isinstance(comp, dict) and comp.get("imageType") == "sliced" and "border" in comp:
                own = slices.get(comp.get("sprite"))
                if own is not None and comp["border"] != own:
                    notes.append(f"note: {where} node {node.get('name')!r}: {comp.get('sprite')} border "
                                 f"{comp['border']} differs from its own {own}; leave \"border\" out to use it")
        for child in node.get("children", []) or []:
            walk(child, where)

    for p in json_files(os.path.join(assets, "Templates")):
        try:
            with open(p, encoding="utf-8") as f:
                walk(json.load(f), os.path.relpath(p, root))
        except (OSError, ValueError):
            pass  # reported by check()
    return notes


def check(root, fixed=True):
    assets = os.path.join(root, "assets")
    problems, wanted = [], []
    if fixed:
        wanted += fixed_list()
    tdir = os.path.join(assets, "Templates")
    for p in json_files(tdir):
        found, errs = addresses_in_json(p, os.path.relpath(p, root))
        wanted += found
        problems += errs
    sdir = os.path.join(root, "server", "data")
    for p in json_files(sdir):
        found, errs = addresses_in_json(p, os.path.relpath(p, root))
        wanted += found
        problems += errs
    md = os.path.join(sdir, "ASSETS.md")
    if os.path.exists(md):
        wanted += addresses_in_markdown(md, os.path.relpath(md, root))

    seen = set()
    for address, where in wanted:
        if address in seen:
            continue
        seen.add(address)
        path = resolve(assets, address)
        if not os.path.isfile(path):
            problems.append(f"missing {address!r} (named in {where}; expected {os.path.relpath(path, root)})")
            continue
        fault = file_fault(path)
        if fault:
            problems.append(f"{address!r}: {fault}")

    fonts = os.path.join(assets, "Settings", "Fonts.json")
    if os.path.exists(fonts):
        with open(fonts, encoding="utf-8") as f:
            for name, path in json.load(f).items():
                if not os.path.isfile(path):
                    problems.append(f"font {name!r}: {path} is not installed (run scripts/setup.sh)")

    slices = os.path.join(assets, "UI", "slices.json")
    if os.path.exists(slices):
        with open(slices, encoding="utf-8") as f:
            for rel, (l, b, r, t) in json.load(f).items():  # the Image `border` order
                p = os.path.join(assets, rel)
                if not os.path.isfile(p):
                    problems.append(f"9-slice {rel!r}: file missing")
                    continue
                w, h = png_size(p)
                if l + r > w or t + b > h or min(l, t, r, b) < 0:
                    problems.append(f"9-slice {rel!r}: border {l},{b},{r},{t} does not fit {w}x{h}")
    return problems


def self_test():
    """The checker must report a missing image, a missing nested template, a bad PNG,
    a missing server icon and an oversized 9-slice border, and pass a complete tree."""
    png = b"\x89PNG\r\n\x1a\n" + b"\x00\x00\x00\rIHDR" + struct.pack(">II", 40, 20) + b"\x08\x06\x00\x00\x00"
    with tempfile.TemporaryDirectory() as root:
        def put(rel, data):
            p = os.path.join(root, rel)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode())

        put("assets/Templates/Panel.json", json.dumps(
            {"name": "Panel", "children": [{"components": [{"type": "Image", "sprite": "UI/ok.png"}]},
                                           {"template": "Row"}]}))
        put("assets/Templates/Row.json", json.dumps({"components": [{"sprite": "UI/row.png"}]}))
        put("assets/UI/ok.png", png)
        put("assets/UI/row.png", png)
        put("assets/UI/slices.json", json.dumps({"UI/ok.png": [10, 5, 10, 5]}))
        put("server/data/CropConfig.json", json.dumps(
            {"CropConfig": [{"crop_icon": "Icon/Item/20001.png", "crop_effect1": "Row"}]}))
        put("assets/Icon/Item/20001.png", png)
        cases = []
        cases.append(("complete tree passes", check(root, fixed=False) == []))
        os.remove(os.path.join(root, "assets/UI/row.png"))
        cases.append(("missing image in a nested template", any("UI/row.png" in p for p in check(root, False))))
        put("assets/UI/row.png", png)
        os.remove(os.path.join(root, "assets/Templates/Row.json"))
        cases.append(("missing nested template", any("'Row'" in p for p in check(root, False))))
        put("assets/Templates/Row.json", json.dumps({"components": []}))
        put("assets/Icon/Item/20001.png", b"GIF89a")
        cases.append(("file that is not a PNG", any("not a PNG" in p for p in check(root, False))))
        os.remove(os.path.join(root, "assets/Icon/Item/20001.png"))
        cases.append(("server icon missing", any("Icon/Item/20001.png" in p for p in check(root, False))))
        put("assets/Icon/Item/20001.png", png)
        put("assets/UI/ok.png", png.replace(struct.pack(">II", 40, 20), struct.pack(">II", 4096, 20)))
        cases.append(("picture wider than a texture may be", any("larger than" in p for p in check(root, False))))
        put("assets/UI/ok.png", png)
        put("server/data/ASSETS.md", "- `Crop_20001_Ripe` pooled ripe look\n- `Audio/None.ogg`\n")
        probs = check(root, False)
        cases.append(("ASSETS.md template and sound", any("Crop_20001_Ripe" in p for p in probs) and
                      any("Audio/None.ogg" in p for p in probs)))
        os.remove(os.path.join(root, "server/data/ASSETS.md"))
        put("assets/UI/slices.json", json.dumps({"UI/ok.png": [10, 12, 10, 12]}))
        cases.append(("9-slice border wider than picture", any("does not fit" in p for p in check(root, False))))
    failed = [name for name, ok in cases if not ok]
    for name, ok in cases:
        print(("ok   " if ok else "FAIL ") + name)
    return 1 if failed else 0


def main():
    if "--self-test" in sys.argv:
        return self_test()
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    if "--root" in sys.argv:
        root = sys.argv[sys.argv.index("--root") + 1]
    problems = check(root)
    for n in border_notes(root):
        print(n)
    for p in problems:
        print(p)
    print(f"{'FAILED' if problems else 'ok'}: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
