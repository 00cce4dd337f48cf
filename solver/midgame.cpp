#include "solver/midgame.h"

#include "solver/midgame_core.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace midgame {

using namespace detail;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int UnitsPerDisc = eval::UnitsPerDisc;
// The first window of a root move around its value of the iteration before.
constexpr int Aspiration = 2 * UnitsPerDisc;
constexpr int MaxRootMoves = 64;

int Count(uint64_t b)
{
    return __builtin_popcountll(b);
}

} // namespace

int ValueToDiscs(int value)
{
    const int half = UnitsPerDisc / 2;
    return value >= 0 ? (value + half) / UnitsPerDisc : -((-value + half) / UnitsPerDisc);
}

struct TMidgameSearch::TImpl {
    TImpl(const eval::TWeights& weights, std::size_t tableMegabytes, int threads);
    ~TImpl();

    TMidgameResult Search(exact::TPosition8 position, int depth, bool all);
    TMidgameResult SearchMoves(uint64_t p, uint64_t o, int depth, bool all);
    TMidgameResult Exact(exact::TPosition8 position, bool all);
    void Iterate(int depth);
    void RootWork(TThreadState& s);
    void Helper(int id);
    void Begin();
    void End(TMidgameResult& r);

    const eval::TWeights& Weights;
    struct TFree {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<void, TFree> Memory;
    std::size_t EntryCount = 0;
    TTable Table;
    std::unique_ptr<TBusyTable> Busy;
    int ThreadCount = 1;
    int ExactEmpties = TMidgameSearch::DefaultExactEmpties;
    std::atomic<int> Stop{0};
    std::vector<std::unique_ptr<TThreadState>> States; // [0] is the caller's
    std::vector<std::thread> Helpers;
    exact::TExactSolver ExactSolver;

    // The helpers' pool: a job is one iteration of the root.
    std::mutex Mutex;
    std::condition_variable Wake, Idle;
    uint64_t JobSerial = 0;
    bool JobOpen = false;
    bool Quit = false;
    int Working = 0;

    // The root moves of the iteration, shared by the threads under RootMutex. A move is waiting
    // for a thread, running (one or more threads on it with the same window), or done; a thread
    // that finds no waiting move joins a running one, whose subtrees the threads then share
    // through the busy table.
    enum class TState { Waiting, Running, Done };
    struct TRootMove {
        int Square = -1;
        uint64_t Flips = 0;
        int Previous = 0; // its value at the depth before (All, and the best move)
        bool HasPrevious = false;
        TState State = TState::Waiting;
        int A = -Infinity, B = Infinity; // the window of its next or running attempt
        bool Test = false;               // the attempt asks only whether it beats the best so far
        bool NeedsValue = false;         // it beat the best so far: its value is searched next
        int Value = 0;
        bool Known = false;
        int Threads = 0;
        std::atomic<int> Attempt{0};
    };
    struct TRoot {
        uint64_t P = 0, O = 0;
        int Depth = 0;
        bool All = false;
        int Count = 0;
        int Order[MaxRootMoves] = {}; // indices of Moves, the order of the search
        TRootMove Moves[MaxRootMoves];
        int Left = 0; // moves not done
        bool HasBest = false;
        int BestValue = 0, BestIndex = -1;
    };
    TRoot Root;
    std::mutex RootMutex;

    std::function<void(const TMidgameProgress&)> Progress;
    TClock::time_point Start;
};

TMidgameSearch::TImpl::TImpl(const eval::TWeights& weights, std::size_t tableMegabytes, int threads)
    : Weights(weights), ExactSolver(tableMegabytes, threads)
{
    const std::size_t bytes = std::max<std::size_t>(tableMegabytes, 1) << 20;
    std::size_t entries = 2;
    while (entries * 2 * sizeof(TEntry) <= bytes) entries *= 2;
    constexpr std::size_t line = 64;
    // calloc: a large block comes as untouched zero pages, so a big table costs nothing until used.
    Memory.reset(std::calloc(entries * sizeof(TEntry) + line, 1));
    if (!Memory) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(Memory.get());
    Table.Entries = reinterpret_cast<TEntry*>((at + line - 1) / line * line);
    EntryCount = entries;
    Table.BucketMask = entries / 2 - 1;

    ThreadCount = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    ThreadCount = std::clamp(ThreadCount, 1, 256);
    if (ThreadCount > 1) Busy = std::make_unique<TBusyTable>();
    for (int i = 0; i < ThreadCount; ++i) {
        auto s = std::make_unique<TThreadState>();
        s->Weights = &Weights;
        s->Table = &Table;
        s->Busy = Busy.get();
        s->Stop = &Stop;
        States.push_back(std::move(s));
    }
    for (int i = 1; i < ThreadCount; ++i) Helpers.emplace_back([this, i] { Helper(i); });
}

TMidgameSearch::TImpl::~TImpl()
{
    {
        std::lock_guard lock(Mutex);
        Quit = true;
    }
    Wake.notify_all();
    for (std::thread& t : Helpers) t.join();
}

void TMidgameSearch::TImpl::Helper(int id)
{
    TThreadState& s = *States[id];
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(Mutex);
            Wake.wait(lock, [&] { return Quit || JobSerial != seen; });
            if (Quit) return;
            seen = JobSerial;
            if (!JobOpen) continue;
            ++Working;
        }
        RootWork(s);
        {
            std::lock_guard lock(Mutex);
            --Working;
        }
        Idle.notify_all();
    }
}

