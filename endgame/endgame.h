#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

// Exact endgame search for the Standard 8 x 8 board.
//
// The search is a module of its own with one static state: the position as two bitboards (bit
// y * 8 + x; 'X' is always the side to move at the root, so a position with white to move is
// searched with the colours exchanged), the empty squares as a list in a fixed order, and a pool
// of PoolSize tree nodes. Every value is the final disc difference from X's side; squares left
// empty at the end count for nobody. Nothing is allocated while a search runs.
//
// The root and the deeper nodes keep their children in a stored tree whose values are bounds; an
// O node tries to show that X cannot beat the bound it was handed, an X node that O cannot hold it.
// Below 9 empties a plain alpha-beta in the fixed square order takes over. A static evaluation on
// a 91-cell board (rows of nine cells, the ninth being the border shared by neighbouring rows)
// only orders moves near the root. The move chosen among equal results follows from that order
// and is part of the contract: the first one searched keeps the choice, and the step-by-step
// reference search in endgame_reference.cpp must agree with this one on every tree.
//
// Driving it: TGameBoard::FindBestMove calls FindBest, which asks the exact solver
// (solver/exactsolver.h) first: where exactly one move is optimal the tree has nothing to choose
// and that move is the answer at once; only where several are optimal does the tree run and pick
// one as its order decides. AbortSearch (any thread) calls RequestStop, which stops either part.
// One search runs at a time.
namespace endgame {

constexpr int MaxEmpties = 20;
constexpr int PoolSize = 15000;

// Search board cells: column c (1..8) and row r (1..8) is cell r * 9 + c.
constexpr int CellOf(int x, int y)
{
    return (y + 1) * 9 + (x + 1);
}
constexpr int SquareOfCell(int cell)
{
    return (cell / 9) * 8 + (cell % 9) - 9;
}

// Calls of the three search routines during the last search, and the root's final value (the
// best result found, from the mover's side). Two searches that visit the same tree agree on all
// four, which is how this search is compared with the reference.
struct TSearchCounts {
    uint64_t XNodes = 0;
    uint64_t ONodes = 0;
    uint64_t AlphaBetaCalls = 0;
    int RootValue = 0;
};

// Searches the 64 squares given row by row (0 empty, 1 black, 2 white); swapColours is set when
// white is to move. Returns the search-board cell of the chosen move, or -1 when the search was
// stopped, ran out of nodes, or the side to move has no move.
int Search(const int32_t* squares, bool swapColours);

// The answer of TGameBoard::FindBestMove: Search's move, found at once by the exact solver where
// it is the only optimal move (LastSearchCounts then counts no nodes and holds the root value
// the tree would reach), else by the tree. Clears a stop request first, like Search; the board
// picture is written once.
int FindBest(const int32_t* squares, bool swapColours);

// Asks a running search (Search or FindBest) to stop; safe from another thread. The next Search
// or FindBest clears the request.
void RequestStop();

TSearchCounts LastSearchCounts();

// Forgets what the exact solver in front of the tree has stored from earlier searches (it keeps
// its table from one FindBest to the next), so that a test can repeat a search at full length.
void ClearSolverTable();

// Lets a test run the search with fewer nodes (1..PoolSize) to reach the pool's exhaustion.
void SetPoolLimit(int nodes);
int PoolLimit();

// Called on the searching thread once ProgressIntervalMs have passed since the search started or
// since the hook last returned, checked between tree nodes (well within a millisecond of each
// other), so that a window searching on its own thread can repaint itself. The hook must not start
// a search. Set it only while no search runs; an empty function removes it.
constexpr int ProgressIntervalMs = 5;
void SetProgressHook(std::function<void()> hook);

// Where the board picture and the pool message go: standard output unless a caller redirects
// them (nullptr keeps them back).
void SetDiagnosticOutput(std::FILE* out);

} // namespace endgame
