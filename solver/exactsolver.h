#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Exact endgame analysis for the 8 x 8 board: the final disc difference of every legal move, or of
// the best one, under either counting rule.
//
// This solver is independent of the stored-tree search behind TGameBoard::FindBestMove (which keeps
// its own choice among equally good moves); it answers "what is every move worth", fast, for the
// analysis views and the command-line tool.
//
// A position is given from the side to move: Mover holds its discs, Opponent the other side's, bit
// y * 8 + x (a1 = bit 0, h1 = bit 7, a8 = bit 56). Every score is the exact final disc difference
// from the side to move's view.
//
// Driving it: make one TExactSolver per thread that asks (its transposition table is allocated
// once, in the constructor; nothing grows during a search), call SolveBest or SolveAll; another
// thread may call RequestStop at any time, and the running call then returns within 50 ms with
// Complete false. Searches on one object run one at a time.
//
// The solver searches on the calling thread and on threads - 1 helpers made with it, which wait
// asleep between searches and share the work of positions with more than 14 empties. Results do
// not depend on the number of threads: every score is exact, and among moves of equal score the
// best move is the lowest square (a1 = 0 ... h8 = 63); with the evaluation's weights (8 x 8) it is
// the one a short search on the evaluation rates highest, which the search tries first.
namespace eval {
class TWeights; // solver/evaluation.h
}

namespace exact {

enum class TCountRule {
    Standard,  // squares left empty at the end go to the winner (published scores, WTHOR, others)
    EmptyNone, // squares left empty at the end count for nobody (the problem play's rule)
};

struct TPosition8 {
    uint64_t Mover = 0;
    uint64_t Opponent = 0;
};

// The position of 64 engine cells in square order (0 empty, 1 black, 2 white; anything else is
// empty) with side (1 or 2) to move.
TPosition8 PositionFromCells(const int32_t* cells, int side);

// The two 10 x 10 boards: Perfect, and Octo, which lacks the three cells of each corner (a1, b1,
// a2 and their mirrors: squares 0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99). On them a square is
// y * 10 + x (a1 = 0, j1 = 9, a10 = 90), in TMoveScore and BestMove as well.
enum class TBoard10 {
    Perfect,
    Octo,
};

// A set of squares of a 10 x 10 board: square s is bit s of Low for s below 64, else bit s - 64
// of High.
struct TSquares10 {
    uint64_t Low = 0;
    uint64_t High = 0;

    bool Has(int square) const
    {
        if (square < 0 || square >= 128) return false;
        return ((square < 64 ? Low >> square : High >> (square - 64)) & 1) != 0;
    }
    void Add(int square)
    {
        if (square >= 0 && square < 128) (square < 64 ? Low : High) |= uint64_t{1} << (square & 63);
    }
};

// Discs on squares off the board (above 99, or on the removed Octo cells) are ignored.
struct TPosition10 {
    TBoard10 Board = TBoard10::Perfect;
    TSquares10 Mover;
    TSquares10 Opponent;
};

// The same for the 100 cells of a 10 x 10 board (-1, a removed Octo cell, is empty too).
TPosition10 PositionFromCells(TBoard10 board, const int32_t* cells, int side);

struct TMoveScore {
    int Square = -1; // y * 8 + x
    int Score = 0;   // exact, from the side to move's view
};

enum class TRootKind {
    Moves,    // the side to move has legal moves
    Pass,     // it has none but the opponent has; Score is still from the side to move's view
    GameOver, // neither side can move; Score is the final difference
};

struct TSolveResult {
    bool Complete = false; // false when the search was stopped before it proved its answer
    TRootKind Kind = TRootKind::Moves;
    int BestMove = -1; // a square with Kind Moves, else -1
    int Score = 0;
    // SolveAll: every legal move with its exact score, best first, equal scores in square order.
    // SolveBest: empty. A stopped SolveAll keeps the moves proven so far.
    std::vector<TMoveScore> Moves;
    uint64_t Nodes = 0;
    double Seconds = 0;
    // SolveBest: how many moves reach Score, counted up to the number asked (0 without moves).
    int Optimal = 0;
};

struct TProgress {
    int MovesDone = 0;  // root moves whose exact score is known
    int MovesTotal = 0; // legal moves at the root
    uint64_t Nodes = 0;
};

class TExactSolver {
public:
    // tableMegabytes: size of the transposition table (rounded down to a power-of-two number of
    // entries; a tiny table stays exact, only slower). threads: 0 takes every core.
    explicit TExactSolver(std::size_t tableMegabytes = 64, int threads = 0);
    // The same, ordering by the evaluation's weights (see SetEvaluation).
    TExactSolver(std::size_t tableMegabytes, int threads, const eval::TWeights* weights);
    ~TExactSolver();
    TExactSolver(const TExactSolver&) = delete;
    TExactSolver& operator=(const TExactSolver&) = delete;

    // The best move and its exact score (cheaper than SolveAll). With most above 1 it also counts
    // the moves that reach the best score, up to most (Optimal; most = 2 tells whether the best
    // move is the only one). Allocates nothing.
    TSolveResult SolveBest(TPosition8 position, TCountRule rule, int most = 1);

    // The exact score of every legal move. onMove, when given, is called on a searching thread as
    // each root move's score is proven (in the order they are proven, one call at a time).
    TSolveResult SolveAll(TPosition8 position, TCountRule rule,
                          const std::function<void(const TMoveScore&)>& onMove = {});

    // The same on the 10 x 10 boards.
    TSolveResult SolveBest(const TPosition10& position, TCountRule rule, int most = 1);
    TSolveResult SolveAll(const TPosition10& position, TCountRule rule,
                          const std::function<void(const TMoveScore&)>& onMove = {});

    // Any thread. The running (or the next starting) search returns with Complete false.
    void RequestStop();
    // Withdraws a stop request that no search has met yet.
    void ClearStopRequest();

    // Called on a searching thread about every 20 ms of a search; must not start a search.
    void SetProgress(std::function<void(const TProgress&)> progress);
    // Sets the interval of the progress calls (milliseconds, 1 and up; 20 unless set). Not while
    // a search runs.
    void SetProgressInterval(int milliseconds);

    // Forgets every stored result (the table keeps its size; its memory is taken from the system
    // as the searches first touch it).
    void ClearTable();

    int Threads() const;

    // With weights, the 8 x 8 searches order the moves of their nodes of many empties by shallow
    // searches on the evaluation and start from its estimate: far fewer nodes from about 20
    // empties up, every result the same (exact, and the best move the lowest square among equals).
    // The 10 x 10 boards have no evaluation and search as without. The weights are not owned:
    // they outlive the solver or the next call. Not while a search runs; nullptr orders without.
    void SetEvaluation(const eval::TWeights* weights);
    const eval::TWeights* Evaluation() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

} // namespace exact
