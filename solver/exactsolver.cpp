#include "solver/exactsolver.h"

#include "engine/instructionset.h"
#include "solver/board10.h"
#include "solver/evaluation.h"
#include "solver/exactsolver_board8.h"
#include "solver/exactsolver_core.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// The root of a search and the threads. The caller's thread searches as thread 0; the others,
// made with the solver, sleep between searches and, while a deep enough one runs, take the moves
// of the nodes it opens to them (young brothers wait; see exactsolver_search.h). The root's value
// comes from null-window searches that close in on it; then the moves are tested in square order
// against it, so that among equally good moves the lowest square (a1 = 0, ..., h8 = 63) is the
// best move, whatever the threads did. With the evaluation (8 x 8) the null-window tests take the
// root's moves one by one in the order it gives them, so that the first in that order to reach
// the value is the best move, and no move needs a test of its own. Every move's score of a root
// deep enough for the helpers is searched the other way round: each thread takes a root move of its
// own (and, with none left, helps the others' nodes), since one move's short searches one after the
// other keep few threads busy.
//
// The root is written once for every board type; the search entry of the board a search belongs
// to takes its position in 128 bits, wide enough for the 10 x 10 boards.
namespace exact {

using detail::TBoard8;
using detail::TBoardOcto;
using detail::TBoardPerfect;
using detail::TEntry;
using detail::TSearchEntry;
using detail::TThreadState;
using detail::TWideBits;
using detail::TWideSearchEntry;

namespace {

using TClock = std::chrono::steady_clock;

template <class B> int FinalScore(typename B::TBits p, typename B::TBits o, TCountRule rule)
{
    const int diff = B::Count(p) - B::Count(o);
    const int empties = B::Total - B::Count(p | o);
    if (rule == TCountRule::EmptyNone || diff == 0) return diff;
    return diff > 0 ? diff + empties : diff - empties;
}

template <class TBits> struct TRootMove {
    int Square;
    TBits P, O; // the position after it, from the opponent's side
    int Key;
};

// The legal moves, the ones leaving the opponent fewest replies first.
template <class B>
int RootMoves(typename B::TBits p, typename B::TBits o, TRootMove<typename B::TBits>* out)
{
    using TBits = typename B::TBits;
    int n = 0;
    for (TBits m = B::Moves(p, o); m; m = B::WithoutFirst(m)) {
        const int sq = B::First(m);
        const TBits f = B::Flips(sq, p, o);
        const TBits np = o ^ f, no = p ^ f ^ B::Bit(sq);
        const TBits reply = B::Moves(np, no);
        out[n++] = TRootMove<TBits>{sq, np, no, -(B::Count(reply) + B::Count(reply & B::Corners))};
    }
    // Insertion, stable (std::stable_sort may allocate).
    for (int i = 1; i < n; ++i) {
        const TRootMove<TBits> m = out[i];
        int j = i;
        for (; j > 0 && out[j - 1].Key < m.Key; --j) out[j] = out[j - 1];
        out[j] = m;
    }
    return n;
}

// Roots with this many empties start from the evaluation's estimate: a search of up to
// GuessDepth moves, shallower for the smaller positions, whose solves cost little more.
constexpr int GuessMinEmpties = 16;
constexpr int GuessDepth = 8;
// SolveBest's root order (and estimate) searches deeper, up to OrderDepth moves in all:
// a null-window test that starts 2 discs closer saves far more than the search costs.
constexpr int OrderDepth = 10;

// A root's estimate: alpha-beta on the evaluation, in its units. It gives up (Stopped) when the
// stop is asked, looking every few hundred nodes.
struct TEstimate {
    const eval::TWeights& Weights;
    const std::atomic<int>& Stop;
    unsigned Nodes = 0;
    bool Stopped = false;
    // From this depth up the children are searched in the order of their static evaluation.
    static constexpr int SortedFrom = 2;

