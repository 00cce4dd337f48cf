#!/usr/bin/env bash
# Holds the exact solver to the full check: every move's score of every solved position (12 to 20
# empties, both calls), the plain solver of the tests on many more random positions up to 13
# empties under both rules, threads against one thread on all solved positions, and
# FindBestMove against the reference search up to 18 empties. Then the solved positions through
# velmora-solve, compared with the file. Takes a few minutes; the test suite runs a quick part.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
shared=${VELMORA_SHARED_DIR:-$root/../shared}
bash "$root/scripts/build.sh"
VELMORA_SOLVER_SWEEP=full "$build/tests/solver/test_exactsolver" "$@"
VELMORA_ENDGAME_SWEEP=full "$build/tests/endgame/test_endgame_differential" \
    --gtest_filter='*FindBestMove*'

# The tool on the whole file: every move's score as the file has it (the file writes a draw +0;
# equal scores may stand in another order).
positions="$shared/endgame/positions.tsv"
words() { while read -r line; do tr ' ' '\n' <<<"$line" | sort | tr '\n' ' '; echo; done; }
rows=$(grep -v '^#' "$positions" | grep -v '^id')
got=$(cut -f2,3 <<<"$rows" | tr '\t' ' ' |
    "$build/tools/velmora-solve" --all --rule empty-none | cut -f5 | words)
want=$(cut -f6 <<<"$rows" | sed 's/:+0\b/:0/g' | words)
if [ "$got" == "$want" ]; then
    echo "velmora-solve: every move of $(wc -l <<<"$rows") positions as the file has it"
else
    diff <(echo "$want") <(echo "$got") | head >&2
    echo "velmora-solve: scores differ from $positions" >&2
    exit 1
fi
