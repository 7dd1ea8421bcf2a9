#!/usr/bin/env bash
# Extra CI checks, after the release and asan builds (.ci/run):
# - a short fuzzing session over the save loaders: a crash, a sanitizer report or a
#   loader that reads its own output differently fails the run;
# - ten simulated minutes of autoplay under the sanitizers, three seeds side by side (the
#   third plays a phone's world with touches only): any invariant broken in any frame, or
#   a sanitizer report, fails the run;
# - the kill run: the game, saving again and again, killed at random moments; every
#   next start must find a valid save at most the last change behind, no temp files left.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

AUTOPLAY_MINUTES="${AUTOPLAY_MINUTES:-10}"
KILL_RUNS="${KILL_RUNS:-200}"
asan=build/asan/src/app/skyhop-autoplay
release=build/release/src/app/skyhop-autoplay
[ -x "$asan" ] || { cmake --preset asan >/dev/null && cmake --build --preset asan -j "${JOBS:-$(nproc)}" --target skyhop-autoplay; }
[ -x "$release" ] || { cmake --preset release >/dev/null && cmake --build --preset release -j "${JOBS:-$(nproc)}" --target skyhop-autoplay; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== autoplay under the sanitizers: $AUTOPLAY_MINUTES simulated minutes, seeds 1 2 3 (3 by touch)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for seed in 1 2 3; do
  touch=()
  [ "$seed" = 3 ] && touch=(--touch)
  "$asan" --minutes "$AUTOPLAY_MINUTES" --seed "$seed" "${touch[@]}" --report "$work/report-$seed.csv" \
    >"$work/autoplay-$seed.out" 2>"$work/autoplay-$seed.log" &
  pids+=($!)
done
failed=0
for i in 0 1 2; do
  seed=$((i + 1))
  if wait "${pids[$i]}"; then
    grep -E "^autoplay: (minute $AUTOPLAY_MINUTES|final)" "$work/autoplay-$seed.out" | sed "s/^/seed $seed: /"
  else
    echo "autoplay seed $seed failed:" >&2
    grep -E "^autoplay|ERROR|runtime error" "$work/autoplay-$seed.log" "$work/autoplay-$seed.out" | tail -20 >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1

echo "== kill run: $KILL_RUNS kills while saving"
unset ASAN_OPTIONS UBSAN_OPTIONS
"$release" --kill-run "$KILL_RUNS" --data-dir "$work/kill" 2>"$work/kill.log" || { tail -20 "$work/kill.log" >&2; exit 1; }