    int Search(uint64_t p, uint64_t o, int depth, int alpha, int beta);
};

int TEstimate::Search(uint64_t p, uint64_t o, int depth, int alpha, int beta)
{
    if ((++Nodes & 255) == 0 && Stop.load(std::memory_order_relaxed) != 0) Stopped = true;
    if (Stopped) return 0;
    if (depth == 0) return eval::Evaluate(Weights, p, o);
    const uint64_t moves = TBoard8::Moves(p, o);
    if (!moves) {
        if (!TBoard8::Moves(o, p))
            return FinalScore<TBoard8>(p, o, TCountRule::Standard) * eval::UnitsPerDisc;
        return -Search(o, p, depth, -beta, -alpha);
    }
    struct TChild {
        uint64_t P, O;
        int Key;
    };
    TChild children[64];
    int count = 0;
    for (uint64_t m = moves; m; m &= m - 1) {
        const int sq = TBoard8::First(m);
        const uint64_t f = TBoard8::Flips(sq, p, o);
        TChild c{o ^ f, p ^ f ^ TBoard8::Bit(sq), 0};
        // Deep enough, the children in the order of their static evaluation.
        if (depth >= SortedFrom) c.Key = -eval::Evaluate(Weights, c.P, c.O);
        int j = count++;
        for (; j > 0 && children[j - 1].Key < c.Key; --j) children[j] = children[j - 1];
        children[j] = c;
    }
    int best = -eval::MaxValue - 64 * eval::UnitsPerDisc;
    for (int i = 0; i < count; ++i) {
        const int v = -Search(children[i].P, children[i].O, depth - 1, -beta, -alpha);
        if (v > best) {
            best = v;
            if (v > alpha) {
                if (v >= beta) break;
                alpha = v;
            }
        }
    }
    return best;
}

// The 8 x 8 builds behind the jobs' entry, which carries every board's position.
int Board8Plain(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta)
{
    return detail::PlainSearch(state, static_cast<uint64_t>(p), static_cast<uint64_t>(o), alpha,
                               beta);
}

int Board8Bmi2(TThreadState& state, TWideBits p, TWideBits o, int alpha, int beta)
{
    return detail::Bmi2Search(state, static_cast<uint64_t>(p), static_cast<uint64_t>(o), alpha,
                              beta);
}

// The search entry of a board: the BMI2 build where the processor suits it.
template <class B> TWideSearchEntry EntryFor()
{
    const bool bmi2 = instructionset::UseBmi2();
    if constexpr (std::is_same_v<B, TBoard8>)
        return bmi2 && detail::Bmi2Search ? &Board8Bmi2 : &Board8Plain;
    else if constexpr (B::Octo)
        return bmi2 && detail::Bmi2SearchOcto ? detail::Bmi2SearchOcto : &detail::PlainSearchOcto;
    else
        return bmi2 && detail::Bmi2SearchPerfect ? detail::Bmi2SearchPerfect
                                                 : &detail::PlainSearchPerfect;
}

// A board's square as the caller numbers it.
template <class B> int CallerSquare(int sq)
{
    if constexpr (std::is_same_v<B, TBoard8>)
        return sq;
    else
        return exact::board10::SquareOfBit(sq);
}

template <class B> typename B::TBits BitsOf(const TSquares10& squares)
{
    typename B::TBits b = 0;
    for (int sq = 0; sq < exact::board10::SquareCount; ++sq)
        if (squares.Has(sq)) b |= B::Bit(exact::board10::BitOfSquare(sq));
    return b & B::Playable;
}

} // namespace

struct TExactSolver::TImpl {
    TImpl(std::size_t tableMegabytes, int threads);
    ~TImpl();

    // empties: the root's, which sizes the part of the table the search uses.
    void Begin(TCountRule rule, TWideSearchEntry entry, int maxScore, int empties);
    void End(TSolveResult& result);
    // Searches the position (p to move) in the window on every thread; false when stopped.
    // value is fail-soft: exact inside the window, else a bound beyond the edge it crossed.
    bool Run(TThreadState& s, TWideBits p, TWideBits o, int alpha, int beta, int& value);
    // The exact value by null-window searches that close in from guess.
    bool Exact(TThreadState& s, TWideBits p, TWideBits o, int guess, int& value);
    bool Exact(TWideBits p, TWideBits o, int guess, int& value)
    {
        return Exact(*States[0], p, o, guess, value);
    }
    // Whether the value is at least bound.
    bool AtLeast(TWideBits p, TWideBits o, int bound, bool& yes);
    // Starts a search of the root (p to move) and lists its moves. Returns false when nothing is
    // left to search: stopped before it began, or no move at the root (a pass or the game's end,
    // whose result is then in r); r is then finished with End.
    template <class B>
    bool OpenRoot(typename B::TBits p, typename B::TBits o, TCountRule rule,
                  TRootMove<typename B::TBits>* moves, int& count, TSolveResult& r);
    template <class B>
    TSolveResult SolveBest(typename B::TBits p, typename B::TBits o, TCountRule rule, int most);
    template <class B>
    TSolveResult SolveAll(typename B::TBits p, typename B::TBits o, TCountRule rule,
                          const std::function<void(const TMoveScore&)>& onMove);
    // Root moves searched side by side, each by one thread (whose nodes still share their moves
    // with the threads left idle): the moves of Root.Moves not yet taken, until none is left.
    template <class B> void RootWork(TThreadState& s);
    // The moves of a root test not yet taken (RootTest), until none is left.
    template <class B> void RootTestWork(TThreadState& s);
    // Whether a root move reaches b (null-window tests in the order of moves): the first that
    // does (-1 when none does) and the value (fail-soft: that move's lower bound, else the best
    // upper bound). With the helpers awake the moves after the first are searched side by side,
    // a move to a thread; with together all of them at once (a test above a proven lower bound
    // mostly fails, and then every move is searched). False when stopped.
    template <class B>
    bool RootTest(const TRootMove<typename B::TBits>* moves, int count, int b, bool together,
                  int& reached, int& value);
    // Thread 0, once every root move is taken: helps the others until the last one is proven.
    void AwaitRoot();
    // Shares the root job's moves from `from` on (Root.Moves, Root.Count) among the threads, each
    // taking the next through work until none is left; returns once every one is done.
    void ShareRoot(void (*work)(TImpl&, TThreadState&), int from);
    void Helper(int id);
    // empties: the root's; the board's searches split above splitMin empties.
    void Engage(int empties, int splitMin);
    void Release();
    bool Engaged = false;
    uint64_t NodesSoFar() const;
    static void Poll(void* self);

    // The table's memory comes from the system as untouched zero pages, so a big table costs
    // nothing until used; each page costs a fault and its zeroing at its first touch, though,
    // which on 4 KB pages makes a small search several times slower than its node rate says.
    // Hence huge pages where the system gives them (a fault per 2 MB), and a search uses only as
    // much of the table as its position can fill (UseBuckets), so that a small one touches few.
    void* Memory = nullptr;
    std::size_t MemoryBytes = 0;
    bool Mapped = false;
    std::size_t EntryCount = 0;
    // Buckets used by some search since the table was last cleared: the part ClearTable wipes.
    std::size_t TouchedBuckets = 0;
    void UseBuckets(int empties);
    // Read by every node: a cache line that nothing written often shares.
    alignas(64) detail::TTable Table;
    std::atomic<int> Stop{0};
    int ThreadCount = 1;
    alignas(64) std::atomic<int> JobRunning{0};
    detail::TSplitBoard Splits;
    std::vector<std::unique_ptr<TThreadState>> States; // [0] is the caller's
    std::vector<std::thread> Helpers;

