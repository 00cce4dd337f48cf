#pragma once

// The exact solver's search, written once for any board type and included by one translation
// unit per instruction set (exactsolver_plain.cpp, exactsolver_bmi2.cpp). Everything has internal
// linkage, so the builds never share a function body.
//
// A board type B supplies (see exactsolver_board8.h): TBits; Squares; Playable, the squares that
// can hold a disc, and Total, their number; Bit, Count, First, WithoutFirst; Flips(sq, p, o),
// none when illegal; LastFlips(sq, p), the flips at the last empty square; Moves(p, o);
// Stable(p, o), discs of p that can never be flipped; Neighbours(b); Corners and
// CornerStable(b); Hash(p, o); PriorityGroups and Priority[], square types best first, together
// every playable square; Regions and Region[], the parts whose empty squares' parity orders the
// last moves; SplitMin, the empties above which nodes share their moves with other threads; and
// TableTag (1 to 3) when it shares the table with another board.
//
// The depths, from the leaves up: the last one to four empties have code of their own that takes
// squares from a short list (the last one counts flips without playing); up to ShallowMax empties
// a plain alpha-beta takes moves by parity and square type, with stability cutoffs (on 8 x 8 the
// squares are sorted by type once where it begins and each level keeps the regions' parity as
// bits, and the nodes of four to six empties find their moves at once); above that
// every node uses stability cutoffs and fastest-first ordering (a shallow search of mobility from
// SortMin empties; with the evaluation's weights, on a board that has one (Evaluated), a search
// on the evaluation beside the replies from EvalSortMin empties, windowed below the best move
// found so far, and only the static evaluation where the node is expected to fail low), each
// move taken by the highest key when its turn comes; from TableMin empties the transposition
// table, with its move first; from EtcMin empties enhanced transposition cutoffs, whose
// children's entries come from memory while the moves are ordered;
// null-window (principal variation) search, and above SplitMin empties the young-brothers-wait
// splits that share a node's moves with idle threads.
#include "solver/evaluation.h"
#include "solver/exactsolver_core.h"

#include <algorithm>
#include <array>
#include <thread>

