#!/usr/bin/env bash
# Renders the homestead (day and night) and every panel template at three phone shapes into
# docs/screenshots/ with the engine's offscreen renderer (no display needed).
#   tools/art/screenshots.sh [Template...]     default: every template except the pooled crop looks
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"
[ -d build/dev ] || cmake --preset dev >/dev/null
cmake --build build/dev -j6 --target hs-screenshot >/dev/null
shot=build/dev/tools/screenshot/hs-screenshot
out=docs/screenshots
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
sizes=(750x1624 1080x1920 1080x2400)

# The night look is the world with its night sprites faded in: a throw-away template variant.
night=assets/Templates/_NightPreview.json
hud=assets/Templates/_HudPreview.json
backdrop=assets/_preview_world.png
trap 'rm -f "$night" "$hud" "$backdrop" assets/Templates/_Shot_*.json' EXIT
/usr/bin/python3 - "$night" <<'PY'
import json, sys
d = json.load(open("assets/Templates/MainSceneArt.json", encoding="utf-8"))
def walk(n):
    if n["name"] == "nighteffs":
        for c in n.get("children", []):
            for comp in c.get("components", []):
                comp.pop("color", None)
    if n["name"] in ("nightEffGroup", "moon"):
        n["active"] = True
    if n["name"] in ("dayEffGroup", "sun", "cloudsObj"):
        n["active"] = False
    for c in n.get("children", []):
        walk(c)
walk(d)
d["name"] = "_NightPreview"
json.dump(d, open(sys.argv[1], "w", encoding="utf-8"))
PY

render() {  # template, output stem
  for s in "${sizes[@]}"; do
    if ! "$shot" "$1" "$out/$2-$s.png" --size "$s" >/dev/null 2>"$out/.err"; then
      echo "screenshots: $1 at $s failed: $(cat "$out/.err")" >&2
    fi
  done
  rm -f "$out/.err"
}

# The main panel over the world: the world's own picture as a full-screen backdrop under the panel.
cat > "$hud" <<'JSON'
{ "name": "_HudPreview", "rect": { "anchor": "stretch" },
  "children": [
    { "name": "world", "rect": { "anchor": "stretch" },
      "components": [ { "type": "RawImage", "texture": "_preview_world.png", "raycastTarget": false } ] },
    { "name": "panel", "template": "MainPanelArt" } ] }
JSON
render_hud() {
  for s in "${sizes[@]}"; do
    "$shot" MainSceneArt "$backdrop" --size "$s" >/dev/null 2>&1 &&
      "$shot" _HudPreview "$out/homestead-hud-$s.png" --size "$s" >/dev/null 2>"$out/.err" ||
      echo "screenshots: main panel over the world at $s failed: $(cat "$out/.err")" >&2
  done
  rm -f "$out/.err"
}

if [ $# -eq 0 ]; then
  render_hud
  render MainSceneArt homestead-day
  render _NightPreview homestead-night
  for f in assets/Templates/*.json; do
    name="$(basename "$f" .json)"
    # CommonTips is the tips layer: its toast and flying icons are templates that stay hidden.
    case "$name" in Crop_*|MainSceneArt|CommonTips|_*) continue ;; esac
    # Panels carry their game controller ("…Ctrl"), which only the game registers: shoot a copy without it.
    copy="assets/Templates/_Shot_$name.json"
    later="assets/Templates/_Shot_${name}_loaded.json"
    /usr/bin/python3 - "$f" "$copy" "$later" <<'PY' || continue
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
if "rect" not in d:
    sys.exit(1)  # a scene, not a panel
def strip(n):
    n["components"] = [c for c in n.get("components", []) if not str(c.get("type", "")).endswith("Ctrl")]
    for c in n.get("children", []):
        strip(c)
strip(d)
json.dump(d, open(sys.argv[2], "w", encoding="utf-8"))
# The loading screen opens on its fade; shoot its second stage too.
def stage(n):
    if n.get("name") == "fade_obj":
        n["active"] = False
    if n.get("name") == "splash_obj":
        n["active"] = True
    for c in n.get("children", []):
        stage(c)
if json.dumps(d).count('"splash_obj"'):
    stage(d)
    json.dump(d, open(sys.argv[3], "w", encoding="utf-8"))
PY
    render "_Shot_$name" "$name"
    [ -f "$later" ] && render "_Shot_${name}_loaded" "$name-loading"
    rm -f "$copy" "$later"
  done
else
  for t in "$@"; do render "$t" "$t"; done
fi
# Lossless re-encode keeps the folder small.
/usr/bin/python3 -c "
import glob, sys
from PIL import Image
for f in glob.glob('$out/*.png'):
    Image.open(f).convert('RGB').save(f, optimize=True)
"
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