    std::mutex Mutex;
    std::condition_variable Wake, Idle;
    uint64_t JobSerial = 0;
    bool Quit = false;
    int Busy = 0;
    TWideSearchEntry Entry = nullptr;

    // The root moves of a SolveAll shared among the threads. Kept here rather than on the
    // caller's stack: a helper may still look at Next after the last move is done.
    struct TRootJob {
        std::atomic<bool> Active{false};
        const void* Moves = nullptr; // TRootMove<TBits>[Count] of the board searched
        int Count = 0;
        std::atomic<int> Next{0};
        std::atomic<int> Done{0}; // proven or given up
        std::atomic<bool> Failed{false};
        int Best = 0; // the best score proven so far (with Proven), where the next move starts
        bool Proven = false;
        int Guess = 0; // the root's estimate, where the first moves start
        // Atomic: a helper of one job may look at it while the root sets the next.
        std::atomic<void (*)(TImpl& impl, TThreadState& s)> Work{nullptr};
        const std::function<void(const TMoveScore&)>* OnMove = nullptr;
        TSolveResult* Result = nullptr;
        // A null-window test of SolveBest's root: whether each move reaches Bound, the moves
        // taken in order; Reached is the first found to (Count while none is). Each move is
        // searched under its own Cancel, which stops it once a move before it reaches the bound.
        int Bound = 0;
        std::atomic<int> Reached{0};
        int Values[128] = {};
        detail::TSplit Cancel[128];
    };
    TRootJob Root;
    std::mutex RootMutex; // Root.Best, Root.Result, Current, and the onMove calls
    int MaxScore = 64;    // the board's squares: no score lies beyond
    const eval::TWeights* Weights = nullptr;
    // Where the null-window searches of a root start: the evaluation's estimate when there is
    // one (8 x 8), else 0.
    template <class B> int RootGuess(typename B::TBits p, typename B::TBits o) const;
    // With the evaluation (8 x 8), puts the root's moves in the order SolveBest takes them, which
    // also decides the best move among equal ones: by a short search on the evaluation after
    // each move, the likeliest best first (equal values as RootMoves left them), an order that
    // depends on the position and the weights alone. Returns the estimate of the root's value
    // that the null-window tests start from (as RootGuess).
    template <class B>
    int OrderRoot(typename B::TBits p, typename B::TBits o, TRootMove<typename B::TBits>* moves,
                  int count);
    // The moves of OrderRoot's searches not yet taken, until none is left.
    template <class B> void RootOrderWork(TThreadState& s);
    int OrderDepthNow = 0; // the depth of those searches

