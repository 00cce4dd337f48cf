#!/usr/bin/env bash
# Builds the tests of the program's worker threads with ThreadSanitizer into build-tsan/ (or
# $VELMORA_TSAN_BUILD_DIR) and runs them: the automatic answer and the exact analysis, each worker
# on its own and through the windows, where its results come back to the window's thread as queued
# calls, the library's position index, built on several threads, the evaluation's training, which
# labels and fits on several, the exact solver's and the midgame search's threads, and the game
# against the program, whose worker finds the program's moves. Any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELMORA_TSAN_BUILD_DIR:-$root/build-tsan}
flags="-fsanitize=thread -fno-omit-frame-pointer"
tests=(test_answerworker test_problem_windows test_analysis test_analysis_windows test_library
       test_trainer test_midgame test_playworker test_play_windows test_exactsolver)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${tests[@]}"

export QT_QPA_PLATFORM=offscreen
# Qt is not built with ThreadSanitizer, so the locks inside it that carry a queued call from the
# worker to the window's thread are invisible; its own allocations on one thread and frees on the
# other would read as races. ignore_noninstrumented_modules leaves Qt's calls unjudged; every
# access of our own code is still checked.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1}
"$build/tests/problems/test_answerworker"
"$build/tests/problems/test_problem_windows"
"$build/tests/analysis/test_analysis"
"$build/tests/analysis/test_analysis_windows"
"$build/tests/library/test_library" --gtest_filter='RealPositions.TheIndexIsTheSameBuiltOnOneThreadOrOnSeveral'
"$build/tests/tools/test_trainer"
"$build/tests/solver/test_midgame" --gtest_filter='MidgameSearch.ThreadsGiveOneThreadsAnswer:MidgameSearch.StopsAndReportsItsDepths'
"$build/tests/play/test_playworker"
"$build/tests/play/test_play_windows"
"$build/tests/solver/test_exactsolver" \
    --gtest_filter='ExactSolverTest.ThreadsGiveWhatOneThreadGives:ExactSolverTest.RootMovesSharedAmongThreadsAreEachReportedOnce:ExactSolverTest.StopFromAnotherThreadEndsTheSearch:ExactSolverTest.StopDuringSolveBestOnSeveralThreads:ExactSolverTest.EvaluationOrderingKeepsEveryResult'
