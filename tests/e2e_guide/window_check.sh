#!/usr/bin/env bash
# The desktop game in a real window on a virtual X display, with a fresh data folder (a new player):
# waits for the tutorial, clicks through its first steps as a player does (continue, continue, the
# order button) and keeps the game's own screenshot of the last frame. Prints the steps the game
# reported. Usage: window_check.sh [preset] [out.png]   (needs xvfb and xdotool)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
preset="${1:-dev}"
out="${2:-$root/build/$preset/screenshots/guide/window_20004_order_detail.png}"
game="$root/build/$preset/src/app/homestead"
[ -x "$game" ] || { echo "build the game first: scripts/build.sh $preset homestead homestead-server hs_host_jar" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
data="$(mktemp -d /tmp/hs_window_guide_XXXXXX)"
trap 'rm -rf "$data"' EXIT
HOMESTEAD_VAR="$data" "$root/scripts/local-setup.sh" >/dev/null
printf 'delay_ms=30\nad.fill=fail\n' >"$data/standin.properties"
port="$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

cat >"$data/run.sh" <<EOF
#!/usr/bin/env bash
set -u
XDG_DATA_HOME="$data/xdg" "$game" --data-dir "$data" --server "127.0.0.1:$port" --fps 60 --frames 1500 \
  --screenshot "$out" >"$data/game.log" 2>&1 &
pid=\$!
# The window, its size, and a click at a point of the 750 x 1624 design screen.
win=""
for _ in \$(seq 100); do win="\$(xdotool search --onlyvisible --pid \$pid 2>/dev/null | head -1)"; [ -n "\$win" ] && break; sleep 0.1; done
[ -n "\$win" ] || { echo "no game window"; kill \$pid; exit 1; }
eval "\$(xdotool getwindowgeometry --shell "\$win")"
click() { xdotool mousemove --window "\$win" \$(( \$1 * WIDTH / 750 )) \$(( \$2 * HEIGHT / 1624 )) click 1; }
step() { grep -o '"guide_id":[0-9]*' "$data/game.log" | tail -1 | cut -d: -f2; }
wait_step() { for _ in \$(seq 200); do [ "\$(step)" = "\$1" ] && return 0; sleep 0.1; done; echo "step \$1 not reached (at \$(step))"; return 1; }
ok=0
wait_step 10001 && sleep 1 && click 614 1050 &&   # continue
wait_step 20002 && sleep 1 && click 616 1250 &&   # continue, lower: this bubble sits 300 below
wait_step 20003 && sleep 1 && click 146 199 &&    # the order button the hand points at
wait_step 20004 && ok=1
echo "window \${WIDTH}x\${HEIGHT}"
wait \$pid
[ \$ok = 1 ]
EOF
chmod +x "$data/run.sh"
status=0
xvfb-run -a -s "-screen 0 900x1800x24" "$data/run.sh" || status=$?
grep -o 'user_guide[a-z_]*:{[^}]*}' "$data/game.log" || true
[ -f "$out" ] && echo "last frame: $out"
exit $status