    std::function<void(const TProgress&)> Progress;
    std::chrono::milliseconds ProgressEvery{20};
    TProgress Current;
    TClock::time_point Start, NextProgress;
};

TExactSolver::TImpl::TImpl(std::size_t tableMegabytes, int threads)
{
    const std::size_t bytes = tableMegabytes << 20;
    std::size_t entries = 2;
    while (entries * 2 * sizeof(TEntry) <= bytes) entries *= 2;
    const std::size_t tableBytes = entries * sizeof(TEntry);
#if defined(__linux__)
    // A block aligned to the huge page, so that every 2 MB of the table can be one.
    constexpr std::size_t huge = std::size_t{2} << 20;
    if (tableBytes >= huge) {
        MemoryBytes = tableBytes + huge;
        void* block = mmap(nullptr, MemoryBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block != MAP_FAILED) {
            Memory = block;
            Mapped = true;
            const auto at = reinterpret_cast<std::uintptr_t>(block);
            Table.Entries = reinterpret_cast<TEntry*>((at + huge - 1) / huge * huge);
            madvise(Table.Entries, tableBytes, MADV_HUGEPAGE); // a hint: 4 KB pages work too
        }
    }
#endif
    if (!Mapped) {
        constexpr std::size_t line = 64;
        MemoryBytes = tableBytes + line;
        Memory = std::calloc(MemoryBytes, 1);
        if (!Memory) throw std::bad_alloc();
        const auto at = reinterpret_cast<std::uintptr_t>(Memory);
        Table.Entries = reinterpret_cast<TEntry*>((at + line - 1) / line * line);
    }
    EntryCount = entries;
    Table.BucketMask = entries / 2 - 1;

    ThreadCount = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    ThreadCount = std::clamp(ThreadCount, 1, 256);
    for (int i = 0; i < ThreadCount; ++i) {
        auto s = std::make_unique<TThreadState>();
        s->Table = &Table;
        s->Stop = &Stop;
        s->Splits = &Splits;
        s->Id = i;
        States.push_back(std::move(s));
    }
    States[0]->Poll = &TImpl::Poll;
    States[0]->PollArgument = this;
    for (int i = 1; i < ThreadCount; ++i) Helpers.emplace_back([this, i] { Helper(i); });
}

TExactSolver::TImpl::~TImpl()
{
    {
        std::lock_guard lock(Mutex);
        Quit = true;
    }
    Wake.notify_all();
    for (std::thread& t : Helpers) t.join();
#if defined(__linux__)
    if (Mapped) {
        munmap(Memory, MemoryBytes);
        return;
    }
#endif
    std::free(Memory);
}

void TExactSolver::TImpl::UseBuckets(int empties)
{
    // A search stores fewer positions than it visits, and visits far fewer than a bucket per
    // position at 2^(empties + 1) buckets; a table that size keeps nearly all it is given.
    const int bits = std::clamp(empties + 1, 12, 40);
    const std::size_t all = EntryCount / 2;
    const std::size_t buckets = std::min(all, std::size_t{1} << bits);
    Table.BucketMask = buckets - 1;
    TouchedBuckets = std::max(TouchedBuckets, buckets);
}

void TExactSolver::TImpl::Helper(int id)
{
    TThreadState& s = *States[id];
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(Mutex);
            Wake.wait(lock, [&] { return Quit || JobSerial != seen; });
            if (Quit) return;
            seen = JobSerial;
        }
        // Waits for a split to help with while the job runs.
        Splits.IdleHelpers.fetch_add(1);
        unsigned spins = 0;
        while (JobRunning.load(std::memory_order_acquire) != 0) {
            if (Root.Active.load(std::memory_order_acquire) &&
                Root.Next.load(std::memory_order_relaxed) < Root.Count) {
                Splits.IdleHelpers.fetch_sub(1);
                Root.Work.load(std::memory_order_acquire)(*this, s);
                Splits.IdleHelpers.fetch_add(1);
                continue;
            }
            detail::TSplit* split = detail::TakeSplit(Splits);
            if (!split) {
                // A short spin catches the splits that follow each other closely; then sleep
                // until one opens (or the job ends), leaving the cores to the searching threads.
                if (++spins < 128) {
#if defined(__x86_64__) || defined(__i386__)
                    __builtin_ia32_pause();
#endif
                    continue;
                }
                spins = 0;
                const unsigned signal = Splits.Signal.load(std::memory_order_acquire);
                if (JobRunning.load(std::memory_order_acquire) == 0) break;
                if (Splits.Available.load(std::memory_order_acquire) == 0 &&
                    !Root.Active.load(std::memory_order_acquire))
                    Splits.Signal.wait(signal, std::memory_order_acquire);
                continue;
            }
            Splits.IdleHelpers.fetch_sub(1);
            split->Help(s, *split);
            Splits.IdleHelpers.fetch_add(1);
        }
        Splits.IdleHelpers.fetch_sub(1);
        s.PublishedNodes.store(s.Nodes, std::memory_order_relaxed);
        std::lock_guard lock(Mutex);
        if (--Busy == 0) Idle.notify_all();
    }
}

// The helpers wait for splits from here to Release; only positions with enough empties make
// any, so smaller ones leave the helpers asleep.
void TExactSolver::TImpl::Engage(int empties, int splitMin)
{
    if (ThreadCount == 1 || empties <= splitMin) return;
    {
        std::lock_guard lock(Mutex);
        Busy = ThreadCount - 1;
        JobRunning.store(1);
        ++JobSerial;
    }
    Wake.notify_all();
    Engaged = true;
}

void TExactSolver::TImpl::Release()
{
    if (!Engaged) return;
    Engaged = false;
    JobRunning.store(0);
    Splits.Signal.fetch_add(1, std::memory_order_acq_rel);
    Splits.Signal.notify_all();
    // Helpers on a busy machine may take a while to be scheduled and leave; the progress calls
    // go on meanwhile.
    std::unique_lock lock(Mutex);
    while (!Idle.wait_for(lock, std::chrono::milliseconds(1), [&] { return Busy == 0; })) {
        lock.unlock();
        Poll(this);
        lock.lock();
    }
}

bool TExactSolver::TImpl::Run(TThreadState& s, TWideBits p, TWideBits o, int alpha, int beta,
                              int& value)
{
    if (Stop.load() != 0) return false;
    s.Aborted = false;
    s.Current = nullptr;
    const int v = Entry(s, p, o, alpha, beta);
    if (s.Aborted) return false;
    value = std::clamp(v, -MaxScore, MaxScore);
    return true;
}

bool TExactSolver::TImpl::Exact(TThreadState& s, TWideBits p, TWideBits o, int guess, int& value)
{
    // Null-window tests "at least b" close the range [lower, upper] in on the value. Scores are
    // nearly always even (always under the standard rule), so the tests ask for even bounds
    // while they can.
    int lower = -MaxScore, upper = MaxScore;
    int b = std::clamp(guess, lower + 1, upper);
    while (lower < upper) {
        int v = 0;
        if (!Run(s, p, o, b - 1, b, v)) return false;
        const int now = v >= b ? 1 : -1;
        if (now > 0)
            lower = std::max(lower, v);
        else
            upper = std::min(upper, v);
        if (lower >= upper) break;
        if (now > 0)
            b = std::min((lower + 2) & ~1, upper); // the smallest even number above lower
        else
            b = std::max(upper & ~1, lower + 1); // the largest even number not above upper
    }
    value = lower;
    return true;
}

bool TExactSolver::TImpl::AtLeast(TWideBits p, TWideBits o, int bound, bool& yes)
{
    int v = 0;
    if (!Run(*States[0], p, o, bound - 1, bound, v)) return false;
    yes = v >= bound;
    return true;
}

uint64_t TExactSolver::TImpl::NodesSoFar() const
{
    uint64_t n = States[0]->Nodes;
    for (std::size_t i = 1; i < States.size(); ++i)
        n += States[i]->PublishedNodes.load(std::memory_order_relaxed);
    return n;
}

