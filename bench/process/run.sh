#!/usr/bin/env bash
# The whole desktop game process in a real window (under Xvfb), idling in the homestead at 60 frames
# per second: CPU share of one core over a sample window, split by thread (the main thread, the Java
# VM's threads, the rest), and the process's peak memory (max RSS, from /usr/bin/time -v). The game
# server runs as its own process and is reported apart. The software renderer runs twice: over the
# new player's tutorial (its full-screen dim on top) and once the tutorial is over. Last, the game
# without a window (offscreen) for its peak memory in the homestead.
# Usage: bench/process/run.sh [SAMPLE_SECONDS, default 20] [SETTLE_SECONDS, default 3]
#        (BUILD_DIR overrides build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-20}"
settle="${2:-3}"
build="${BUILD_DIR:-$root/build/release}"
game="$build/src/app/homestead"
server="$build/server/homestead-server"
if [ ! -x "$game" ] || [ ! -x "$server" ]; then
  "$root/scripts/build.sh" "$(basename "$build")" homestead homestead-server >/dev/null
fi
command -v Xvfb >/dev/null && [ -x /usr/bin/time ] || "$root/scripts/setup.sh"

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

HOMESTEAD_VAR="$work" "$root/scripts/local-setup.sh" >/dev/null
# The stand-in answers at once and fills no advert, so nothing covers the homestead.
printf 'delay_ms=0\nad.fill=fail\nad.load_ms=0\n' >"$work/standin.properties"

wait_file() { for _ in $(seq 400); do [ -s "$1" ] && return 0; sleep 0.05; done; echo "bench/process: nothing in $1" >&2; exit 1; }

"$server" --port 0 --port-file "$work/port" --db "$work/game.db" --cert "$work/server-cert.pem" \
  --key "$work/server-key.pem" --token-secret "$work/sdk-token.key" --data "$root/server/data" --quiet --dev &
server_pid=$!
pids+=("$server_pid")
wait_file "$work/port"
port="$(cat "$work/port")"

Xvfb -displayfd 3 -screen 0 800x1700x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_file "$work/display"

# One run of the game in the window: $1 = label, $2 = SDL render driver ("" = SDL's first choice),
# $3 = whether SDL may present a software window through OpenGL; "headless" as $2 runs it offscreen.
measure() {
  local label="$1" driver="$2" fbaccel="$3" mode=()
  rm -f "$work/time.txt" "$work/game.log"
  [ "$driver" = headless ] && mode=(--headless) && driver=""
  SDL_RENDER_DRIVER="$driver" SDL_FRAMEBUFFER_ACCELERATION="$fbaccel" SDL_AUDIODRIVER=dummy DISPLAY=":$(cat "$work/display")" /usr/bin/time -v -o "$work/time.txt" \
    "$game" "${mode[@]}" --no-server --data-dir "$work" --server "127.0.0.1:$port" --fps 60 >"$work/game.log" 2>&1 &
  time_pid=$!
  pids+=("$time_pid")
  game_pid=""
  for _ in $(seq 200); do
    game_pid="$(pgrep -P "$time_pid" -x homestead || true)"
    [ -n "$game_pid" ] && break
    sleep 0.05
  done
  [ -n "$game_pid" ] || { echo "bench/process: the game did not start" >&2; exit 1; }
  for _ in $(seq 1200); do
    grep -q "start-up: first frame after Game.OnEnter" "$work/game.log" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -q "start-up: first frame after Game.OnEnter" "$work/game.log"; then
    echo "bench/process: the game did not reach the homestead" >&2
    tail -20 "$work/game.log" >&2
    exit 1
  fi
  sleep "$settle"
  thread_ticks >"$work/before"
  server_before="$(proc_ticks "$server_pid")"
  t0="$(date +%s.%N)"
  sleep "$seconds"
  thread_ticks >"$work/after"
  server_after="$(proc_ticks "$server_pid")"
  t1="$(date +%s.%N)"
  server_rss="$(awk '/VmHWM/ {print $2}' /proc/"$server_pid"/status)"
  kill -TERM "$game_pid"
  wait "$time_pid" || true
  report "$label"
}

