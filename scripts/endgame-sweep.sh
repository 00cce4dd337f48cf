#!/usr/bin/env bash
# Holds the fast endgame search to the step-by-step reference on the full set: thousands of random
# positions with 1 to 16 empties (both colours, passes, early ends) and the solved positions up to
# 18 empties. Same move, same root value and the same counts of each node routine everywhere.
# Takes about ten minutes; the test suite runs a quick part of it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
VELMORA_ENDGAME_SWEEP=full "$build/tests/endgame/test_endgame_differential" "$@"