void TExactSolver::TImpl::Poll(void* self)
{
    TImpl& impl = *static_cast<TImpl*>(self);
    if (!impl.Progress) return;
    const TClock::time_point now = TClock::now();
    if (now < impl.NextProgress) return;
    TProgress progress;
    {
        std::lock_guard lock(impl.RootMutex);
        progress = impl.Current;
    }
    progress.Nodes = impl.NodesSoFar();
    impl.Progress(progress);
    impl.NextProgress = TClock::now() + impl.ProgressEvery;
}

void TExactSolver::TImpl::Begin(TCountRule rule, TWideSearchEntry entry, int maxScore, int empties)
{
    UseBuckets(empties);
    Start = TClock::now();
    NextProgress = Start + ProgressEvery;
    Current = TProgress{};
    Table.Generation = static_cast<uint8_t>(Table.Generation % 255 + 1);
    Entry = entry;
    MaxScore = maxScore;
    for (auto& s : States) {
        s->Standard = rule == TCountRule::Standard;
        s->Nodes = 0;
        s->PublishedNodes.store(0);
        s->PollCountdown = 0;
    }
}

void TExactSolver::TImpl::End(TSolveResult& result)
{
    Release();
    uint64_t n = 0;
    for (auto& s : States) n += s->Nodes;
    result.Nodes = n;
    result.Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
    // A stop request covers the search it met (or the next one), not the ones after it.
    Stop.store(0);
}

template <class B> void TExactSolver::TImpl::RootWork(TThreadState& s)
{
    const auto* moves = static_cast<const TRootMove<typename B::TBits>*>(Root.Moves);
    for (;;) {
        const int i = Root.Next.fetch_add(1, std::memory_order_relaxed);
        if (i >= Root.Count) return;
        int guess = 0;
        {
            std::lock_guard lock(RootMutex);
            guess = -(Root.Proven ? Root.Best : Root.Guess);
        }
        int v = 0;
        if (!Root.Failed.load() && Exact(s, moves[i].P, moves[i].O, guess, v)) {
            const TMoveScore scored{CallerSquare<B>(moves[i].Square), -v};
            std::lock_guard lock(RootMutex);
            Root.Best = Root.Proven ? std::max(Root.Best, -v) : -v;
            Root.Proven = true;
            Root.Result->Moves.push_back(scored); // reserved for every move
            ++Current.MovesDone;
            if (*Root.OnMove) (*Root.OnMove)(scored);
        } else {
            Root.Failed.store(true);
        }
        Root.Done.fetch_add(1, std::memory_order_release);
    }
}

template <class B> void TExactSolver::TImpl::RootTestWork(TThreadState& s)
{
    const auto* moves = static_cast<const TRootMove<typename B::TBits>*>(Root.Moves);
    for (;;) {
        const int i = Root.Next.fetch_add(1, std::memory_order_acq_rel);
        if (i >= Root.Count) return;
        // A move after one that reaches the bound need not be searched.
        if (i < Root.Reached.load(std::memory_order_acquire) && !Root.Failed.load()) {
            s.Aborted = false;
            s.Current = &Root.Cancel[i];
            const int answer = Entry(s, moves[i].P, moves[i].O, -Root.Bound, -Root.Bound + 1);
            s.Current = nullptr;
            if (!s.Aborted) {
                const int v = std::clamp(-answer, -MaxScore, MaxScore);
                Root.Values[i] = v;
                if (v >= Root.Bound) {
                    int seen = Root.Reached.load();
                    while (i < seen && !Root.Reached.compare_exchange_weak(seen, i)) {
                    }
                    for (int j = i + 1; j < Root.Count; ++j) Root.Cancel[j].Cut.store(1);
                }
            } else if (Stop.load() != 0) {
                Root.Failed.store(true);
            }
            // Otherwise a move before this one reached the bound: its value is not needed.
            s.Aborted = false;
        }
        Root.Done.fetch_add(1, std::memory_order_release);
    }
}

template <class B>
bool TExactSolver::TImpl::RootTest(const TRootMove<typename B::TBits>* moves, int count, int b,
                                   bool together, int& reached, int& value)
{
    TThreadState& s = *States[0];
    value = -MaxScore - 1;
    reached = -1;
    const bool shared = Engaged && count >= 3;
    int from = 0;
    if (!together || !shared) {
        // The first move alone (its nodes shared with the helpers): a test that reaches the
        // bound mostly does so at the first.
        int answer = 0;
        if (!Run(s, moves[0].P, moves[0].O, -b, -b + 1, answer)) return false;
        value = -answer;
        if (value >= b) {
            reached = 0;
            return true;
        }
        from = 1;
        if (!shared) {
            for (int i = 1; i < count; ++i) {
                if (!Run(s, moves[i].P, moves[i].O, -b, -b + 1, answer)) return false;
                value = std::max(value, -answer);
                if (-answer >= b) {
                    reached = i;
                    return true;
                }
            }
            return true;
        }
    }
    // The others a move to a thread (a thread without one helps the others' nodes): all of them
    // are searched when none reaches the bound, the usual case here, and whole moves share
    // better than the nodes of one. No helper works on a root job now: the last test's moves
    // were all done, and a helper still in its loop takes moves only by Next, set last.
    // A helper of the last test may still read the job's moves, count and work: they are the
    // same for every test of a root and written only by its first.
    if (Root.Moves != moves || Root.Count != count) {
        Root.Moves = moves;
        Root.Count = count;
    }
    Root.Bound = b;
    Root.Reached.store(count);
    Root.Failed.store(false);
    for (int i = 0; i < count; ++i) Root.Cancel[i].Cut.store(0);
    ShareRoot([](TImpl& impl, TThreadState& state) { impl.RootTestWork<B>(state); }, from);
    if (Root.Failed.load()) return false;
    const int first = Root.Reached.load();
    if (first < count) {
        reached = first;
        value = Root.Values[first];
        return true;
    }
    for (int i = from; i < count; ++i) value = std::max(value, Root.Values[i]);
    return true;
}

