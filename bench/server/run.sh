#!/usr/bin/env bash
# wrk over HTTPS keep-alive, 64 connections: GET /operate/wechat_user for 1,000 logged-in players
# against a bare cpp-httplib HTTPS endpoint answering a constant body, in the same run.
# Usage: bench/server/run.sh [SECONDS per round, default 5]   (BUILD_DIR overrides build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-5}"
build="${BUILD_DIR:-$root/build/release}"
if [ ! -x "$build/server/homestead-server" ] || [ ! -x "$build/bench/server/server_bench_tool" ]; then
  "$root/scripts/build.sh" "$(basename "$build")" homestead-server server_bench_tool >/dev/null
fi
command -v wrk >/dev/null || "$root/scripts/setup.sh"
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl rand -hex 32 > "$work/secret.key"
threads=96

wait_port() { for _ in $(seq 200); do [ -s "$1" ] && { cat "$1"; return; }; sleep 0.05; done; echo "no port in $1" >&2; exit 1; }

"$build/bench/server/server_bench_tool" bare "$work/cert.pem" "$work/key.pem" "$work/bare.port" "$threads" &
pids+=($!)
"$build/server/homestead-server" --port 0 --port-file "$work/game.port" --db "$work/game.db" \
  --cert "$work/cert.pem" --key "$work/key.pem" --token-secret "$work/secret.key" --data "$root/server/data" \
  --threads "$threads" --quiet &
pids+=($!)
bare_port="$(wait_port "$work/bare.port")"
game_port="$(wait_port "$work/game.port")"
"$build/bench/server/server_bench_tool" seed "$game_port" "$work/cert.pem" "$work/secret.key" 1000 "$work/players.lua"

run() {  # url -> "requests/s p50 p99"
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$work/players.lua" "$1" > "$work/out.txt"
  local rps p50 p99
  rps="$(awk '/Requests\/sec/ {print $2}' "$work/out.txt")"
  p50="$(awk '$1=="50%" {print $2}' "$work/out.txt")"
  p99="$(awk '$1=="99%" {print $2}' "$work/out.txt")"
  if grep -q 'Non-2xx' "$work/out.txt"; then echo "wrk saw failed answers:" >&2; cat "$work/out.txt" >&2; exit 1; fi
  echo "$rps $p50 $p99"
}
# Two alternating rounds each, so a change in the machine's load hits both sides alike.
bare_sum=0; game_sum=0
for round in 1 2; do
  read -r bare_rps bare_p50 bare_p99 < <(run "https://127.0.0.1:$bare_port/operate/wechat_user")
  read -r game_rps game_p50 game_p99 < <(run "https://127.0.0.1:$game_port/operate/wechat_user")
  bare_sum="$(awk -v a="$bare_sum" -v b="$bare_rps" 'BEGIN { print a + b }')"
  game_sum="$(awk -v a="$game_sum" -v b="$game_rps" 'BEGIN { print a + b }')"
done
bare_rps="$(awk -v s="$bare_sum" 'BEGIN { printf "%.0f", s / 2 }')"
game_rps="$(awk -v s="$game_sum" 'BEGIN { printf "%.0f", s / 2 }')"
ratio="$(awk -v g="$game_rps" -v b="$bare_rps" 'BEGIN { printf "%.2f", g / b }')"
printf '%-36s %12s %10s %10s\n' "wrk -t4 -c64, 2 x ${seconds}s each" "requests/s" "p50" "p99"
printf '%-36s %12s %10s %10s\n' "bare cpp-httplib HTTPS, constant" "$bare_rps" "$bare_p50" "$bare_p99"
printf '%-36s %12s %10s %10s\n' "GET /operate/wechat_user, 1000 pl." "$game_rps" "$game_p50" "$game_p99"
echo "throughput ratio game/bare: $ratio (target >= 0.50)"
awk -v r="$ratio" 'BEGIN { exit !(r >= 0.5) }'