void TMidgameSearch::TImpl::Begin()
{
    Start = TClock::now();
    for (auto& s : States) {
        s->Nodes = 0;
        s->Aborted = false;
        s->Countdown = 0;
        s->Attempt = nullptr;
    }
    Table.Generation = static_cast<uint8_t>(Table.Generation % 255 + 1);
}

void TMidgameSearch::TImpl::End(TMidgameResult& r)
{
    uint64_t n = 0;
    for (auto& s : States) n += s->Nodes;
    r.Nodes += n;
    r.Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
    r.Score = ValueToDiscs(r.Value);
    for (TMoveValue& m : r.Moves) m.Score = ValueToDiscs(m.Value);
    // A stop request covers the search it met (or the next one), not the ones after it.
    Stop.store(0);
    ExactSolver.ClearStopRequest();
}

// One thread's share of an iteration: root moves, waiting ones first, until every one is done.
void TMidgameSearch::TImpl::RootWork(TThreadState& s)
{
    std::unique_lock lock(RootMutex);
    for (;;) {
        if (Root.Left == 0 || Stop.load(std::memory_order_relaxed) != 0) return;
        int pick = -1;
        // Before the best move has its value the others have nothing to be measured against:
        // every thread works on the first.
        const int open = Root.All || Root.HasBest ? Root.Count : 1;
        for (int i = 0; i < open && pick < 0; ++i)
            if (Root.Moves[Root.Order[i]].State == TState::Waiting) pick = Root.Order[i];
        if (pick >= 0) {
            TRootMove& m = Root.Moves[pick];
            m.State = TState::Running;
            m.Test = !Root.All && Root.HasBest && !m.NeedsValue;
            if (m.Test) {
                // Does it beat the best: a higher value, or the same on a lower square?
                const TRootMove& best = Root.Moves[Root.BestIndex];
                m.A = m.Square < best.Square ? Root.BestValue - 1 : Root.BestValue;
                m.B = m.A + 1;
            }
        } else {
            for (int i = 0; i < Root.Count; ++i) {
                const TRootMove& m = Root.Moves[Root.Order[i]];
                if (m.State == TState::Running &&
                    (pick < 0 || m.Threads < Root.Moves[pick].Threads))
                    pick = Root.Order[i];
            }
            if (pick < 0) return; // cannot happen while moves are left; be safe
        }
        TRootMove& m = Root.Moves[pick];
        const int a = m.A, b = m.B;
        const int attempt = m.Attempt.load(std::memory_order_relaxed);
        ++m.Threads;
        const uint64_t np = Root.O ^ m.Flips, no = Root.P ^ m.Flips ^ (uint64_t{1} << m.Square);
        const int depth = Root.Depth;
        lock.unlock();

        s.Attempt = &m.Attempt;
        s.MyAttempt = attempt;
        s.Aborted = false;
        s.Countdown = 0;
        const int v = -detail::Search(s, np, no, -b, -a, depth - 1);
        const bool aborted = s.Aborted;
        s.Aborted = false;
        s.Attempt = nullptr;

        lock.lock();
        --m.Threads;
        if (aborted || m.Attempt.load(std::memory_order_relaxed) != attempt) continue;
        // The first report of an attempt counts; the others on it give up.
        m.Attempt.fetch_add(1, std::memory_order_relaxed);
        const bool test = m.Test;
        m.Test = false;
        if (v <= a) {
            if (test) {
                m.State = TState::Done;
                --Root.Left;
            } else {
                m.State = TState::Waiting;
                m.A = -Infinity;
                m.B = v + 1;
            }
        } else if (v >= b) {
            m.State = TState::Waiting;
            m.NeedsValue = true;
            m.A = v - 1;
            m.B = Infinity;
        } else {
            m.State = TState::Done;
            m.Value = v;
            m.Known = true;
            --Root.Left;
            if (!Root.All) {
                const bool better =
                    !Root.HasBest || v > Root.BestValue ||
                    (v == Root.BestValue && m.Square < Root.Moves[Root.BestIndex].Square);
                if (better) {
                    Root.HasBest = true;
                    Root.BestValue = v;
                    Root.BestIndex = pick;
                }
            }
        }
    }
}