void TExactSolver::TImpl::ShareRoot(void (*work)(TImpl&, TThreadState&), int from)
{
    // A helper of the root's last job may still look at Work: written only when it changes.
    if (Root.Work.load() != work) Root.Work.store(work);
    Root.Done.store(from);
    Root.Next.store(from, std::memory_order_release);
    Root.Active.store(true, std::memory_order_release);
    Splits.Signal.fetch_add(1, std::memory_order_acq_rel);
    Splits.Signal.notify_all();
    work(*this, *States[0]);
    AwaitRoot();
}

void TExactSolver::TImpl::AwaitRoot()
{
    TThreadState& s = *States[0];
    Splits.IdleHelpers.fetch_add(1);
    for (unsigned round = 1; Root.Done.load(std::memory_order_acquire) < Root.Count; ++round) {
        if (detail::TSplit* split = detail::TakeSplit(Splits)) {
            Splits.IdleHelpers.fetch_sub(1);
            split->Help(s, *split);
            Splits.IdleHelpers.fetch_add(1);
            continue;
        }
        // Once stopped, the others only have to see it: leave them the cores.
        if (round % 32 == 0 || Stop.load(std::memory_order_relaxed) != 0)
            std::this_thread::yield();
        else {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (round % 8 == 0) Poll(this);
    }
    Splits.IdleHelpers.fetch_sub(1);
    Root.Active.store(false, std::memory_order_release);
}

template <class B>
int TExactSolver::TImpl::RootGuess(typename B::TBits p, typename B::TBits o) const
{
    if constexpr (std::is_same_v<B, TBoard8>) {
        // Below that the estimate costs more than it saves.
        if (!Weights || B::Total - B::Count(p | o) < GuessMinEmpties) return 0;
        constexpr int wide = eval::MaxValue + 65 * eval::UnitsPerDisc;
        const int empties = B::Total - B::Count(p | o);
        const int depth = std::min(GuessDepth, empties - GuessMinEmpties + 2);
        TEstimate estimate{*Weights, Stop};
        const int v = estimate.Search(p, o, depth, -wide, wide);
        // Scores are even under the standard rule: the nearest even number of discs.
        const int discs = (v + (v >= 0 ? eval::UnitsPerDisc : -eval::UnitsPerDisc)) /
                          (2 * eval::UnitsPerDisc) * 2;
        return std::clamp(discs, -64, 64);
    } else {
        (void)p, (void)o;
        return 0;
    }
}

template <class B> void TExactSolver::TImpl::RootOrderWork(TThreadState& s)
{
    (void)s;
    const auto* moves = static_cast<const TRootMove<typename B::TBits>*>(Root.Moves);
    constexpr int wide = eval::MaxValue + 65 * eval::UnitsPerDisc;
    for (;;) {
        const int i = Root.Next.fetch_add(1, std::memory_order_acq_rel);
        if (i >= Root.Count) return;
        TEstimate estimate{*Weights, Stop};
        Root.Values[i] = -estimate.Search(moves[i].P, moves[i].O, OrderDepthNow, -wide, wide);
        Root.Done.fetch_add(1, std::memory_order_release);
    }
}

template <class B>
int TExactSolver::TImpl::OrderRoot(typename B::TBits p, typename B::TBits o,
                                   TRootMove<typename B::TBits>* moves, int count)
{
    if constexpr (std::is_same_v<B, TBoard8>) {
        if (!Weights) return 0;
        const int empties = B::Total - B::Count(p | o);
        // A search after each move, the best one's value the root's estimate.
        const int depth = std::clamp(empties - GuessMinEmpties + 1, 0, OrderDepth - 1);
        constexpr int wide = eval::MaxValue + 65 * eval::UnitsPerDisc;
        // Every move's own value, whichever thread finds it, so that the order is the same on
        // any number of threads: with the helpers awake, the moves side by side.
        if (Engaged && count >= 3) {
            OrderDepthNow = depth;
            // No helper is in a root job yet: this is the root's first.
            Root.Moves = moves;
            Root.Count = count;
            Root.Failed.store(false);
            ShareRoot([](TImpl& impl, TThreadState& state) { impl.RootOrderWork<B>(state); }, 0);
            for (int i = 0; i < count; ++i) moves[i].Key = Root.Values[i];
        } else {
            TEstimate estimate{*Weights, Stop};
            for (int i = 0; i < count; ++i)
                moves[i].Key = -estimate.Search(moves[i].P, moves[i].O, depth, -wide, wide);
        }
        int best = -wide;
        for (int i = 0; i < count; ++i) best = std::max(best, moves[i].Key);
        // Insertion, stable: equal values keep the fewest-replies order.
        for (int i = 1; i < count; ++i) {
            const TRootMove<typename B::TBits> m = moves[i];
            int j = i;
            for (; j > 0 && moves[j - 1].Key < m.Key; --j) moves[j] = moves[j - 1];
            moves[j] = m;
        }
        if (empties < GuessMinEmpties || count == 0) return 0;
        const int discs = (best + (best >= 0 ? eval::UnitsPerDisc : -eval::UnitsPerDisc)) /
                          (2 * eval::UnitsPerDisc) * 2;
        return std::clamp(discs, -64, 64);
    } else {
        (void)p, (void)o, (void)moves, (void)count;
        return 0;
    }
}

TPosition8 PositionFromCells(const int32_t* cells, int side)
{
    TPosition8 p;
    for (int s = 0; s < 64; ++s) {
        if (cells[s] == side)
            p.Mover |= uint64_t{1} << s;
        else if (cells[s] == 3 - side)
            p.Opponent |= uint64_t{1} << s;
    }
    return p;
}

TPosition10 PositionFromCells(TBoard10 board, const int32_t* cells, int side)
{
    TPosition10 p;
    p.Board = board;
    for (int s = 0; s < board10::SquareCount; ++s) {
        if (cells[s] == side)
            p.Mover.Add(s);
        else if (cells[s] == 3 - side)
            p.Opponent.Add(s);
    }
    return p;
}

TExactSolver::TExactSolver(std::size_t tableMegabytes, int threads)
    : Impl(std::make_unique<TImpl>(tableMegabytes, threads))
{
}

TExactSolver::TExactSolver(std::size_t tableMegabytes, int threads, const eval::TWeights* weights)
    : TExactSolver(tableMegabytes, threads)
{
    SetEvaluation(weights);
}

TExactSolver::~TExactSolver() = default;

template <class B>
bool TExactSolver::TImpl::OpenRoot(typename B::TBits p, typename B::TBits o, TCountRule rule,
                                   TRootMove<typename B::TBits>* moves, int& count, TSolveResult& r)
{
    Begin(rule, EntryFor<B>(), B::Total, B::Total - B::Count(p | o));
    count = RootMoves<B>(p, o, moves);
    Current.MovesTotal = count;
    r.Complete = Stop.load() == 0;
    if (!r.Complete) {
        End(r);
        return false;
    }
    Engage(B::Total - B::Count(p | o), B::SplitMin);
    if (count > 0) return true;
    if (!B::Moves(o, p)) {
        r.Kind = TRootKind::GameOver;
        r.Score = FinalScore<B>(p, o, rule);
    } else {
        r.Kind = TRootKind::Pass;
        int v = 0;
        r.Complete = Exact(o, p, 0, v);
        r.Score = -v;
    }
    End(r);
    return false;
}

template <class B>
TSolveResult TExactSolver::TImpl::SolveBest(typename B::TBits p, typename B::TBits o,
                                            TCountRule rule, int most)
{
    TImpl& s = *this;
    TSolveResult r;
    TRootMove<typename B::TBits> moves[B::Squares];
    int count = 0;
    if (!OpenRoot<B>(p, o, rule, moves, count, r)) return r;
    most = std::max(most, 1);
    if (!std::is_same_v<B, TBoard8> || !Weights) {
        // The root's value first, its moves ordered as any node's; then, in square order, the
        // moves that reach it.
        int best = 0;
        r.Complete = s.Exact(p, o, 0, best);
        std::sort(moves, moves + count,
                  [](const auto& a, const auto& b) { return a.Square < b.Square; });
        for (int i = 0; i < count && r.Complete && r.Optimal < most; ++i) {
            // The move reaches best when the opponent's answer cannot beat -best.
            bool answerBeats = true;
            r.Complete = s.AtLeast(moves[i].P, moves[i].O, -best + 1, answerBeats);
            if (r.Complete && !answerBeats && r.Optimal++ == 0)
                r.BestMove = CallerSquare<B>(moves[i].Square);
            if (r.Complete) ++s.Current.MovesDone;
        }
        if (r.Complete) {
            r.Score = best;
        } else {
            r.BestMove = -1;
            r.Optimal = 0;
        }
        s.End(r);
        return r;
    }
    // With the evaluation, the root's value by null-window tests that close in on it, each
    // taking the moves in the evaluation's order until one reaches the bound. The test that sets
    // the final lower bound found the first move in that order to reach the value (the moves
    // before it fell short of a bound not above the value), and that move is the best: no move
    // needs a test of its own.
    const int guess = OrderRoot<B>(p, o, moves, count);
    int lower = -MaxScore, upper = MaxScore;
    int b = std::clamp(guess, lower + 1, upper);
    int bestIndex = -1;
    r.Complete = true;
    while (lower < upper) {
        int v = 0, reached = -1;
        r.Complete = RootTest<B>(moves, count, b, lower > -MaxScore, reached, v);
        if (!r.Complete) break;
        if (reached >= 0) {
            lower = std::max(lower, v);
            bestIndex = reached;
        } else {
            upper = std::min(upper, v);
        }
        if (lower >= upper) break;
        // Scores are nearly always even (always under the standard rule): even bounds while
        // they can be.
        if (reached >= 0)
            b = std::min((lower + 2) & ~1, upper);
        else
            b = std::max(upper & ~1, lower + 1);
    }
    if (r.Complete) {
        r.Optimal = 1;
        r.BestMove = CallerSquare<B>(moves[bestIndex].Square);
        s.Current.MovesDone = bestIndex + 1;
    }
    // Further optimal moves, where asked for, among the moves after the best one.
    for (int i = bestIndex + 1; i < count && r.Complete && r.Optimal < most; ++i) {
        // The move reaches the value when the opponent's answer cannot beat it.
        bool answerBeats = true;
        r.Complete = s.AtLeast(moves[i].P, moves[i].O, -lower + 1, answerBeats);
        if (r.Complete && !answerBeats) ++r.Optimal;
        if (r.Complete) ++s.Current.MovesDone;
    }
    if (r.Complete) {
        r.Score = lower;
    } else {
        r.BestMove = -1;
        r.Optimal = 0;
    }
    s.End(r);
    return r;
}

template <class B>
TSolveResult TExactSolver::TImpl::SolveAll(typename B::TBits p, typename B::TBits o,
                                           TCountRule rule,
                                           const std::function<void(const TMoveScore&)>& onMove)
{
    TImpl& s = *this;
    TSolveResult r;
    TRootMove<typename B::TBits> moves[B::Squares];
    int count = 0;
    if (!OpenRoot<B>(p, o, rule, moves, count, r)) return r;
    r.Moves.reserve(count);
    if (Engaged && count > 1) {
        // With the helpers awake, one root move to a thread (a thread left without one helps
        // the others' searches): this scales much better than sharing the nodes of one move at
        // a time, whose searches are short and many.
        {
            std::lock_guard lock(RootMutex);
            Root.Moves = moves;
            Root.Count = count;
            Root.Failed.store(false);
            Root.Proven = false;
            Root.Guess = RootGuess<B>(p, o);
            Root.OnMove = &onMove;
            Root.Result = &r;
        }
        ShareRoot([](TImpl& impl, TThreadState& state) { impl.RootWork<B>(state); }, 0);
        r.Complete = !Root.Failed.load();
    } else {
        int best = RootGuess<B>(p, o);
        for (int i = 0; i < count; ++i) {
            int v = 0;
            // Most moves score near the best one so far, which is where the search starts.
            if (!s.Exact(moves[i].P, moves[i].O, -best, v)) {
                r.Complete = false;
                break;
            }
            const TMoveScore scored{CallerSquare<B>(moves[i].Square), -v};
            best = i == 0 ? -v : std::max(best, -v);
            r.Moves.push_back(scored);
            ++s.Current.MovesDone;
            if (onMove) onMove(scored);
        }
    }
    std::sort(r.Moves.begin(), r.Moves.end(), [](const TMoveScore& a, const TMoveScore& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Square < b.Square;
    });
    if (r.Complete) {
        r.BestMove = r.Moves.front().Square;
        r.Score = r.Moves.front().Score;
    }
    s.End(r);
    return r;
}

TSolveResult TExactSolver::SolveBest(TPosition8 position, TCountRule rule, int most)
{
    return Impl->SolveBest<TBoard8>(position.Mover & ~position.Opponent, position.Opponent, rule,
                                    most);
}

TSolveResult TExactSolver::SolveAll(TPosition8 position, TCountRule rule,
                                    const std::function<void(const TMoveScore&)>& onMove)
{
    return Impl->SolveAll<TBoard8>(position.Mover & ~position.Opponent, position.Opponent, rule,
                                   onMove);
}

TSolveResult TExactSolver::SolveBest(const TPosition10& position, TCountRule rule, int most)
{
    if (position.Board == TBoard10::Octo) {
        const auto o = BitsOf<TBoardOcto>(position.Opponent);
        return Impl->SolveBest<TBoardOcto>(BitsOf<TBoardOcto>(position.Mover) & ~o, o, rule, most);
    }
    const auto o = BitsOf<TBoardPerfect>(position.Opponent);
    return Impl->SolveBest<TBoardPerfect>(BitsOf<TBoardPerfect>(position.Mover) & ~o, o, rule,
                                          most);
}

TSolveResult TExactSolver::SolveAll(const TPosition10& position, TCountRule rule,
                                    const std::function<void(const TMoveScore&)>& onMove)
{
    if (position.Board == TBoard10::Octo) {
        const auto o = BitsOf<TBoardOcto>(position.Opponent);
        return Impl->SolveAll<TBoardOcto>(BitsOf<TBoardOcto>(position.Mover) & ~o, o, rule, onMove);
    }
    const auto o = BitsOf<TBoardPerfect>(position.Opponent);
    return Impl->SolveAll<TBoardPerfect>(BitsOf<TBoardPerfect>(position.Mover) & ~o, o, rule,
                                         onMove);
}

void TExactSolver::RequestStop()
{
    Impl->Stop.store(1);
}

void TExactSolver::SetProgress(std::function<void(const TProgress&)> progress)
{
    Impl->Progress = std::move(progress);
}

void TExactSolver::ClearTable()
{
    // No search runs, and the helpers met their last one through the pool's mutex. The part no
    // search used since the last clear is still zero (and mostly untouched: leave it so).
    std::memset(static_cast<void*>(Impl->Table.Entries), 0,
                Impl->TouchedBuckets * 2 * sizeof(TEntry));
    Impl->TouchedBuckets = 0;
}

void TExactSolver::ClearStopRequest()
{
    Impl->Stop.store(0);
}

void TExactSolver::SetProgressInterval(int milliseconds)
{
    Impl->ProgressEvery = std::chrono::milliseconds(std::max(1, milliseconds));
}

int TExactSolver::Threads() const
{
    return Impl->ThreadCount;
}

void TExactSolver::SetEvaluation(const eval::TWeights* weights)
{
    Impl->Weights = weights;
    for (auto& s : Impl->States) s->Weights = weights;
}

const eval::TWeights* TExactSolver::Evaluation() const
{
    return Impl->Weights;
}

} // namespace exact
