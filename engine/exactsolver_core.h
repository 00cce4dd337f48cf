#pragma once

// What the exact solver's search builds share with its driver (exactsolver.cpp): the
// transposition table, the state of one searching thread, and the entry of a build.
#include <atomic>
#include <cstdint>

namespace exact::detail {

// A table entry: the position itself (so that a hit is never a different position) and its data,
// the position stored xor-ed with the data so that threads write without locks and a torn entry
// reads as a miss. Two entries share a 64-byte line.
struct alignas(32) TEntry {
    std::atomic<uint64_t> P{0};
    std::atomic<uint64_t> O{0};
    std::atomic<uint64_t> Data{0};
    std::atomic<uint64_t> Spare{0};
};

// Data: lower bound + 64 (bits 0-7), upper bound + 64 (8-15), best move (16-23, 255 none),
// counting rule (24), empties (32-39), generation (40-47), log2 of the subtree's nodes (48-55).
// A zero word is never valid data: its upper bound is below its lower bound's range.
struct TTable {
    TEntry* Entries = nullptr;
    uint64_t BucketMask = 0; // buckets of two entries
    uint8_t Generation = 1;
};

struct TThreadState {
    TTable* Table = nullptr;
    const std::atomic<int>* Stop = nullptr;    // the caller's stop request
    const std::atomic<int>* JobDone = nullptr; // another thread finished the job
    bool Standard = true;                      // counting rule: empties to the winner
    int Id = 0;                                // 0 for the caller's thread
    uint64_t Nodes = 0;
    std::atomic<uint64_t> PublishedNodes{0}; // Nodes, for other threads, every few thousand
    bool Aborted = false;
    // Thread 0 only: called every few thousand nodes (progress reports).
    void (*Poll)(void*) = nullptr;
    void* PollArgument = nullptr;
    int PollCountdown = 0;
};

// The exact value of p's position (p to move, any number of empties; passes and the game's end
// handled), fail-soft in (alpha, beta). With state.Aborted set the value means nothing.
using TSearchEntry = int (*)(TThreadState& state, uint64_t p, uint64_t o, int alpha, int beta);

// The builds: the plain one, and the one with POPCNT, BMI and BMI2 (null where not made).
int PlainSearch(TThreadState& state, uint64_t p, uint64_t o, int alpha, int beta);
extern const TSearchEntry Bmi2Search;

// The same for the 10 x 10 boards, whose positions take 128 bits (see board10.h).
using TWideBits = unsigned __int128;
using TWideSearchEntry = int (*)(TThreadState& state, TWideBits p, TWideBits o, int alpha,
                                 int beta);
int PlainSearchPerfect(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta);
int PlainSearchOcto(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta);
extern const TWideSearchEntry Bmi2SearchPerfect;
extern const TWideSearchEntry Bmi2SearchOcto;

} // namespace exact::detail
