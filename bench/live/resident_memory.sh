#!/bin/bash
# The window's resident memory over a long run: the real program, running in
# the 3-D view with the pointer over the assembly, on an X server of its own;
# VmRSS every 10 seconds. Not a test: it takes minutes.
#
#   bench/live/resident_memory.sh PROGRAM PARTICLES SECONDS DISPLAY [CORES]
#
# PARTICLES is 92 (the start-up assembly) or 1000 (copies of it on a grid, as
# the benchmarks' full table); CORES, e.g. 0,1, puts the program, its
# renderer's threads and the X server on those cores alone.
set -euo pipefail
program=$1 particles=$2 seconds=$3 display=$4 cores=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pin=()
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
  export LP_NUM_THREADS=$(($(tr ',' '\n' <<<"$cores" | wc -l)))
fi

"$program" --headless --steps 1 --save "$work/start.json"
/usr/bin/python3 - "$work/start.json" "$work/run.json" "$particles" <<'PY'
import json, sys
source, target, wanted = sys.argv[1], sys.argv[2], int(sys.argv[3])
state = json.load(open(source))
shell, triangles = state["particles"], state["triangles"]
particles, kept = [], []
spacing, copy = 500.0 / 3, 0
while len(particles) < wanted:
    first = len(particles)
    shift = [spacing * (copy % 3), spacing * (copy // 3 % 3), 200.0 * (copy // 9)]
    count = min(len(shell), wanted - first)
    for p in shell[:count]:
        q = dict(p)
        q["position"] = [a + b for a, b in zip(p["position"], shift)]
        q["springs"] = [s + first for s in p["springs"] if s <= count]
        particles.append(q)
    kept += [[c + first for c in t] for t in triangles if max(t) <= count]
    copy += 1
state.update(particles=particles, triangles=kept, paused=False)
json.dump(state, open(target, "w"))
PY

"${pin[@]}" Xvfb ":$display" -screen 0 1920x1200x24 -noreset -nolisten tcp \
  >/dev/null 2>&1 &
server=$!
sleep 2
DISPLAY=:$display "${pin[@]}" "$program" "$work/run.json" >/dev/null 2>&1 &
window=$!
window_id=$(DISPLAY=:$display xdotool search --sync --onlyvisible --pid $window |
  head -1)
DISPLAY=:$display xdotool mousemove --window "$window_id" 520 380

start=$(date +%s)
while :; do
  elapsed=$(($(date +%s) - start))
  rss=$(awk '/VmRSS/ {print $2}' /proc/$window/status)
  echo "$elapsed s: $((rss / 1024)) MB"
  [ "$elapsed" -ge "$seconds" ] && break
  sleep 10
done
kill $window
wait $window || true
kill $server
