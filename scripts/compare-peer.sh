#!/usr/bin/env bash
# The reference city workload in both engines, side by side on one pinned core:
# bench/city_reference (ours) and ../shared/peers/godot3 (headless Godot 3.2, Bullet).
# Runs are interleaved (peer, ours, for each N, RUNS times) so drift of a shared machine
# hits both alike; the table shows the median over the runs and our/peer ratios.
#
#   scripts/compare-peer.sh                 # N = 10 50 200 500, 3 runs, 3000 frames, core 0
#   NS="50" RUNS=1 FRAMES=600 CORE=3 scripts/compare-peer.sh
#
# Needs the release build (bench/city_reference), godot3-server and /usr/bin/time.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PEER=${PEER:-$(cd "$ROOT/.." && pwd)/shared/peers/godot3}
[ -d "$PEER" ] || PEER=/work/shared/peers/godot3
REF=${REF:-$ROOT/build/release/bench/city_reference}
OUT=${COMPARE_OUT:-$(dirname "$(mktemp -u)")/skyhop-compare-peer}
RUNS=${RUNS:-3}
NS=${NS:-"10 50 200 500"}
FRAMES=${FRAMES:-3000}
WARMUP=${WARMUP:-60}
SEED=${SEED:-12345}
CORE=${CORE:-0}
GODOT=${GODOT:-godot3-server}

[ -x "$REF" ] || { echo "no $REF: build the release preset first" >&2; exit 1; }
command -v "$GODOT" >/dev/null || { echo "no $GODOT (Debian package godot3-server)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (Debian package time)" >&2; exit 1; }

PROJ=$OUT/proj
LOGS=$OUT/logs
NAVMESH=$OUT/navmesh.res
rm -rf "$PROJ" "$LOGS"
mkdir -p "$PROJ" "$LOGS"
cp -r "$PEER/project.godot" "$PEER"/*.gd "$PEER"/*.tscn "$PEER/addons" "$PROJ/"
export XDG_CONFIG_HOME=$OUT/home/config XDG_DATA_HOME=$OUT/home/data XDG_CACHE_HOME=$OUT/home/cache
export LANG=en_US.UTF-8
CLK_TCK=$(getconf CLK_TCK)
PIN=(taskset -c "$CORE")

{
    echo "core=$CORE runs=$RUNS frames=$FRAMES warmup=$WARMUP ns=$NS"
    echo "peer=$("$GODOT" --version 2>/dev/null | tail -n1)"
    echo "load=$(cut -d' ' -f1-3 /proc/loadavg) nproc=$(nproc)"
    echo "date=$(date -u +%FT%TZ)"
} | tee "$LOGS/env.txt"

# The peer bakes in its headless editor (its engine cannot bake in a running game), once
# per run for the timing; ours bakes as the game does, on scene load, in every run.
for r in $(seq 1 "$RUNS"); do
    echo "peer bake run $r"
    PEER_BAKE_OUT=$NAVMESH PEER_SEED=$SEED /usr/bin/time -v -o "$LOGS/peerbake-r$r.time" \
        "${PIN[@]}" "$GODOT" -e --path "$PROJ" > "$LOGS/peerbake-r$r.out" 2>&1 || true
    grep -q '^PEER_BAKE ' "$LOGS/peerbake-r$r.out" || { echo "peer bake failed: $LOGS/peerbake-r$r.out" >&2; exit 1; }
done

for r in $(seq 1 "$RUNS"); do
    for n in $NS; do
        echo "N=$n run $r: peer"
        PEER_N=$n PEER_FRAMES=$FRAMES PEER_WARMUP=$WARMUP PEER_SEED=$SEED PEER_NAVMESH=$NAVMESH PEER_CLK_TCK=$CLK_TCK \
            /usr/bin/time -v -o "$LOGS/peer-n$n-r$r.time" \
            "${PIN[@]}" "$GODOT" --path "$PROJ" --fixed-fps 60 > "$LOGS/peer-n$n-r$r.out" 2> "$LOGS/peer-n$n-r$r.err" || true
        grep -q '^PEER_RESULT ' "$LOGS/peer-n$n-r$r.out" || { echo "peer run failed: $LOGS/peer-n$n-r$r.*" >&2; exit 1; }
        echo "N=$n run $r: ours"
        /usr/bin/time -v -o "$LOGS/ours-n$n-r$r.time" \
            "${PIN[@]}" "$REF" "$n" "$FRAMES" "$WARMUP" > "$LOGS/ours-n$n-r$r.out" 2> "$LOGS/ours-n$n-r$r.err" || true
        grep -q '^REF_RESULT ' "$LOGS/ours-n$n-r$r.out" || { echo "our run failed: $LOGS/ours-n$n-r$r.*" >&2; exit 1; }
    done
done

python3 - "$LOGS" "$NS" <<'PY' | tee "$OUT/summary.md"
import glob, json, os, re, statistics, sys
logs, ns = sys.argv[1], [int(x) for x in sys.argv[2].split()]

def line(path, key):
    for l in open(path):
        if l.startswith(key + " "):
            return json.loads(l[len(key) + 1:])
    raise SystemExit("no %s in %s" % (key, path))

def rss(path):
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(path).read())
    return int(m.group(1)) / 1024.0

def med(vals):
    return statistics.median(vals)

def runs(prefix, key):
    out = []
    for p in sorted(glob.glob(os.path.join(logs, prefix + "-r*.out"))):
        d = line(p, key)
        d["_rss"] = rss(p[:-4] + ".time")
        out.append(d)
    return out

peer_bake = [b["bake_usec"] / 1000.0 for b in runs("peerbake", "PEER_BAKE")]
print(open(os.path.join(logs, "env.txt")).read().strip())
print()
print("| N | peer CPU/frame mean µs | ours CPU/frame mean µs | ratio | peer wall/frame p95 µs | ours CPU/frame p95 µs | ours wall/frame p95 µs | ratio (wall p95) | peer peak RSS MB | ours peak RSS MB | ours bake ms |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
our_bakes = []
for n in ns:
    p = runs("peer-n%d" % n, "PEER_RESULT")
    o = runs("ours-n%d" % n, "REF_RESULT")
    pc = med([x["cpu_usec_per_frame"] for x in p])
    oc = med([x["cpu_usec_per_frame"] for x in o])
    pw95 = med([x["wall_per_frame_usec"]["p95"] for x in p])
    oc95 = med([x["cpu_per_frame_usec"]["p95"] for x in o])
    ow95 = med([x["wall_per_frame_usec"]["p95"] for x in o])
    ob = med([x["bake_ms"] for x in o])
    our_bakes += [x["bake_ms"] for x in o]
    print("| %d | %.0f | %.1f | %.2f | %.0f | %.1f | %.1f | %.2f | %.1f | %.1f | %.0f |" % (
        n, pc, oc, oc / pc if pc else 0, pw95, oc95, ow95, ow95 / pw95 if pw95 else 0,
        med([x["_rss"] for x in p]), med([x["_rss"] for x in o]), ob))
print()
pb, ob = med(peer_bake), med(our_bakes)
print("navigation bake: peer %.0f ms, ours %.0f ms (median), ratio %.2f" % (pb, ob, ob / pb if pb else 0))
print("medians over %d interleaved runs per N; the peer reports its CPU per frame as a mean only (/proc ticks), so its"
      " 95th percentile is of wall time per frame, which on a pinned core is its CPU plus any wait." % len(runs("peer-n%d" % ns[0], "PEER_RESULT")))
PY
echo "logs: $LOGS  summary: $OUT/summary.md"
