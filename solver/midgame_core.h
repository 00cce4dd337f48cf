#pragma once

// What the midgame search's node search (midgame_search.cpp) shares with its driver (midgame.cpp):
// the transposition table, the table of positions being searched, and a searching thread's state.
#include "solver/evaluation.h"

#include <atomic>
#include <cstdint>

namespace midgame::detail {

// Beyond every value: evaluations lie in (-MaxValue, MaxValue), final scores in its closed range.
constexpr int Infinity = eval::MaxValue + 1;
constexpr int NoMove = 255;

// A table entry (the exact solver's design): the position itself, so that a hit is never another
// position, stored xor-ed with the data so that threads write without locks and a torn entry
// reads as a miss. Two entries share a 64-byte line. Plain words so that the table may come zeroed
// from the system untouched; every access goes through std::atomic_ref.
struct alignas(32) TEntry {
    uint64_t P;
    uint64_t O;
    uint64_t Data;
    uint64_t Spare;
};

// Data: lower bound + 32768 (bits 0-15), upper bound + 32768 (16-31), best move (32-39), depth
// (40-47), generation (48-55). A zero word holds no position (both keys would be empty boards).
struct TTable {
    TEntry* Entries = nullptr;
    uint64_t BucketMask = 0; // buckets of two entries
    uint8_t Generation = 1;
};

// The positions some thread is searching right now, by hash: a thread that meets one of them
// beside the first move of a node searches its other moves first (deferred, not skipped), so that
// threads on the same tree spread over its subtrees instead of doubling each other's work.
struct TBusyTable {
    static constexpr int Size = 1 << 14;
    std::atomic<uint64_t> Slots[Size] = {};
};

struct TThreadState {
    const eval::TWeights* Weights = nullptr;
    TTable* Table = nullptr;
    TBusyTable* Busy = nullptr; // null with one thread
    const std::atomic<int>* Stop = nullptr;
    // The root move's attempt this thread works on: the search gives up when it changes (another
    // thread has reported the result).
    const std::atomic<int>* Attempt = nullptr;
    int MyAttempt = 0;
    uint64_t Nodes = 0;
    int Countdown = 0;
    bool Aborted = false;
};

// The minimax value of p's position (p to move) at depth plies, fail-soft in (alpha, beta). With
// state.Aborted set on return the value means nothing.
int Search(TThreadState& state, uint64_t p, uint64_t o, int alpha, int beta, int depth);

// A position at the horizon: its evaluation, or its final score when neither side can move.
int Leaf(TThreadState& state, uint64_t p, uint64_t o);

// The empty squares where p may play.
uint64_t Moves(uint64_t p, uint64_t o);
// The discs of o that p flips at the empty square sq (none when illegal).
uint64_t Flips(int sq, uint64_t p, uint64_t o);
// The final score of a finished game (empty squares to the winner), fixed point.
int FinalValue(uint64_t p, uint64_t o);

} // namespace midgame::detail
