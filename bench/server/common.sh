# Shared by the server benchmarks (sourced): the build, tables whose first crop ripens at once (so
# every harvest of the write mix writes), and the check that wrk saw only successful answers.
build="${BUILD_DIR:-$root/build/release}"
if [ ! -x "$build/server/homestead-server" ] || [ ! -x "$build/bench/server/server_bench_tool" ]; then
  "$root/scripts/build.sh" "$(basename "$build")" homestead-server server_bench_tool >/dev/null
fi
command -v wrk >/dev/null && command -v haproxy >/dev/null || "$root/scripts/setup.sh"

ripe_tables() {  # DIR: a copy of server/data there
  cp -r "$root/server/data" "$1"
  python3 - "$1/CropConfig.json" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))
rows[0]["crop_time"] = "1_0"
json.dump(rows, open(sys.argv[1], "w"), ensure_ascii=False)
PY
}

wrk_ok() {  # OUT [LOG...]: fails, showing them, unless every answer of the wrk run in OUT succeeded
  if grep -q 'Non-2xx' "$1" || ! grep -q 'failed answers: 0$' "$1"; then
    echo "wrk saw failed answers:" >&2; cat "$@" >&2; exit 1
  fi
}
