// The node search of the midgame search: principal-variation search on the evaluation with the
// transposition table, ordered by the table's move, shallow searches and the opponent's mobility.
//
// Nothing here prunes a move that could change the minimax value, and the table answers only with
// bounds of the very depth asked, so that the value is the depth's minimax value whatever the
// table holds or the other threads do (see midgame.h).
#include "solver/midgame_core.h"

#include "engine/endgame_bits.h"

namespace midgame::detail {
namespace {

namespace bits = endgame::bits;

constexpr uint64_t Corners = 0x8100000000000081;
// The squares beside the corners: playing there while the corner is empty usually gives it away.
constexpr uint64_t CornerNeighbours = 0x42C300000000C342;

// Deep nodes between two looks at the stop flags (a few hundred microseconds at most).
constexpr int PollEvery = 1024;
// Nodes of this depth and more use the transposition table.
constexpr int TableMin = 3;
// Nodes of this depth and more order their moves by shallow searches of the evaluation (below,
// by mobility: on 37 held-out positions at depth 11 to 13 this spends a quarter fewer nodes than
// searching from depth 4 on).
constexpr int SortBySearchMin = 7;
// With several threads, nodes of this depth and more defer moves another thread is searching.
constexpr int DeferMin = 4;
// The move list of a node: no 8 x 8 position has more legal moves.
constexpr int MaxMoves = 40;

template <int S> uint64_t Direction(uint64_t p, uint64_t m)
{
    uint64_t f = m & (p << S);
    f |= m & (f << S);
    const uint64_t pre = m & (m << S);
    f |= pre & (f << 2 * S);
    f |= pre & (f << 2 * S);
    uint64_t b = m & (p >> S);
    b |= m & (b >> S);
    const uint64_t preb = m & (m >> S);
    b |= preb & (b >> 2 * S);
    b |= preb & (b >> 2 * S);
    return (f << S) | (b >> S);
}

uint64_t Hash(uint64_t p, uint64_t o)
{
    uint64_t h = p * 0x9E3779B97F4A7C15 ^ ((o << 23 | o >> 41) * 0xD6E8FEB86659FD93);
    h ^= h >> 31;
    h *= 0x94D049BB133111EB;
    return h ^ (h >> 29);
}

uint64_t Load(const uint64_t& word)
{
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word)).load(std::memory_order_relaxed);
}
void Put(uint64_t& word, uint64_t value)
{
    std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
}

struct TProbe {
    int Lower = -Infinity;
    int Upper = Infinity;
    int Move = NoMove;
    bool Bounds = false; // of the depth asked
};

int LowerOf(uint64_t d)
{
    return static_cast<int>(d & 0xFFFF) - 32768;
}
int UpperOf(uint64_t d)
{
    return static_cast<int>((d >> 16) & 0xFFFF) - 32768;
}
int MoveOf(uint64_t d)
{
    return static_cast<int>((d >> 32) & 0xFF);
}
int DepthOf(uint64_t d)
{
    return static_cast<int>((d >> 40) & 0xFF);
}
int GenerationOf(uint64_t d)
{
    return static_cast<int>((d >> 48) & 0xFF);
}

TProbe Probe(const TTable& table, uint64_t h, uint64_t p, uint64_t o, int depth)
{
    TProbe r;
    const TEntry* bucket = table.Entries + 2 * (h & table.BucketMask);
    for (int i = 0; i < 2; ++i) {
        const TEntry& e = bucket[i];
        const uint64_t d = Load(e.Data);
        if ((Load(e.P) ^ d) != p || (Load(e.O) ^ d) != o) continue;
        r.Move = MoveOf(d);
        if (DepthOf(d) == depth) {
            r.Lower = LowerOf(d);
            r.Upper = UpperOf(d);
            r.Bounds = true;
        }
        break;
    }
    return r;
}