namespace exact::detail {
namespace {

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

template <class B> class TSearch {
public:
    using TBits = typename B::TBits;
    static constexpr int Total = B::Total;
    static constexpr int Infinity = Total + 1;
    static constexpr int ShallowMax = 6;
    static constexpr bool TenByTen = sizeof(TBits) > sizeof(uint64_t);
    // Deep nodes with fewer empties keep out of the table: on the 8 x 8 board they are about as
    // many as all the others together, each subtree is small, and their entries would cost a
    // trip to memory each and push out the entries that save more. The 10 x 10 boards' nodes
    // have more moves, larger subtrees and no evaluation to order them: every deep node is worth
    // its entry there. Enhanced transposition cutoffs start one above, where the children are in
    // the table.
    static constexpr int TableMin = TenByTen ? ShallowMax + 1 : 9;
    static constexpr int EtcMin = TableMin + 1;
    // Nodes with this many empties order their moves by a shallow search of mobility and
    // corners, SortDepth moves deep, instead of the opponent's replies alone.
    static constexpr int SortMin = 16;
    static constexpr int SortDepth = 2;
    // With the evaluation's weights, nodes with this many empties order their moves by a search
    // on the evaluation instead, deeper with more empties: ((n - EvalDepthBase) / EvalDepthStep
    // moves, one more from EvalDeepFrom empties, whose subtrees repay a better order most; at
    // most EvalDepthMax), together with the opponent's replies (EvalMobility a reply, EvalScale
    // a disc of the evaluation).
    static constexpr int EvalSortMin = 14;
    static constexpr int EvalDepthBase = 8;
    static constexpr int EvalDepthStep = 4;
    static constexpr int EvalDepthMax = 6;
    static constexpr int EvalDeepFrom = 24;
    static constexpr int EvalMobility = 32;
    static constexpr int EvalScale = 16;
    // Once one move's value is known, the others are searched only far enough to tell that they
    // are EvalWindow discs worse: their order among themselves matters little.
    static constexpr int EvalWindow = 8;
    // A node whose own evaluation is this many discs below alpha will most likely fail low, and
    // then every move is searched whatever the order: its moves are ordered by their static
    // evaluation only, which saves the searches for the nodes where the order pays.
    static constexpr int EvalFailLowMargin = 8;
    // The searches on the evaluation try the children in the order of their static evaluation
    // from this depth up.
    static constexpr int EvalSortedFrom = 2;
    // The parity of the regions orders moves up to this many empties.
    static constexpr int ParityMax = 12;
    static constexpr int SplitMin = B::SplitMin;
    // A null-window node shares its moves once this many have been searched without a cutoff: a
    // node whose first move fails to cut still often cuts on its second, and moves handed out
    // beside that one are searched for nothing (one move searched first: 10-25 % more nodes on
    // eight threads at 26-30 empties, and no faster).
    static constexpr int SplitAfter = 2;
    static constexpr int NoMove = 255;
    // Deep nodes between two looks at the clock for the progress calls (each carries a shallow
    // subtree: a few hundred of them take well under a millisecond).
    static constexpr int PollEvery = 256;

    explicit TSearch(TThreadState& state) : S(state) {}

    int Root(TBits p, TBits o, int alpha, int beta)
    {
        const int n = B::Count(B::Playable & ~(p | o));
        return n > ShallowMax ? Deep(p, o, alpha, beta, n) : Shallow(p, o, alpha, beta, n, false);
    }

private:
    TThreadState& S;

    // The final difference with n empty squares left.
    int Final(TBits p, int n) const
    {
        const int diff = 2 * B::Count(p) - (Total - n);
        if (!S.Standard || diff == 0) return diff;
        return diff > 0 ? diff + n : diff - n;
    }

    // ------------------------------------------------------------------------------------------
    // The last four empties

    // Each square's region of B::Region, by bit (a board's bits may outnumber its squares).
    static constexpr int Bits = 8 * sizeof(TBits);
    static constexpr auto RegionOf = [] {
        std::array<uint8_t, Bits> region{};
        for (int r = 0; r < B::Regions; ++r)
            for (int sq = 0; sq < Bits; ++sq)
                if (B::Region[r] & B::Bit(sq)) region[sq] = static_cast<uint8_t>(r);
        return region;
    }();

    // Counted by its caller, with the caller's own node.
    int Solve1(TBits p, int sq) const
    {
        const int score = 2 * B::Count(p) - (Total - 1);
        if (const int n = B::LastFlips(sq, p)) return score + 2 * n + 1;
        if (const int m = B::LastFlips(sq, ~p & B::Playable & ~B::Bit(sq)))
            return score - 2 * m - 1;
        return !S.Standard ? score : score > 0 ? score + 1 : score - 1;
    }

    int Solve2(TBits p, TBits o, int alpha, int beta, int a, int b, bool passed)
    {
        int best = -Infinity;
        if (const TBits f = B::Flips(a, p, o)) {
            best = -Solve1(o ^ f, b);
            if (best >= beta) {
                S.Nodes += 2;
                return best;
            }
        }
        if (const TBits f = B::Flips(b, p, o)) {
            const int v = -Solve1(o ^ f, a);
            S.Nodes += best == -Infinity ? 2 : 3;
            return v > best ? v : best;
        }
        if (best != -Infinity) {
            S.Nodes += 2;
            return best;
        }
        ++S.Nodes;
        if (passed) return Final(p, 2);
        return -Solve2(o, p, -beta, -alpha, a, b, true);
    }

    template <int N> int Small(TBits p, TBits o, int alpha, int beta, const int* sq, bool passed)
    {
        ++S.Nodes;
        int best = -Infinity;
        // Four squares: the moves at once cost less than their flips tried one by one (three:
        // more).
        constexpr bool together = N == 4 && !TenByTen;
        [[maybe_unused]] TBits moves = 0;
        if constexpr (together) moves = B::Moves(p, o);
        for (int i = 0; i < N; ++i) {
            TBits f;
            if constexpr (together) {
                if (!(moves & B::Bit(sq[i]))) continue;
                f = B::LegalFlips(sq[i], p, o);
            } else {
                f = B::Flips(sq[i], p, o);
                if (!f) continue;
            }
            int rest[N - 1];
            for (int j = 0, k = 0; j < N; ++j)
                if (j != i) rest[k++] = sq[j];
            if constexpr (N == 4 && !TenByTen) {
                // Three squares left: the one alone in its region (odd) first. (The 10 x 10
                // boards search slower with it and keep the order of the four.)
                const int r0 = RegionOf[rest[0]], r1 = RegionOf[rest[1]], r2 = RegionOf[rest[2]];
                if (r0 == r2 && r1 != r0) {
                    std::swap(rest[0], rest[1]);
                } else if (r0 == r1 && r2 != r0) {
                    const int last = rest[2];
                    rest[2] = rest[1];
                    rest[1] = rest[0];
                    rest[0] = last;
                }
            }
            const TBits np = o ^ f, no = p ^ f ^ B::Bit(sq[i]);
            int v;
            if constexpr (N == 3)
                v = -Solve2(np, no, -beta, -alpha, rest[0], rest[1], false);
            else
                v = -Small<N - 1>(np, no, -beta, -alpha, rest, false);
            if (v > best) {
                best = v;
                if (v > alpha) {
                    if (v >= beta) return v;
                    alpha = v;
                }
            }
        }
        if (best != -Infinity) return best;
        if (passed) return Final(p, N);
        return -Small<N>(o, p, -beta, -alpha, sq, true);
    }

    // ------------------------------------------------------------------------------------------
    // Shallow: no table, moves by parity and square type

    TBits OddRegions(TBits empty) const
    {
        TBits odd = 0;
        for (int r = 0; r < B::Regions; ++r)
            if (B::Count(empty & B::Region[r]) & 1) odd |= B::Region[r];
        return odd;
    }

    // The empty squares, odd regions first, each by square type: the order of the last moves.
    int OrderedSquares(TBits empty, int* out) const
    {
        const TBits odd = OddRegions(empty);
        int n = 0;
        for (int half = 0; half < 2; ++half) {
            const TBits part = empty & (half == 0 ? odd : ~odd);
            for (int g = 0; g < B::PriorityGroups; ++g)
                for (TBits c = part & B::Priority[g]; c; c = B::WithoutFirst(c))
                    out[n++] = B::First(c);
        }
        return n;
    }

    // The last n (at most four) empties, sq in the order to try them.
    int Last(TBits p, TBits o, int alpha, int beta, int n, const int* sq, bool passed)
    {
        switch (n) {
        case 4:
            return Small<4>(p, o, alpha, beta, sq, passed);
        case 3:
            return Small<3>(p, o, alpha, beta, sq, passed);
        case 2:
            return Solve2(p, o, alpha, beta, sq[0], sq[1], passed);
        case 1:
            ++S.Nodes;
            return Solve1(p, sq[0]); // a pass leaves the square to the other side
        default:
            ++S.Nodes;
            return Final(p, 0);
        }
    }

    int Shallow(TBits p, TBits o, int alpha, int beta, int n, bool passed)
    {
        const TBits empty = B::Playable & ~(p | o);
        if constexpr (!TenByTen) {
            // The squares by type once for the whole subtree, and the regions' parity as bits
            // that each move flips: the levels below only pick from them.
            int sq[ShallowMax];
            int count = 0;
            for (int g = 0; g < B::PriorityGroups; ++g)
                for (TBits c = empty & B::Priority[g]; c; c = B::WithoutFirst(c))
                    sq[count++] = B::First(c);
            unsigned odd = 0;
            for (int r = 0; r < B::Regions; ++r)
                odd |= static_cast<unsigned>(B::Count(empty & B::Region[r]) & 1) << r;
            return Shallow8(p, o, alpha, beta, n, passed, sq, odd);
        }
        if (n <= 4) {
            int sq[4];
            OrderedSquares(empty, sq);
            return Last(p, o, alpha, beta, n, sq, passed);
        }
        ++S.Nodes;
        if (const int cut = StabilityCut(p, o, alpha); cut != Infinity) return cut;
        int sq[B::Squares];
        const int count = OrderedSquares(empty, sq);
        int best = -Infinity;
        for (int i = 0; i < count; ++i) {
            const TBits f = B::Flips(sq[i], p, o);
            if (!f) continue;
            const int v = -Shallow(o ^ f, p ^ f ^ B::Bit(sq[i]), -beta, -alpha, n - 1, false);
            if (v > best) {
                best = v;
                if (v > alpha) {
                    if (v >= beta) return v;
                    alpha = v;
                }
            }
        }
        if (best != -Infinity) return best;
        if (passed) return Final(p, n);
        return -Shallow(o, p, -beta, -alpha, n, true);
    }

    // sq: the n empty squares by type; odd: bit r set when region r has an odd number of them.
    int Shallow8(TBits p, TBits o, int alpha, int beta, int n, bool passed, const int* sq,
                 unsigned odd)
    {
        // The order of the last moves: odd regions first, each by square type.
        // (Written without branches: which way each goes is a toss-up.)
        int at[ShallowMax + 1];
        int k = 0;
        for (int i = 0; i < n; ++i) {
            at[k] = i;
            k += odd >> RegionOf[sq[i]] & 1;
        }
        for (int i = 0; i < n; ++i) {
            at[k] = i;
            k += ~odd >> RegionOf[sq[i]] & 1;
        }
        if (n <= 4) {
            int ordered[4];
            for (int i = 0; i < n; ++i) ordered[i] = sq[at[i]];
            return Last(p, o, alpha, beta, n, ordered, passed);
        }
        ++S.Nodes;
        if (const int cut = StabilityCut(p, o, alpha); cut != Infinity) return cut;
        // The moves at once cost less than trying the flips at every empty square.
        const TBits moves = B::Moves(p, o);
        int best = -Infinity;
        for (int i = 0; i < n; ++i) {
            const int move = sq[at[i]];
            if (!(moves & B::Bit(move))) continue;
            const TBits f = B::LegalFlips(move, p, o);
            const TBits np = o ^ f, no = p ^ f ^ B::Bit(move);
            const unsigned childOdd = odd ^ 1u << RegionOf[move];
            int v;
            if (n == 5) {
                // Straight to the four empties, their squares in the order they take.
                int ordered[5];
                int m = 0;
                for (int j = 0; j < n; ++j) {
                    ordered[m] = sq[j];
                    m += (j != at[i]) & (childOdd >> RegionOf[sq[j]] & 1);
                }
                for (int j = 0; j < n; ++j) {
                    ordered[m] = sq[j];
                    m += (j != at[i]) & (~childOdd >> RegionOf[sq[j]] & 1);
                }
                v = -Small<4>(np, no, -beta, -alpha, ordered, false);
            } else {
                int rest[ShallowMax];
                for (int j = 0, m = 0; j < n; ++j)
                    if (j != at[i]) rest[m++] = sq[j];
                v = -Shallow8(np, no, -beta, -alpha, n - 1, false, rest, childOdd);
            }
            if (v > best) {
                best = v;
                if (v > alpha) {
                    if (v >= beta) return v;
                    alpha = v;
                }
            }
        }
        if (best != -Infinity) return best;
        if (passed) return Final(p, n);
        return -Shallow8(o, p, -beta, -alpha, n, true, sq, odd);
    }

    // The opponent's stable discs bound the score from above. (The mover's bound it from below
    // too, but that cut is found by the children's first one at a smaller cost than looking
    // for it at every node.)
    int StabilityCut(TBits p, TBits o, int alpha) const
    {
        if (alpha < Total - 2 * B::Count(o)) return Infinity;
        const int bound = Total - 2 * B::Count(B::Stable(o, p));
        return bound <= alpha ? bound : Infinity;
    }

    // ------------------------------------------------------------------------------------------
    // The transposition table

    struct TFound {
        int Lower = -Infinity;
        int Upper = Infinity;
        int Move = NoMove;
    };

    static constexpr uint64_t RuleBit = uint64_t{1} << 24;

    // Boards that share a table tell their entries apart by a tag (bits 25-26; none on 8 x 8).
    static constexpr uint64_t KindMask = RuleBit | uint64_t{3} << 25;
    static constexpr uint64_t BoardTag()
    {
        if constexpr (requires { B::TableTag; })
            return uint64_t{B::TableTag} << 25;
        else
            return 0;
    }

    uint64_t RuleData() const { return (S.Standard ? RuleBit : 0) | BoardTag(); }

    TEntry* Bucket(uint64_t hash) const
    {
        return &S.Table->Entries[2 * (hash & S.Table->BucketMask)];
    }

    // A board of more than 64 squares takes a whole bucket for one position: the first entry
    // holds the low words of both sides and the data, its spare word and the second entry's
    // first word the high words; the second entry's data stays zero, so that it never reads as
    // an entry of the 8 x 8 board.
    static constexpr bool Wide = sizeof(TBits) > sizeof(uint64_t);
    static constexpr int Ways = Wide ? 1 : 2;
    // Scores are kept in a byte each, offset to be positive.
    static constexpr int Offset = Total > 64 ? 128 : 64;

    static bool Holds(TEntry* e, int i, TBits p, TBits o, uint64_t d)
    {
        if constexpr (Wide) {
            return (Load(e[0].P) ^ d) == static_cast<uint64_t>(p) &&
                   (Load(e[0].O) ^ d) == static_cast<uint64_t>(o) &&
                   (Load(e[0].Spare) ^ d) == static_cast<uint64_t>(p >> 64) &&
                   (Load(e[1].P) ^ d) == static_cast<uint64_t>(o >> 64);
        } else {
            return (Load(e[i].P) ^ d) == p && (Load(e[i].O) ^ d) == o;
        }
    }

    static void Write(TEntry* e, TBits p, TBits o, uint64_t d)
    {
        if constexpr (Wide) {
            Put(e[0].Spare, static_cast<uint64_t>(p >> 64) ^ d);
            Put(e[1].P, static_cast<uint64_t>(o >> 64) ^ d);
            Put(e[1].Data, 0);
        }
        Put(e[0].P, static_cast<uint64_t>(p) ^ d);
        Put(e[0].O, static_cast<uint64_t>(o) ^ d);
        Put(e[0].Data, d);
    }

    bool Probe(TBits p, TBits o, uint64_t hash, TFound& found) const
    {
        TEntry* e = Bucket(hash);
        for (int i = 0; i < Ways; ++i) {
            const uint64_t d = Load(e[i].Data);
            if (!Holds(e, i, p, o, d) || (d & KindMask) != RuleData() || d == 0) continue;
            found.Lower = static_cast<int>(d & 0xFF) - Offset;
            found.Upper = static_cast<int>((d >> 8) & 0xFF) - Offset;
            found.Move = static_cast<int>((d >> 16) & 0xFF);
            return true;
        }
        return false;
    }

    static int Log2(uint64_t x) { return 63 - __builtin_clzll(x | 1); }

    void Store(TBits p, TBits o, uint64_t hash, int lower, int upper, int move, int n,
               uint64_t nodes)
    {
        TEntry* e = Bucket(hash);
        const uint8_t generation = S.Table->Generation;
        TEntry* victim = nullptr;
        int victimRank = 1 << 30;
        for (int i = 0; i < Ways; ++i) {
            const uint64_t d = Load(e[i].Data);
            if (Holds(e, i, p, o, d) && (d & KindMask) == RuleData() && d != 0) {
                // The same position: keep the tighter of both bounds.
                lower = std::max(lower, static_cast<int>(d & 0xFF) - Offset);
                upper = std::min(upper, static_cast<int>((d >> 8) & 0xFF) - Offset);
                if (move == NoMove) move = static_cast<int>((d >> 16) & 0xFF);
                if (lower > upper) lower = upper; // another thread's bound on a torn read
                victim = &e[i];
                break;
            }
            const bool current = ((d >> 40) & 0xFF) == generation;
            const int rank = (current ? 256 : 0) + static_cast<int>((d >> 48) & 0xFF);
            if (rank < victimRank) {
                victimRank = rank;
                victim = &e[i];
            }
        }
        const uint64_t d =
            static_cast<uint64_t>(std::max(lower, -Total) + Offset) |
            static_cast<uint64_t>(std::min(upper, Total) + Offset) << 8 |
            static_cast<uint64_t>(move) << 16 | RuleData() | static_cast<uint64_t>(n) << 32 |
            static_cast<uint64_t>(generation) << 40 | static_cast<uint64_t>(Log2(nodes)) << 48;
        Write(victim, p, o, d);
    }

    // ------------------------------------------------------------------------------------------
    // Deep nodes

    bool Stopped()
    {
        if (--S.PollCountdown <= 0) {
            S.PollCountdown = PollEvery;
            S.PublishedNodes.store(S.Nodes, std::memory_order_relaxed);
            if (S.Poll) S.Poll(S.PollArgument);
        }
        return S.Stop->load(std::memory_order_relaxed) != 0 || CutAbove(S.Current);
    }

    static bool CutAbove(const TSplit* split)
    {
        for (; split; split = split->Parent)
            if (split->Cut.load(std::memory_order_relaxed) != 0) return true;
        return false;
    }

    // No set of moves has every square: the mark of replies not yet known.
    static constexpr TBits Unknown = ~TBits{0};

    struct TMove {
        TBits P, O; // the position after it, from the opponent's side
        int Square;
        int Key;
        TBits Replies; // the opponent's moves there once ordering has found them, else Unknown
    };

    int Child(const TMove& m, int alpha, int beta, int n)
    {
        return n - 1 > ShallowMax ? -Deep(m.P, m.O, -beta, -alpha, n - 1, m.Replies)
                                  : -Shallow(m.P, m.O, -beta, -alpha, n - 1, false);
    }

    // A rough value for ordering: mobility and corners, looked ahead a few moves.
    int Guess(TBits p, TBits o, int depth, int alpha, int beta)
    {
        ++S.Nodes;
        const TBits mp = B::Moves(p, o);
        if (depth == 0) {
            const TBits mo = B::Moves(o, p);
            return 2 * (B::Count(mp) + B::Count(mp & B::Corners) - B::Count(mo) -
                        B::Count(mo & B::Corners)) +
                   6 * (B::Count(p & B::Corners) - B::Count(o & B::Corners));
        }
        if (!mp) {
            if (!B::Moves(o, p)) return 8 * (B::Count(p) - B::Count(o));
            return -Guess(o, p, depth, -beta, -alpha);
        }
        int best = -1000;
        for (TBits m = mp; m; m = B::WithoutFirst(m)) {
            const int sq = B::First(m);
            const TBits f = B::Flips(sq, p, o);
            const int v = -Guess(o ^ f, p ^ f ^ B::Bit(sq), depth - 1, -beta, -alpha);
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

    // ------------------------------------------------------------------------------------------
    // The evaluation

    static constexpr bool Evaluated = requires { B::Evaluated; };

    // Alpha-beta on the evaluation, depth moves deep (units of eval::UnitsPerDisc).
    int EvalSearch(TBits p, TBits o, int depth, int alpha, int beta)
    {
        // Its searches are short but unordered, and many at the root's nodes: a stop must not
        // wait for them (the value is then worthless, and the caller's next node gives up).
        if ((++S.Nodes & 255) == 0 && Stopped()) S.Aborted = true;
        if (S.Aborted) return 0;
        if constexpr (Evaluated) {
            if (depth == 0) return eval::Evaluate(*S.Weights, p, o);
            const TBits moves = B::Moves(p, o);
            if (!moves) {
                if (!B::Moves(o, p))
                    return Final(p, B::Count(B::Playable & ~(p | o))) * eval::UnitsPerDisc;
                return -EvalSearch(o, p, depth, -beta, -alpha);
            }
            int best = -eval::MaxValue - eval::UnitsPerDisc;
            if (depth < EvalSortedFrom) {
                for (TBits m = moves; m; m = B::WithoutFirst(m)) {
                    const int sq = B::First(m);
                    const TBits f = B::Flips(sq, p, o);
                    const int v = -EvalSearch(o ^ f, p ^ f ^ B::Bit(sq), depth - 1, -beta, -alpha);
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
            struct TChild {
                TBits P, O;
                int Key;
            };
            TChild children[B::Squares];
            int count = 0;
            for (TBits m = moves; m; m = B::WithoutFirst(m)) {
                const int sq = B::First(m);
                const TBits f = B::Flips(sq, p, o);
                const TChild c{o ^ f, p ^ f ^ B::Bit(sq),
                               -eval::Evaluate(*S.Weights, o ^ f, p ^ f ^ B::Bit(sq))};
                int j = count++;
                for (; j > 0 && children[j - 1].Key < c.Key; --j) children[j] = children[j - 1];
                children[j] = c;
            }
            for (int i = 0; i < count; ++i) {
                const int v = -EvalSearch(children[i].P, children[i].O, depth - 1, -beta, -alpha);
                if (v > best) {
                    best = v;
                    if (v > alpha) {
                        if (v >= beta) break;
                        alpha = v;
                    }
                }
            }
            return best;
        } else {
            (void)p, (void)o, (void)depth, (void)alpha, (void)beta;
            return 0;
        }
    }

    // ------------------------------------------------------------------------------------------
    // Threads

    static constexpr int PackOffset = 128;
    static int Pack(int value, int move) { return (value + PackOffset) * 256 + move; }

    // Takes moves of the split and searches them until none is left, a move reaches beta, or
    // the search is given up.
    void Work(TSplit& split)
    {
        const TMove* list = static_cast<const TMove*>(split.Moves);
        for (;;) {
            if (split.Cut.load(std::memory_order_relaxed) != 0) return;
            const int i = split.Next.fetch_add(1, std::memory_order_relaxed);
            if (i >= split.Count) return;
            const int v = Child(list[i], split.Alpha, split.Beta, split.Empties);
            if (S.Aborted) {
                split.Incomplete.store(1);
                return;
            }
            const int packed = Pack(v, list[i].Square);
            int seen = split.BestPacked.load(std::memory_order_relaxed);
            while (packed > seen && !split.BestPacked.compare_exchange_weak(seen, packed)) {
            }
            if (v >= split.Beta) {
                split.Cut.store(1);
                return;
            }
        }
    }

    static void Help(TThreadState& state, TSplit& split)
    {
        TSearch search(state);
        state.Current = &split;
        state.Aborted = false;
        search.Work(split);
        state.Current = nullptr;
        state.Aborted = false;
        split.Working.fetch_sub(1, std::memory_order_release);
    }

    // Moves from..count-1 of the list with every idle thread; best and bestMove as the loop
    // would leave them.
    void SplitSearch(TMove* list, int from, int count, int alpha, int beta, int n, int& best,
                     int& bestMove)
    {
        TSplitBoard& board = *S.Splits;
        TSplit split;
        split.Parent = S.Current;
        split.Next.store(from, std::memory_order_relaxed);
        split.Count = count;
        split.Alpha = alpha;
        split.Beta = beta;
        split.Empties = n;
        split.Moves = list;
        split.Help = &TSearch::Help;
        split.BestPacked.store(Pack(best, bestMove), std::memory_order_relaxed);
        LockBoard(board);
        const bool open = board.OpenCount < TSplitBoard::Capacity;
        if (open) {
            board.Open[board.OpenCount++] = &split;
            board.Available.store(board.OpenCount, std::memory_order_release);
        }
        UnlockBoard(board);
        if (open) {
            board.Signal.fetch_add(1, std::memory_order_acq_rel);
            board.Signal.notify_all();
        }

        S.Current = &split;
        Work(split);
        S.Current = split.Parent;

        if (open) {
            LockBoard(board);
            for (int i = 0; i < board.OpenCount; ++i)
                if (board.Open[i] == &split) {
                    board.Open[i] = board.Open[--board.OpenCount];
                    break;
                }
            board.Available.store(board.OpenCount, std::memory_order_release);
            UnlockBoard(board);
        }
        for (unsigned round = 1; split.Working.load(std::memory_order_acquire) != 0; ++round) {
            // Helps the helpers: takes moves of splits they opened below this one.
            if (TSplit* below = TakeSplit(board, &split)) {
                const bool aborted = S.Aborted;
                S.Aborted = false;
                S.Current = below;
                Work(*below);
                S.Current = split.Parent;
                S.Aborted = aborted;
                below->Working.fetch_sub(1, std::memory_order_release);
                continue;
            }
            // A helper may wait for a core on a busy machine: give ours away now and then.
            if (round % 32 == 0)
                std::this_thread::yield();
            else
                Pause();
            if (S.Poll && round % 8 == 0) S.Poll(S.PollArgument);
        }
        // A move of the split reached beta: its answer stands, whoever was given up on the way.
        // Otherwise a move given up (for a cut further up, or a stop) leaves it unknown, also
        // when this thread had finished its own moves before.
        if (split.Cut.load() != 0)
            S.Aborted = S.Stop->load() != 0 || CutAbove(split.Parent);
        else if (split.Incomplete.load() != 0)
            S.Aborted = true;
        const int packed = split.BestPacked.load(std::memory_order_acquire);
        best = packed / 256 - PackOffset;
        bestMove = packed % 256;
    }

    // The keys of fastest first, highest first: the moves that leave the opponent the fewest
    // replies (corners counted twice), then parity and corners.
    void Order(TMove* list, int count, TBits p, TBits o, int n, int alpha)
    {
        const TBits odd = n <= ParityMax ? OddRegions(B::Playable & ~(p | o)) : 0;
        constexpr int wide = eval::MaxValue + 2 * eval::UnitsPerDisc;
        const bool evaluated = Evaluated && S.Weights && n >= EvalSortMin;
        int depth = 0;
        if constexpr (Evaluated) {
            if (evaluated && eval::Evaluate(*S.Weights, p, o) >=
                                 (alpha - EvalFailLowMargin) * eval::UnitsPerDisc)
                depth = std::clamp((n - EvalDepthBase) / EvalDepthStep + (n >= EvalDeepFrom), 0,
                                   EvalDepthMax);
        }
        int bestValue = -wide; // the best move's value so far, the mover's view
        for (int i = 0; i < count; ++i) {
            TMove& m = list[i];
            if (evaluated) {
                const int top = bestValue > -wide
                                    ? std::min(wide, EvalWindow * eval::UnitsPerDisc - bestValue)
                                    : wide;
                const int v = EvalSearch(m.P, m.O, depth, -wide, top);
                bestValue = std::max(bestValue, -v);
                const TBits reply = m.Replies = B::Moves(m.P, m.O);
                m.Key = -v * EvalScale / eval::UnitsPerDisc -
                        EvalMobility * (B::Count(reply) + B::Count(reply & B::Corners));
                continue;
            }
            if (n >= SortMin) {
                m.Key = -Guess(m.P, m.O, SortDepth, -1000, 1000) * 64;
                continue;
            }
            const TBits reply = m.Replies = B::Moves(m.P, m.O);
            int key = -(B::Count(reply) + B::Count(reply & B::Corners)) * 64;
            // Few empty squares next to the mover's discs: few replies later on too.
            key -= 8 * B::Count(B::Neighbours(m.O) & ~(m.P | m.O));
            // Discs made safe at the corners.
            key += 16 * B::Count(B::CornerStable(m.O));
            if (odd & B::Bit(m.Square)) key += 16;
            if (B::Corners & B::Bit(m.Square)) key += 8;
            m.Key = key;
        }
    }

    // The move of list[from..count) with the highest key to from: most nodes cut at their first
    // or second move, so picking the next one when it is needed costs less than sorting them all.
    static void TakeBest(TMove* list, int from, int count)
    {
        int best = from;
        for (int i = from + 1; i < count; ++i)
            if (list[i].Key > list[best].Key) best = i;
        if (best != from) std::swap(list[from], list[best]);
    }

    // list[from..count) by key, highest first, for the threads that take them in turn.
    static void SortByKey(TMove* list, int from, int count)
    {
        for (int i = from + 1; i < count; ++i) {
            const TMove m = list[i];
            int j = i;
            while (j > from && list[j - 1].Key < m.Key) {
                list[j] = list[j - 1];
                --j;
            }
            list[j] = m;
        }
    }

    // known: p's moves when the parent's ordering has found them.
    int Deep(TBits p, TBits o, int alpha, int beta, int n, TBits known = Unknown)
    {
        ++S.Nodes;
        if (Stopped()) {
            S.Aborted = true;
            return 0;
        }
        const TBits moves = known != Unknown ? known : B::Moves(p, o);
        if (!moves) {
            if (!B::Moves(o, p)) return Final(p, n);
            return -Deep(o, p, -beta, -alpha, n);
        }
        if (const int cut = StabilityCut(p, o, alpha); cut != Infinity) return cut;

        const bool tabled = n >= TableMin;
        const uint64_t hash = tabled ? B::Hash(p, o) : 0;
        TFound found;
        if (tabled && Probe(p, o, hash, found)) {
            if (found.Lower >= beta) return found.Lower;
            if (found.Upper <= alpha) return found.Upper;
            if (found.Lower == found.Upper) return found.Lower;
            if (found.Lower > alpha) alpha = found.Lower;
            if (found.Upper < beta) beta = found.Upper;
        }
        const int alphaIn = alpha;
        const uint64_t nodesIn = S.Nodes;

        TMove list[B::Squares];
        int count = 0;
        for (TBits m = moves; m; m = B::WithoutFirst(m)) {
            const int sq = B::First(m);
            const TBits f = B::Flips(sq, p, o);
            list[count++] = TMove{o ^ f, p ^ f ^ B::Bit(sq), sq, 0, Unknown};
        }

        // The table's move first: at a cut it saves ordering the others.
        int first = 0;
        if (found.Move != NoMove)
            for (int i = 0; i < count; ++i)
                if (list[i].Square == found.Move) {
                    std::swap(list[0], list[i]);
                    first = 1;
                    break;
                }
        bool ordered = false;

        // Enhanced transposition cutoff: a child already known to be bad enough for the opponent.
        if (n >= EtcMin) {
            // The children's buckets are far apart in memory: ask for all of them at once, and
            // order the moves while they come when the keys are cheap.
            uint64_t hashes[B::Squares];
            for (int i = 0; i < count; ++i) {
                hashes[i] = B::Hash(list[i].P, list[i].O);
                __builtin_prefetch(Bucket(hashes[i]));
            }
            if (n < (Evaluated && S.Weights ? EvalSortMin : SortMin) && count - first > 1) {
                Order(list + first, count - first, p, o, n, alpha);
                ordered = true;
            }
            for (int i = 0; i < count; ++i) {
                TFound child;
                if (Probe(list[i].P, list[i].O, hashes[i], child) && -child.Upper >= beta) {
                    Store(p, o, hash, -child.Upper, Infinity, list[i].Square, n, 1);
                    return -child.Upper;
                }
            }
        }

        int best = -Infinity, bestMove = NoMove;
        for (int i = 0; i < count; ++i) {
            if (i >= first && count - first > 1) {
                if (i == first && !ordered) Order(list + first, count - first, p, o, n, alpha);
                TakeBest(list, i, count);
            }
            if (i >= SplitAfter && n > SplitMin && beta == alpha + 1 && count - i >= 2 &&
                S.Splits && S.Splits->IdleHelpers.load(std::memory_order_relaxed) > 0) {
                if (count - first > 1) SortByKey(list, i + 1, count);
                SplitSearch(list, i, count, alpha, beta, n, best, bestMove);
                if (S.Aborted) return 0;
                break;
            }
            int v;
            if (i == 0) {
                v = Child(list[i], alpha, beta, n);
            } else {
                v = Child(list[i], alpha, alpha + 1, n);
                if (!S.Aborted && v > alpha && v < beta) v = Child(list[i], alpha, beta, n);
            }
            if (S.Aborted) return 0;
            if (v > best) {
                best = v;
                bestMove = list[i].Square;
                if (v > alpha) {
                    if (v >= beta) break;
                    alpha = v;
                }
            }
        }
        const int lower = best > alphaIn ? best : -Infinity;
        const int upper = best < beta ? best : Infinity;
        if (tabled) Store(p, o, hash, lower, upper, bestMove, n, S.Nodes - nodesIn);
        return best;
    }
};

} // namespace
} // namespace exact::detail
