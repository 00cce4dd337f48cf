#!/usr/bin/env bash
# Remakes the evaluation's weights, data/veleval.dat, from the WTHOR archive: trains on the games
# before 2019 and reports the error on the games of 2019 and later (see the README, "The
# evaluation"). Extra arguments go to velmora-train, e.g. --threads 8.
#
#     bash scripts/train.sh [OPTIONS...]
#
# The archive is ../shared/wthor beside the repository, or $VELMORA_WTHOR_DIR.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
wthor=${VELMORA_WTHOR_DIR:-$root/../shared/wthor}
[ -d "$wthor" ] || wthor=/work/shared/wthor
cmake --build "$build" --target velmora-train
time "$build/tools/velmora-train" --wthor "$wthor" --output "$root/data/veleval.dat" --seed 1 "$@"