hz="$(getconf CLK_TCK)"
# utime + stime of every thread, one "tid utime stime name" line each (the name may hold spaces).
thread_ticks() {
  for t in /proc/"$game_pid"/task/*; do
    local tid="${t##*/}" stat
    stat="$(cat "$t/stat" 2>/dev/null)" || continue
    local name="${stat#*(}"
    name="${name%)*}"
    local rest=(${stat##*) })
    echo "$tid ${rest[11]} ${rest[12]} $name"
  done
}
proc_ticks() { local s rest; s="$(cat /proc/"$1"/stat)"; rest=(${s##*) }); echo $((rest[11] + rest[12])); }

report() {
/usr/bin/python3 - "$1" "$work" "$hz" "$t0" "$t1" "$game_pid" "$server_before" "$server_after" "$server_rss" <<'EOF'
import re, sys
label, work, hz, t0, t1, main_tid = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), sys.argv[6]
server_before, server_after, server_rss = int(sys.argv[7]), int(sys.argv[8]), int(sys.argv[9] or 0)
def read(name):
    out = {}
    for line in open(f"{work}/{name}"):
        tid, u, s, comm = line.rstrip("\n").split(" ", 3)
        out[tid] = (int(u) + int(s), comm)
    return out
before, after = read("before"), read("after")
wall = t1 - t0
groups = {"main thread": 0, "Java VM threads": 0, "other threads": 0}
by_name = {}
# Threads the VM starts carry its names; the game's own are the SDL, name-lookup and audio ones.
java = re.compile(r"^(C1 |C2 |VM |GC |Signal |Finalizer|Reference|Common-|Service |Notif|Sweeper|"
                  r"sdk-|standin|pool-|Attach|process reaper|Monitor|Thread-)")
for tid, (ticks, comm) in after.items():
    d = ticks - before.get(tid, (0, comm))[0]
    key = "main thread" if tid == main_tid else "Java VM threads" if java.match(comm) else "other threads"
    groups[key] += d
    name = re.sub(r"[-:]?\d+$", "", comm)
    by_name[name] = by_name.get(name, 0) + d
total = sum(groups.values())
pct = lambda t: 100.0 * t / hz / wall
rss = 0
for line in open(f"{work}/time.txt"):
    if "Maximum resident set size" in line:
        rss = int(line.split(":")[1])
steps = [l.split("start-up: ", 1)[1].strip() for l in open(f"{work}/game.log") if "start-up: " in l]
print(f"Homestead desktop process, window under Xvfb at 60 fps, idling in the homestead: {label}")
print(f"  CPU over {wall:.1f} s: {pct(total):.1f} % of one core "
      f"({', '.join(f'{k} {pct(v):.1f} %' for k, v in groups.items())})")
busiest = sorted(by_name.items(), key=lambda kv: -kv[1])[:4]
print("  busiest threads: " + ", ".join(f"{n} {pct(t):.1f} %" for n, t in busiest if t > 0))
print(f"  peak memory (max RSS, /usr/bin/time -v): {rss / 1024:.1f} MiB")
print(f"  game server process: CPU {pct(server_after - server_before):.1f} % of one core, "
      f"peak memory {server_rss / 1024:.1f} MiB")
print("  start-up in the window: " + "; ".join(s for s in steps if s.startswith(("Java VM", "Game.OnEnter", "first frame"))))
EOF
}

# Xvfb has no GPU: SDL's first choice, the OpenGL renderer, is rasterised on the CPU by Mesa's
# llvmpipe threads, which a phone's GPU would do; SDL's own software renderer is the second figure.
measure "OpenGL renderer (Mesa llvmpipe on the CPU), new player's tutorial" "" 1
measure "SDL software renderer, new player's tutorial (full-screen dim)" software 0
# The same player with the tutorial behind them: nothing dims the homestead.
/usr/bin/python3 - "$work" "$port" <<'EOF' || { echo "bench/process: could not end the tutorial" >&2; exit 1; }
import json, sqlite3, ssl, sys, urllib.request
work, port = sys.argv[1], sys.argv[2]
uid = sqlite3.connect(f"{work}/game.db").execute("select uid from players limit 1").fetchone()[0]
req = urllib.request.Request(f"https://127.0.0.1:{port}/dev/grant", method="POST",
                             data=json.dumps({"uid": uid, "guide_start_id": -1}).encode())
urllib.request.urlopen(req, context=ssl.create_default_context(cafile=f"{work}/server-cert.pem")).read()
EOF
measure "SDL software renderer, tutorial over (no dim)" software 0
measure "no window (offscreen software surface, as on a headless run), tutorial over" headless 0