// One iteration at depth plies over the root moves of Root, on every thread.
void TMidgameSearch::TImpl::Iterate(int depth)
{
    Root.Depth = depth;
    Root.Left = Root.Count;
    Root.HasBest = false;
    Root.BestIndex = -1;
    for (int i = 0; i < Root.Count; ++i) {
        TRootMove& m = Root.Moves[i];
        m.State = TState::Waiting;
        m.Known = false;
        m.Test = false;
        m.NeedsValue = false;
        m.Threads = 0;
        m.A = m.HasPrevious ? std::max(m.Previous - Aspiration, -Infinity) : -Infinity;
        m.B = m.HasPrevious ? std::min(m.Previous + Aspiration, Infinity) : Infinity;
        m.Attempt.fetch_add(1, std::memory_order_relaxed);
    }
    if (ThreadCount > 1) {
        {
            std::lock_guard lock(Mutex);
            JobOpen = true;
            ++JobSerial;
        }
        Wake.notify_all();
    }
    RootWork(*States[0]);
    if (ThreadCount > 1) {
        std::unique_lock lock(Mutex);
        JobOpen = false;
        // Helpers still inside a search of a move done meet its changed attempt within a poll.
        {
            std::lock_guard rootLock(RootMutex);
            for (int i = 0; i < Root.Count; ++i)
                Root.Moves[i].Attempt.fetch_add(1, std::memory_order_relaxed);
        }
        Idle.wait(lock, [&] { return Working == 0; });
    }
}

TMidgameResult TMidgameSearch::TImpl::SearchMoves(uint64_t p, uint64_t o, int depth, bool all)
{
    TMidgameResult r;
    Root.P = p;
    Root.O = o;
    Root.All = all;
    Root.Count = 0;
    TThreadState& s0 = *States[0];
    // Depth 0 orders the first iteration and answers a search stopped before it ends.
    struct TFirst {
        int Index, Value;
    };
    TFirst first[MaxRootMoves];
    for (uint64_t m = Moves(p, o); m; m &= m - 1) {
        const int sq = __builtin_ctzll(m);
        TRootMove& rm = Root.Moves[Root.Count];
        rm.Square = sq;
        rm.Flips = Flips(sq, p, o);
        rm.HasPrevious = false;
        const int v = -Leaf(s0, o ^ rm.Flips, p ^ rm.Flips ^ (uint64_t{1} << sq));
        first[Root.Count] = {Root.Count, v};
        ++Root.Count;
    }
    std::stable_sort(first, first + Root.Count,
                     [](const TFirst& a, const TFirst& b) { return a.Value > b.Value; });
    for (int i = 0; i < Root.Count; ++i) Root.Order[i] = first[i].Index;
    const auto answer = [&](int reached, bool fromValues) {
        r.Depth = reached;
        r.Moves.clear();
        if (all || !fromValues) {
            for (int i = 0; i < Root.Count; ++i) {
                const TRootMove& m = Root.Moves[Root.Order[i]];
                r.Moves.push_back({m.Square, fromValues ? m.Value : first[i].Value, 0});
            }
            r.BestMove = r.Moves[0].Square;
            r.Value = r.Moves[0].Value;
            if (!all) r.Moves.clear();
        } else {
            r.BestMove = Root.Moves[Root.BestIndex].Square;
            r.Value = Root.BestValue;
        }
    };
    if (depth == 0) {
        answer(0, false);
        r.Value = Leaf(s0, p, o);
        r.Complete = true;
        return r;
    }
    answer(0, false);
    for (int d = 1; d <= depth; ++d) {
        Iterate(d);
        if (Root.Left != 0) break; // stopped
        // The next iteration starts from this one's values: all of them (All) or the best.
        if (all) {
            for (int i = 0; i < Root.Count; ++i) {
                Root.Moves[i].Previous = Root.Moves[i].Value;
                Root.Moves[i].HasPrevious = true;
            }
            std::stable_sort(Root.Order, Root.Order + Root.Count, [&](int a, int b) {
                const TRootMove &x = Root.Moves[a], &y = Root.Moves[b];
                return x.Value != y.Value ? x.Value > y.Value : x.Square < y.Square;
            });
        } else {
            for (int i = 0; i < Root.Count; ++i) Root.Moves[i].HasPrevious = false;
            TRootMove& best = Root.Moves[Root.BestIndex];
            best.Previous = Root.BestValue;
            best.HasPrevious = true;
            int* at = std::find(Root.Order, Root.Order + Root.Count, Root.BestIndex);
            std::rotate(Root.Order, at, at + 1);
        }
        answer(d, true);
        r.Complete = d == depth;
        if (Progress) {
            uint64_t n = 0;
            for (auto& s : States) n += s->Nodes;
            Progress({d, r.BestMove, r.Value, n,
                      std::chrono::duration<double>(TClock::now() - Start).count()});
        }
    }
    return r;
}

