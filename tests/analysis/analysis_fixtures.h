#pragma once

#include "analysis/analysisboard.h"
#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace fixtures {

// A game of the 2022 WTHOR file, played out to its end: 60 moves, white passes after the 54th.
inline const char* const Game2022 =
    "f5d6c5f4e3c6d3f6e6d7g4c4g5c3f7d2e7f2c8f3c7d8e8g3e2h6h4h5c1f1h3d1h7g6b4b5a5b6a6a3c2g2g1e1h1h2"
    "g7g8f8b8a4a7b7h8b1a1a8b3a2b2";

// Plays a transcript of lower-case labels for the side to move; false at a refused move.
inline bool PlayTranscript(TGameBoard& board, const std::string& moves)
{
    for (std::size_t i = 0; i + 1 < moves.size(); i += 2)
        if (Play(board, moves.substr(i, 2)) == 0) return false;
    return true;
}

inline analysis::TBoardPosition Position(const std::array<int32_t, 100>& cells, int side)
{
    analysis::TBoardPosition p;
    p.Variant = 0;
    p.Cells = cells;
    p.Side = side;
    return p;
}

// Every move's exact score of a position by a solver of the test's own, as the reference.
inline std::map<int, int> ReferenceScores(const analysis::TBoardPosition& p,
                                          exact::TCountRule rule = exact::TCountRule::Standard)
{
    exact::TExactSolver solver(16, 2);
    const exact::TSolveResult r = analysis::SolveAllMoves(solver, p, rule, {});
    std::map<int, int> scores;
    for (const exact::TMoveScore& m : r.Moves) scores[m.Square] = m.Score;
    return scores;
}

// A notification the worker thread raises and the test's thread waits for.
class TSignal {
public:
    void Raise()
    {
        {
            std::lock_guard hold(Lock);
            Raised = true;
        }
        Wake.notify_all();
    }
    // Waits until raised (or a while), then clears it.
    void Wait(std::chrono::milliseconds most = std::chrono::milliseconds(200))
    {
        std::unique_lock hold(Lock);
        Wake.wait_for(hold, most, [this] { return Raised; });
        Raised = false;
    }

private:
    std::mutex Lock;
    std::condition_variable Wake;
    bool Raised = false;
};

// Repeats step until done holds, at most for the given time; the result of done.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      std::chrono::seconds most = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + most;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
    }
    return true;
}

} // namespace fixtures
