#pragma once

#include "solver/exactsolver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eval {
class TWeights;
}

// The midgame search of the 8 x 8 board: what a move is worth when the position is too far from
// the end to solve, from a search of a given number of plies on the evaluation
// (solver/evaluation.h).
//
// Values are fixed point, eval::UnitsPerDisc units per disc of final disc difference, from the
// side to move's view. Depth counts plies: a move is a ply, a pass is none (the side that must pass
// hands the same depth to the other). At depth 0 a position is its evaluation, unless neither side
// can move: a game that ends within the horizon is scored by its final disc difference (empty
// squares to the winner). When the depth reaches the end of every line (depth >= empties) or the
// position has few empties (ExactEmpties), the exact solver answers and the result says so.
//
// The value at depth D is the plain minimax value of the depth-D tree: the search prunes nothing
// that could change it (no forward pruning), and its transposition table answers a position only
// with bounds of the same depth. Hence every value is independent of the table's size and
// contents, of the move order and of the number of threads; among moves of equal value the best
// move is the lowest square (a1 = 0 ... h8 = 63). Only the node counts and the times vary, and
// with them, for a search stopped before its depth, how deep it got.
//
// Driving it: one TMidgameSearch per thread that asks (its table is allocated in the constructor,
// nothing is allocated per node); call SearchBest or SearchAll; another thread may call
// RequestStop at any time, and the running call returns within 50 ms with Complete false and the
// answer of the last depth it finished (iterative deepening: depth 1, 2, ... D). Searches on one
// object run one at a time. The search runs on the calling thread and threads - 1 helpers, which
// sleep between searches.
namespace midgame {

struct TMoveValue {
    int Square = -1; // y * 8 + x
    int Value = 0;   // fixed point, the side to move's view
    int Score = 0;   // Value rounded to whole discs
};

struct TMidgameResult {
    bool Complete = false; // the depth asked was finished (or the exact solve proven)
    bool Exact = false;    // the exact solver's answer: Score and every move's score are exact
    exact::TRootKind Kind = exact::TRootKind::Moves;
    int BestMove = -1; // a square with Kind Moves, else -1
    int Value = 0;     // fixed point
    int Score = 0;     // Value rounded to whole discs
    int Depth = 0;     // plies of the deepest finished iteration (the empties when Exact)
    // SearchAll: every legal move at Depth, best first, equal values in square order. SearchBest:
    // empty.
    std::vector<TMoveValue> Moves;
    uint64_t Nodes = 0;
    double Seconds = 0;
};

struct TMidgameProgress {
    int Depth = 0; // the iteration just finished
    int BestMove = -1;
    int Value = 0;
    uint64_t Nodes = 0;
    double Seconds = 0;
};

// Rounds a fixed-point value to whole discs, halves away from zero.
int ValueToDiscs(int value);

class TMidgameSearch {
public:
    // weights must outlive the search. tableMegabytes: the transposition table (rounded down to a
    // power-of-two number of entries). threads: 0 takes every core. The exact answers come from
    // an exact solver it keeps, with a table of the same size and as many threads (its table
    // costs nothing until an exact answer touches it).
    explicit TMidgameSearch(const eval::TWeights& weights, std::size_t tableMegabytes = 64,
                            int threads = 0);
    ~TMidgameSearch();
    TMidgameSearch(const TMidgameSearch&) = delete;
    TMidgameSearch& operator=(const TMidgameSearch&) = delete;

    // Positions with at most this many empties are solved exactly whatever the depth asked (14
    // unless set; 0 leaves only depth >= empties to the exact solver).
    static constexpr int DefaultExactEmpties = 14;
    void SetExactEmpties(int empties);

    // The best move and its value at depth plies (0 to 60). At depth 0 Value is the position's
    // evaluation and the best move the one whose position evaluates best.
    TMidgameResult SearchBest(exact::TPosition8 position, int depth);
    // The value of every legal move at depth plies: a move's value is its position's at
    // depth - 1 (its evaluation at depth 0 and 1). Value and BestMove are the first move's.
    TMidgameResult SearchAll(exact::TPosition8 position, int depth);

    // Any thread. The running (or the next starting) search returns with Complete false.
    void RequestStop();
    // Withdraws a stop request that no search has met yet.
    void ClearStopRequest();

    // Called on the calling thread after each finished iteration; must not start a search.
    void SetProgress(std::function<void(const TMidgameProgress&)> progress);

    // Forgets every stored result.
    void ClearTable();

    int Threads() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

} // namespace midgame