TMidgameResult TMidgameSearch::TImpl::Exact(exact::TPosition8 position, bool all)
{
    if (Stop.load() != 0) ExactSolver.RequestStop();
    const exact::TSolveResult e =
        all ? ExactSolver.SolveAll(position, exact::TCountRule::Standard)
            : ExactSolver.SolveBest(position, exact::TCountRule::Standard);
    TMidgameResult r;
    r.Complete = e.Complete;
    r.Exact = true;
    r.Kind = e.Kind;
    r.BestMove = e.BestMove;
    r.Value = e.Score * UnitsPerDisc;
    r.Depth = 64 - Count(position.Mover | position.Opponent);
    for (const exact::TMoveScore& m : e.Moves)
        r.Moves.push_back({m.Square, m.Score * UnitsPerDisc, m.Score});
    r.Nodes = e.Nodes;
    return r;
}

TMidgameResult TMidgameSearch::TImpl::Search(exact::TPosition8 position, int depth, bool all)
{
    Begin();
    const uint64_t o = position.Opponent, p = position.Mover & ~o;
    const int empties = 64 - Count(p | o);
    depth = std::clamp(depth, 0, 60);
    TMidgameResult r;
    if (empties <= ExactEmpties || depth >= empties) {
        r = Exact({p, o}, all);
    } else if (Moves(p, o)) {
        r = SearchMoves(p, o, depth, all);
        r.Kind = exact::TRootKind::Moves;
    } else if (Moves(o, p)) {
        // A pass is no ply: the opponent's value at the same depth.
        r = SearchMoves(o, p, depth, false);
        if (depth == 0) r.Value = -Leaf(*States[0], p, o);
        r.Kind = exact::TRootKind::Pass;
        r.BestMove = -1;
        r.Value = -r.Value;
        r.Moves.clear();
    } else {
        r.Kind = exact::TRootKind::GameOver;
        r.Value = FinalValue(p, o);
        r.Exact = true;
        r.Complete = true;
    }
    if (Stop.load() != 0) r.Complete = false;
    End(r);
    return r;
}

TMidgameSearch::TMidgameSearch(const eval::TWeights& weights, std::size_t tableMegabytes,
                               int threads)
    : Impl(std::make_unique<TImpl>(weights, tableMegabytes, threads))
{
}

TMidgameSearch::~TMidgameSearch() = default;

void TMidgameSearch::SetExactEmpties(int empties)
{
    Impl->ExactEmpties = std::clamp(empties, 0, 60);
}

TMidgameResult TMidgameSearch::SearchBest(exact::TPosition8 position, int depth)
{
    return Impl->Search(position, depth, false);
}

TMidgameResult TMidgameSearch::SearchAll(exact::TPosition8 position, int depth)
{
    return Impl->Search(position, depth, true);
}

void TMidgameSearch::RequestStop()
{
    Impl->Stop.store(1);
    Impl->ExactSolver.RequestStop();
}

void TMidgameSearch::ClearStopRequest()
{
    Impl->Stop.store(0);
    Impl->ExactSolver.ClearStopRequest();
}

void TMidgameSearch::SetProgress(std::function<void(const TMidgameProgress&)> progress)
{
    Impl->Progress = std::move(progress);
}

void TMidgameSearch::ClearTable()
{
    std::memset(static_cast<void*>(Impl->Table.Entries), 0, Impl->EntryCount * sizeof(TEntry));
    Impl->ExactSolver.ClearTable();
}

int TMidgameSearch::Threads() const
{
    return Impl->ThreadCount;
}

} // namespace midgame