void Store(TTable& table, uint64_t h, uint64_t p, uint64_t o, int depth, int lower, int upper,
           int move)
{
    TEntry* bucket = table.Entries + 2 * (h & table.BucketMask);
    TEntry* target = nullptr;
    int worst = 1 << 30;
    for (int i = 0; i < 2; ++i) {
        TEntry& e = bucket[i];
        const uint64_t d = Load(e.Data);
        if ((Load(e.P) ^ d) == p && (Load(e.O) ^ d) == o) {
            // Both searches' bounds hold for the same depth: keep the tighter of each.
            if (DepthOf(d) == depth) {
                if (LowerOf(d) > lower) lower = LowerOf(d);
                if (UpperOf(d) < upper) upper = UpperOf(d);
            }
            target = &e;
            break;
        }
        // Entries of earlier searches go first, then the shallower.
        const int keep = (GenerationOf(d) == table.Generation ? 256 : 0) + DepthOf(d);
        if (keep < worst) worst = keep, target = &e;
    }
    const uint64_t d = static_cast<uint64_t>(lower + 32768) |
                       static_cast<uint64_t>(upper + 32768) << 16 |
                       static_cast<uint64_t>(move) << 32 | static_cast<uint64_t>(depth) << 40 |
                       static_cast<uint64_t>(table.Generation) << 48;
    Put(target->P, p ^ d);
    Put(target->O, o ^ d);
    Put(target->Data, d);
}

bool BusyHas(const TBusyTable& busy, uint64_t h)
{
    return busy.Slots[h & (TBusyTable::Size - 1)].load(std::memory_order_relaxed) == h;
}
void BusyEnter(TBusyTable& busy, uint64_t h)
{
    busy.Slots[h & (TBusyTable::Size - 1)].store(h, std::memory_order_relaxed);
}
void BusyLeave(TBusyTable& busy, uint64_t h)
{
    uint64_t expected = h;
    busy.Slots[h & (TBusyTable::Size - 1)].compare_exchange_strong(expected, 0,
                                                                   std::memory_order_relaxed);
}

bool Poll(TThreadState& s)
{
    if (--s.Countdown > 0) return s.Aborted;
    s.Countdown = PollEvery;
    if (s.Stop->load(std::memory_order_relaxed) != 0 ||
        (s.Attempt && s.Attempt->load(std::memory_order_relaxed) != s.MyAttempt))
        s.Aborted = true;
    return s.Aborted;
}

// Depth 1: every move's position evaluated, no table, no order.
int DepthOne(TThreadState& s, uint64_t p, uint64_t o, uint64_t moves, int beta)
{
    int best = -Infinity;
    for (; moves; moves &= moves - 1) {
        const int sq = __builtin_ctzll(moves);
        const uint64_t f = Flips(sq, p, o);
        const int v = -Leaf(s, o ^ f, p ^ f ^ bits::Bit(sq));
        if (v > best) {
            best = v;
            if (v >= beta) break;
        }
    }
    return best;
}

struct TMove {
    uint64_t Flips;
    int Square;
    int Order;
};

// Higher first: the table's move, then by shallow search or mobility.
void OrderMoves(TThreadState& s, uint64_t p, uint64_t o, TMove* list, int n, int depth,
                int tableMove)
{
    for (int i = 0; i < n; ++i) {
        TMove& m = list[i];
        if (m.Square == tableMove) {
            m.Order = 1 << 30;
            continue;
        }
        const uint64_t np = o ^ m.Flips, no = p ^ m.Flips ^ bits::Bit(m.Square);
        const uint64_t replies = Moves(np, no);
        // The opponent's mobility, its corners twice.
        const int mobility = bits::Count(replies) + bits::Count(replies & Corners);
        if (depth >= SortBySearchMin) {
            const int shallow = depth >= 12 ? 2 : depth >= 9 ? 1 : 0;
            const int v = -Search(s, np, no, -Infinity, Infinity, shallow);
            m.Order = v - mobility * (eval::UnitsPerDisc / 2);
        } else {
            int order = -mobility * 16;
            if (bits::Bit(m.Square) & Corners) order += 32;
            if ((bits::Bit(m.Square) & CornerNeighbours)) order -= 8;
            m.Order = order;
        }
    }
}

} // namespace

uint64_t Moves(uint64_t p, uint64_t o)
{
    const uint64_t inner = o & 0x7E7E7E7E7E7E7E7E;
    return (Direction<1>(p, inner) | Direction<8>(p, o) | Direction<7>(p, inner) |
            Direction<9>(p, inner)) &
           ~(p | o);
}

uint64_t Flips(int sq, uint64_t p, uint64_t o)
{
    return bits::Flips(sq, p, o);
}

