#pragma once

// What the exact solver's search builds share with its driver (exactsolver.cpp): the
// transposition table, the state of one searching thread, and the entry of a build.
#include <atomic>
#include <cstdint>
#include <thread>

namespace eval {
class TWeights;
}

namespace exact::detail {

// A table entry: the position itself (so that a hit is never a different position) and its data,
// the position stored xor-ed with the data so that threads write without locks and a torn entry
// reads as a miss. Two entries share a 64-byte line. The words are plain so that the table can
// come zeroed from the system without being written first; every access goes through
// std::atomic_ref (Load, Put).
struct alignas(32) TEntry {
    uint64_t P;
    uint64_t O;
    uint64_t Data;
    uint64_t Spare;
};

inline uint64_t Load(uint64_t& word)
{
    return std::atomic_ref<uint64_t>(word).load(std::memory_order_relaxed);
}
inline void Put(uint64_t& word, uint64_t value)
{
    std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
}

// Data: lower bound + 64 (bits 0-7), upper bound + 64 (8-15), best move (16-23, 255 none),
// counting rule (24), empties (32-39), generation (40-47), log2 of the subtree's nodes (48-55).
// A zero word is never valid data: its upper bound is below its lower bound's range.
struct TTable {
    TEntry* Entries = nullptr;
    uint64_t BucketMask = 0; // buckets of two entries
    uint8_t Generation = 1;
};

struct TThreadState;

// Null-window nodes of the 8 x 8 search with more than this many empties share their moves with
// idle threads once their first moves have been searched (see SplitAfter in the search).
constexpr int SplitMin8 = 14;

// A node whose remaining moves the idle threads may take (young brothers wait: its first moves have
// been searched without a cutoff). The owner's thread made it on its stack and waits until every
// helper has left it. Only null-window nodes split, so every move is asked the same window.
struct TSplit {
    TSplit* Parent = nullptr;       // the split the owner was working under
    std::atomic<int> Cut{0};        // a move reached beta: the others need not finish
    std::atomic<int> Incomplete{0}; // a move was given up before its value was known
    std::atomic<int> Next{0};       // the next move to hand out
    std::atomic<int> Working{0};    // helpers inside
    std::atomic<int> BestPacked{0}; // (best value + 128) * 256 + move
    int Count = 0, Alpha = 0, Beta = 0, Empties = 0;
    const void* Moves = nullptr; // the owner's move list, in the search's own type
    // Searches moves of the split on a helper's thread until none is left (the search build and
    // board type of the owner).
    void (*Help)(TThreadState& state, TSplit& split) = nullptr;
};

// Splits open for helpers, and how many helpers wait for work.
// Every deep node reads Available and IdleHelpers, and the helpers write them and the lock
// often: each has a cache line of its own, so that the writes do not slow down the reads of the
// others (nor of the table's address and the stop request beside the board).
struct alignas(64) TSplitBoard {
    static constexpr int Capacity = 512;
    alignas(64) std::atomic<int> Lock{0};
    int OpenCount = 0; // under Lock
    TSplit* Open[Capacity] = {};
    alignas(64) std::atomic<int> Available{0}; // OpenCount, read without the lock
    alignas(64) std::atomic<int> IdleHelpers{0};
    // Changes when a split opens or the job ends; helpers sleep on it.
    alignas(64) std::atomic<unsigned> Signal{0};
    char Padding[60] = {};
};

inline void LockBoard(TSplitBoard& board)
{
    // Held for a few hundred cycles; its holder may lose its core on a busy machine, though.
    // Waiting threads only read the lock's line until it is free (test and test-and-set).
    for (unsigned spins = 1;; ++spins) {
        if (board.Lock.load(std::memory_order_relaxed) == 0 &&
            board.Lock.exchange(1, std::memory_order_acquire) == 0)
            return;
        if (spins % 64 == 0) std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

inline void UnlockBoard(TSplitBoard& board)
{
    board.Lock.store(0, std::memory_order_release);
}

// An open split with moves left, the one with most empties, counted in as a helper's; with
// under, only splits below that one (a split's owner waits for its helpers by helping them).
inline TSplit* TakeSplit(TSplitBoard& board, const TSplit* under = nullptr)
{
    if (board.Available.load(std::memory_order_acquire) == 0) return nullptr;
    LockBoard(board);
    TSplit* chosen = nullptr;
    for (int i = 0; i < board.OpenCount; ++i) {
        TSplit* c = board.Open[i];
        if (c->Next.load(std::memory_order_relaxed) >= c->Count ||
            c->Cut.load(std::memory_order_relaxed) != 0 ||
            (chosen && c->Empties <= chosen->Empties))
            continue;
        bool below = under == nullptr;
        for (const TSplit* a = c->Parent; a && !below; a = a->Parent) below = a == under;
        if (below) chosen = c;
    }
    if (chosen) chosen->Working.fetch_add(1, std::memory_order_acq_rel);
    UnlockBoard(board);
    return chosen;
}

// One cache line or more each: every node writes its thread's node count.
struct alignas(64) TThreadState {
    TTable* Table = nullptr;
    TSplitBoard* Splits = nullptr;
    TSplit* Current = nullptr;               // the split this thread works under
    const std::atomic<int>* Stop = nullptr;  // the caller's stop request
    bool Standard = true;                    // counting rule: empties to the winner
    const eval::TWeights* Weights = nullptr; // orders the 8 x 8 board's deep nodes when given
    int Id = 0;                              // 0 for the caller's thread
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

// The builds: the plain one, and the one with POPCNT, BMI and BMI2 (null where not made). The
// entry runs on the caller's thread; helpers meet the search through its splits.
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
