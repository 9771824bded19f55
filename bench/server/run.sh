#!/usr/bin/env bash
# wrk over HTTPS keep-alive against a bare cpp-httplib HTTPS endpoint answering a constant body, in
# the same run: the read (GET /operate/wechat_user, 64 connections) and the write mix (plant,
# harvest, sell, heartbeat in turn; 1, 16 and 64 connections), 1,000 logged-in players. Prints
# requests/s, p99 and the ratio to bare for each, and this disk's sync rate (what bounds commits).
# Usage: bench/server/run.sh [SECONDS per round, default 5]   (BUILD_DIR overrides build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-5}"
. "$root/bench/server/common.sh"
work="$(mktemp -d "${BENCH_TMP:-$root/build}/server-bench-XXXXXX")"  # on the disk the database lives on
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl rand -hex 32 > "$work/secret.key"
threads=96
ripe_tables "$work/data"

wait_port() { for _ in $(seq 200); do [ -s "$1" ] && { cat "$1"; return; }; sleep 0.05; done; echo "no port in $1" >&2; exit 1; }

"$build/bench/server/server_bench_tool" bare "$work/cert.pem" "$work/key.pem" "$work/bare.port" "$threads" &
pids+=($!)
"$build/server/homestead-server" --port 0 --port-file "$work/game.port" --db "$work/game.db" \
  --cert "$work/cert.pem" --key "$work/key.pem" --token-secret "$work/secret.key" --data "$work/data" \
  --threads "$threads" --quiet &
pids+=($!)
bare_port="$(wait_port "$work/bare.port")"
game_port="$(wait_port "$work/game.port")"
"$build/bench/server/server_bench_tool" seed "$game_port" "$work/cert.pem" "$work/secret.key" 1000 6 \
  "$work/read.lua" "$work/write.lua"

round=0
run() {  # script connections url -> "requests/s p99"
  local t=$(( $2 < 4 ? $2 : 4 ))
  wrk -t"$t" -c"$2" -d"${seconds}s" --latency -s "$1" "$3" -- "$t" "$round" > "$work/out.txt"
  local rps p99
  rps="$(awk '/Requests\/sec/ {print $2}' "$work/out.txt")"
  p99="$(awk '$1=="99%" {print $2}' "$work/out.txt")"
  wrk_ok "$work/out.txt"
  echo "$rps $p99"
}
avg() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (a + b) / 2 }'; }
ratio() { awk -v g="$1" -v b="$2" 'BEGIN { printf "%.2f", g / b }'; }

printf '%-40s %11s %9s %11s %9s %7s\n' "wrk, 2 alternating rounds x ${seconds}s" "bare req/s" "bare p99" "game req/s" \
  "game p99" "ratio"
line() {  # label script connections path -> one row; sets last_ratio and last_p99
  local b1 b2 g1 g2 bp gp _
  # Alternating rounds, so a change in the machine's load hits both sides alike.
  read -r b1 _ < <(run "$2" "$3" "https://127.0.0.1:$bare_port$4")
  read -r g1 _ < <(run "$2" "$3" "https://127.0.0.1:$game_port$4")
  [ "$2" = "$work/write.lua" ] && round=$((round + 1))
  read -r b2 bp < <(run "$2" "$3" "https://127.0.0.1:$bare_port$4")
  read -r g2 gp < <(run "$2" "$3" "https://127.0.0.1:$game_port$4")
  [ "$2" = "$work/write.lua" ] && round=$((round + 1))
  local b g
  b="$(avg "$b1" "$b2")"; g="$(avg "$g1" "$g2")"
  last_ratio="$(ratio "$g" "$b")"; last_p99="$gp"
  printf '%-40s %11s %9s %11s %9s %7s\n' "$1" "$b" "$bp" "$g" "$gp" "$last_ratio"
}
line "read: GET /operate/wechat_user, c64" "$work/read.lua" 64 /operate/wechat_user
read_ratio="$last_ratio"
for c in 1 16 64; do line "write mix, c$c" "$work/write.lua" "$c" /operate/crops; done
write_ratio="$last_ratio"; write_p99="$last_p99"

# This disk's rate of 4 KiB writes each synced to the device, where the database file lives.
sync_start="$(date +%s.%N)"
dd if=/dev/zero of="$work/sync.bin" bs=4k count=400 oflag=dsync 2>/dev/null
syncs="$(awk -v s="$sync_start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f", 400 / (e - s) }')"
echo "disk: $syncs synced writes/s in $work"

p99_ms="$(awk -v p="$write_p99" 'BEGIN { v = p + 0; if (p ~ /us$/) v /= 1000; else if (p ~ /[^m]s$/) v *= 1000; printf "%.2f", v }')"
echo "read ratio game/bare: $read_ratio (target >= 0.50)"
echo "write mix at 64 connections: ratio $write_ratio (target >= 0.30), p99 ${p99_ms} ms (target < 20)"
awk -v r="$read_ratio" -v w="$write_ratio" -v p="$p99_ms" 'BEGIN { exit !(r >= 0.5 && w >= 0.3 && p < 20) }'
