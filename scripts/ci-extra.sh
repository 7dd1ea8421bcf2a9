#!/usr/bin/env bash
# Extra CI checks: a short fuzzing session over the save loaders. A crash, a
# sanitizer report or a loader that reads its own output differently fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
