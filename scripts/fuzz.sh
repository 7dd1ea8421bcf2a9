#!/usr/bin/env bash
# Builds the save loader fuzzer with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs it. Only the loaders and what
# they use are compiled, so the whole run stays short on a small machine.
#   scripts/fuzz.sh [seconds]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
RUN_SECONDS="${1:-20}"
CXX="${FUZZ_CXX:-clang++}"
if ! command -v "$CXX" >/dev/null; then
  echo "fuzz: $CXX not found (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi
OUT=build/fuzz
mkdir -p "$OUT/obj" "$OUT/corpus"
FLAGS=(-std=c++20 -O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -Isrc -Wall -Wextra)
SOURCES=(tests/fuzz/save_loader_fuzz.cpp src/save/SaveFormat.cpp src/platform/storage/JsonIO.cpp
         src/platform/core/Log.cpp)
objects=()
pids=()
for src in "${SOURCES[@]}"; do
  obj="$OUT/obj/$(basename "$src" .cpp).o"
  objects+=("$obj")
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find src/save src/platform/storage src/platform/core -name '*.h' -newer "$obj" -print -quit)" ]; then
    "$CXX" "${FLAGS[@]}" -c "$src" -o "$obj" &
    pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
"$CXX" "${FLAGS[@]}" "${objects[@]}" -o "$OUT/save_loader_fuzz"
cp -n tests/fuzz/corpus/* "$OUT/corpus/" 2>/dev/null || true
echo "fuzz: running save_loader_fuzz for ${RUN_SECONDS}s"
"$OUT/save_loader_fuzz" -max_total_time="$RUN_SECONDS" -dict=tests/fuzz/save.dict -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$OUT/" -print_final_stats=1 "$OUT/corpus"