int FinalValue(uint64_t p, uint64_t o)
{
    const int mine = bits::Count(p), theirs = bits::Count(o);
    const int empties = 64 - mine - theirs;
    int diff = mine - theirs;
    if (diff > 0)
        diff += empties;
    else if (diff < 0)
        diff -= empties;
    return diff * eval::UnitsPerDisc;
}

int Leaf(TThreadState& s, uint64_t p, uint64_t o)
{
    ++s.Nodes;
    if (!Moves(p, o) && !Moves(o, p)) return FinalValue(p, o);
    return eval::Evaluate(*s.Weights, p, o);
}

int Search(TThreadState& s, uint64_t p, uint64_t o, int alpha, int beta, int depth)
{
    if (depth == 0) return Leaf(s, p, o);
    if (Poll(s)) return 0;
    ++s.Nodes;
    const uint64_t moves = Moves(p, o);
    if (!moves) {
        if (!Moves(o, p)) return FinalValue(p, o);
        return -Search(s, o, p, -beta, -alpha, depth);
    }
    // Every line ends within the horizon: deeper is the same tree.
    const int empties = 64 - bits::Count(p | o);
    if (depth > empties) depth = empties;
    if (depth == 1) return DepthOne(s, p, o, moves, beta);

    uint64_t h = 0;
    int tableMove = NoMove;
    if (depth >= TableMin) {
        h = Hash(p, o);
        const TProbe probe = Probe(*s.Table, h, p, o, depth);
        if (probe.Bounds) {
            if (probe.Lower >= beta) return probe.Lower;
            if (probe.Upper <= alpha) return probe.Upper;
            if (probe.Lower == probe.Upper) return probe.Lower;
        }
        tableMove = probe.Move;
    }

    TMove list[MaxMoves];
    int n = 0;
    for (uint64_t m = moves; m; m &= m - 1) {
        const int sq = __builtin_ctzll(m);
        list[n++] = TMove{Flips(sq, p, o), sq, 0};
    }
    if (n > 1) {
        OrderMoves(s, p, o, list, n, depth, tableMove);
        if (s.Aborted) return 0;
    }

    const int alpha0 = alpha;
    int best = -Infinity, bestMove = NoMove;
    const bool defer = s.Busy != nullptr && depth >= DeferMin;
    int deferred[MaxMoves];
    int deferredCount = 0;
    // The moves in order, then those deferred because another thread was on them.
    for (int pass = 0, i = 0; pass < 2; ++pass, i = 0) {
        const int count = pass == 0 ? n : deferredCount;
        for (; i < count; ++i) {
            int k;
            if (pass == 0) {
                // The best remaining move to the front.
                k = i;
                for (int j = i + 1; j < n; ++j)
                    if (list[j].Order > list[k].Order) k = j;
                if (k != i) std::swap(list[i], list[k]);
                k = i;
            } else {
                k = deferred[i];
            }
            const TMove& m = list[k];
            const uint64_t np = o ^ m.Flips, no = p ^ m.Flips ^ bits::Bit(m.Square);
            uint64_t busyKey = 0;
            if (defer && pass == 0 && best != -Infinity) {
                busyKey = Hash(np, no) | 1;
                if (BusyHas(*s.Busy, busyKey)) {
                    deferred[deferredCount++] = k;
                    continue;
                }
                BusyEnter(*s.Busy, busyKey);
            }
            int v;
            if (best == -Infinity) {
                v = -Search(s, np, no, -beta, -alpha, depth - 1);
            } else {
                v = -Search(s, np, no, -alpha - 1, -alpha, depth - 1);
                if (v > alpha && v < beta && !s.Aborted)
                    v = -Search(s, np, no, -beta, -alpha, depth - 1);
            }
            if (busyKey) BusyLeave(*s.Busy, busyKey);
            if (s.Aborted) return 0;
            if (v > best) {
                best = v;
                bestMove = m.Square;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) goto done;
                }
            }
        }
    }
done:
    if (depth >= TableMin)
        Store(*s.Table, h, p, o, depth, best > alpha0 ? best : -Infinity,
              best < beta ? best : Infinity, bestMove);
    return best;
}

} // namespace midgame::detail
