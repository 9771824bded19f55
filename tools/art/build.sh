#!/usr/bin/env bash
# Regenerates every generated image and sound under assets/ (and the style guide's sample pictures).
#   tools/art/build.sh          write into assets/ and docs/
#   tools/art/build.sh --check  regenerate into a scratch folder and compare byte for byte with assets/
# Needs Debian's python3 with python3-pil, python3-cairo, python3-numpy, the colour emoji and CJK fonts, sox.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
py=/usr/bin/python3

missing=()
"$py" -c "import cairo, numpy, PIL" 2>/dev/null || missing+=("python3-cairo/python3-numpy/python3-pil")
command -v sox >/dev/null || missing+=("sox")
[ -f /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf ] || missing+=("fonts-noto-color-emoji")
if [ ${#missing[@]} -gt 0 ]; then
  echo "art: missing ${missing[*]} (run scripts/setup.sh)" >&2
  exit 77
fi

generate() {
  (cd "$here" && for step in icons world crops npc ui templates ads audio; do
     echo "art: $step" >&2
     "$py" -c "import $step; $step.build()"
   done)
}

if [ "${1:-}" = "--check" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  # assets/ and, for the pictures the server hands out, server/data/ beside it.
  HS_ART_OUT="$scratch/assets" generate
  status=0
  while IFS= read -r -d '' f; do
    rel="${f#"$scratch"/}"
    if ! cmp -s "$f" "$root/$rel"; then
      echo "art: differs from the committed file: $rel" >&2
      status=1
    fi
  done < <(find "$scratch" -type f -print0)
  [ $status -eq 0 ] && echo "art: regenerated $(find "$scratch" -type f | wc -l) files, all byte-identical"
  exit $status
fi

generate
(cd "$here" && "$py" -c "import sample; sample.build()")
echo "art: done"
