#pragma once

// The 8 x 8 board as the exact solver's search sees it (see exactsolver_search.h for what a board
// type supplies). Internal linkage throughout, like endgame_bits.h whose flips it uses, so that
// the BMI2 build of the search never shares a function body with the plain one.
#include "engine/endgame_bits.h"
#include "solver/exactsolver_core.h"

#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace exact::detail {
namespace {

struct TBoard8 {
    using TBits = uint64_t;
    static constexpr int Squares = 64;
    static constexpr TBits Playable = ~TBits{0};
    static constexpr int Total = 64;
    static constexpr int SplitMin = SplitMin8;
    // The evaluation (solver/evaluation.h) knows this board: with weights, deep nodes order
    // their moves by it.
    static constexpr bool Evaluated = true;

    static constexpr TBits Bit(int sq) { return TBits{1} << sq; }
    static int Count(TBits b) { return endgame::bits::Count(b); }
    static int First(TBits b) { return __builtin_ctzll(b); }
    static TBits WithoutFirst(TBits b) { return b & (b - 1); }

    // The discs of o that p flips by playing the empty square sq; none when the move is illegal.
    [[gnu::always_inline]] static TBits Flips(int sq, TBits p, TBits o)
    {
        return endgame::bits::FlipsIfTouching(sq, p, o);
    }

    // Flips of a move known to be legal (from Moves), without the quick test for an illegal one.
    [[gnu::always_inline]] static TBits LegalFlips(int sq, TBits p, TBits o)
    {
        return endgame::bits::Flips(sq, p, o);
    }

    // The number of discs p flips at sq, the last empty square (0 when it cannot play there).
    [[gnu::always_inline]] static int LastFlips(int sq, TBits p)
    {
        return endgame::bits::LastFlipsTwice(sq, p) / 2;
    }

    // The squares next to any of b's.
    static TBits Neighbours(TBits b)
    {
        const TBits h = ((b >> 1) & 0x7F7F7F7F7F7F7F7F) | ((b << 1) & 0xFEFEFEFEFEFEFEFE);
        const TBits row = b | h;
        return h | (row >> 8) | (row << 8);
    }

    // Corners of b and b's discs beside its corners on the edges: stable as they stand.
    static TBits CornerStable(TBits b)
    {
        const TBits c = b & Corners;
        return (c | ((c & 0x0100000000000001) << 1) | ((c & 0x8000000000000080) >> 1) |
                ((c & 0x0000000000000081) << 8) | ((c & 0x8100000000000000) >> 8)) &
               b;
    }

    // The empty squares where p may play.
    static TBits Moves(TBits p, TBits o)
    {
#if defined(__AVX2__)
        // The four line directions side by side, one to a 64-bit lane.
        const __m256i shift = _mm256_set_epi64x(9, 7, 8, 1);
        const __m256i shift2 = _mm256_add_epi64(shift, shift);
        const __m256i pp = _mm256_set1_epi64x(static_cast<long long>(p));
        const __m256i inner = _mm256_set1_epi64x(static_cast<long long>(o & 0x7E7E7E7E7E7E7E7E));
        const __m256i mask = _mm256_blend_epi32(
            inner, _mm256_set1_epi64x(static_cast<long long>(o)), 0x0C); // the vertical: all of o
        __m256i f = _mm256_and_si256(mask, _mm256_sllv_epi64(pp, shift));
        __m256i b = _mm256_and_si256(mask, _mm256_srlv_epi64(pp, shift));
        f = _mm256_or_si256(f, _mm256_and_si256(mask, _mm256_sllv_epi64(f, shift)));
        b = _mm256_or_si256(b, _mm256_and_si256(mask, _mm256_srlv_epi64(b, shift)));
        const __m256i pre = _mm256_and_si256(mask, _mm256_sllv_epi64(mask, shift));
        const __m256i preb = _mm256_and_si256(mask, _mm256_srlv_epi64(mask, shift));
        f = _mm256_or_si256(f, _mm256_and_si256(pre, _mm256_sllv_epi64(f, shift2)));
        b = _mm256_or_si256(b, _mm256_and_si256(preb, _mm256_srlv_epi64(b, shift2)));
        f = _mm256_or_si256(f, _mm256_and_si256(pre, _mm256_sllv_epi64(f, shift2)));
        b = _mm256_or_si256(b, _mm256_and_si256(preb, _mm256_srlv_epi64(b, shift2)));
        const __m256i m = _mm256_or_si256(_mm256_sllv_epi64(f, shift), _mm256_srlv_epi64(b, shift));
        const __m128i half =
            _mm_or_si128(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
        const TBits all = static_cast<TBits>(_mm_cvtsi128_si64(half)) |
                          static_cast<TBits>(_mm_extract_epi64(half, 1));
        return all & ~(p | o);
#else
        const TBits inner = o & 0x7E7E7E7E7E7E7E7E;
        return (Direction<1>(p, inner) | Direction<8>(p, o) | Direction<7>(p, inner) |
                Direction<9>(p, inner)) &
               ~(p | o);
#endif
    }

    // Squares by how good they usually are to play near the end: corners, edges off the corners,
    // the inner squares, the squares beside the corners on the edges, the diagonal ones.
    static constexpr int PriorityGroups = 5;
    static constexpr TBits Priority[PriorityGroups] = {0x8100000000000081, 0x3C0081818181003C,
                                                       0x003C7E7E7E7E3C00, 0x4281000000008142,
                                                       0x0042000000004200};
    static constexpr TBits Corners = 0x8100000000000081;

    // The four quadrants, for the parity of their empty squares.
    static constexpr int Regions = 4;
    static constexpr TBits Region[Regions] = {0x000000000F0F0F0F, 0x00000000F0F0F0F0,
                                              0x0F0F0F0F00000000, 0xF0F0F0F000000000};

    static uint64_t Hash(TBits p, TBits o)
    {
        uint64_t h = p * 0x9E3779B97F4A7C15 ^ ((o << 17 | o >> 47) * 0xC2B2AE3D27D4EB4F);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9;
        return h ^ (h >> 32);
    }

    // Discs of p that no sequence of moves can flip (a subset of them: edges by table, then discs
    // whose four lines are each full or held by a stable neighbour of p).
    static TBits Stable(TBits p, TBits o)
    {
        const TBits filled = p | o;
        TBits stable = EdgeStable(p, o);
        const TBits fh = FullRows(filled), fv = FullColumns(filled);
        const TBits fd7 = FullDiagonals<7, -1>(filled), fd9 = FullDiagonals<9, 1>(filled);
        constexpr TBits inner = 0x007E7E7E7E7E7E00;
        const TBits candidates = p & inner;
        stable |= candidates & fh & fv & fd7 & fd9;
        for (;;) {
            const TBits h = (stable >> 1) | (stable << 1) | fh;
            const TBits v = (stable >> 8) | (stable << 8) | fv;
            const TBits d7 = (stable >> 7) | (stable << 7) | fd7;
            const TBits d9 = (stable >> 9) | (stable << 9) | fd9;
            const TBits next = stable | (candidates & h & v & d7 & d9);
            if (next == stable) return stable;
            stable = next;
        }
    }

private:
    template <int S> static TBits Direction(TBits p, TBits m)
    {
        TBits f = m & (p << S);
        f |= m & (f << S);
        const TBits pre = m & (m << S);
        f |= pre & (f << 2 * S);
        f |= pre & (f << 2 * S);
        TBits b = m & (p >> S);
        b |= m & (b >> S);
        const TBits preb = m & (m >> S);
        b |= preb & (b >> 2 * S);
        b |= preb & (b >> 2 * S);
        return (f << S) | (b >> S);
    }

    static TBits FullRows(TBits filled)
    {
        TBits h = filled & (filled >> 1);
        h &= h >> 2;
        h &= h >> 4;
        return (h & 0x0101010101010101) * 0xFF;
    }
    static TBits FullColumns(TBits filled)
    {
        TBits v = filled & (filled >> 8);
        v &= v >> 16;
        v &= v >> 32;
        return (v & 0xFF) * 0x0101010101010101;
    }
    // The squares (x, y) whose square k steps of (dx, dy) away is off the board.
    static constexpr TBits Beyond(int dx, int dy, int k)
    {
        TBits b = 0;
        for (int sq = 0; sq < 64; ++sq) {
            const int x = sq % 8 + k * dx, y = sq / 8 + k * dy;
            if (x < 0 || x > 7 || y < 0 || y > 7) b |= Bit(sq);
        }
        return b;
    }
    template <int Dx, int Dy, int K> static constexpr TBits Off = Beyond(Dx, Dy, K);

    // Every square whose diagonal of step Step (7: towards the lower left, 9: the lower right;
    // Dx its column step) is full: the filled runs from each square to both ends, doubled in
    // length at each step, with the squares whose run would leave the board counted as done.
    template <int Step, int Dx> static TBits FullDiagonals(TBits filled)
    {
        TBits ahead = filled & ((filled >> Step) | Off<Dx, 1, 1>);
        ahead &= (ahead >> 2 * Step) | Off<Dx, 1, 2>;
        ahead &= (ahead >> 4 * Step) | Off<Dx, 1, 4>;
        TBits behind = filled & ((filled << Step) | Off<-Dx, -1, 1>);
        behind &= (behind << 2 * Step) | Off<-Dx, -1, 2>;
        behind &= (behind << 4 * Step) | Off<-Dx, -1, 4>;
        return ahead & behind;
    }

    static unsigned ColumnByte(TBits b, int x)
    {
        return static_cast<unsigned>((((b >> x) & 0x0101010101010101) * 0x0102040810204080) >> 56);
    }
    static TBits ColumnSpread(unsigned byte, int x)
    {
        return Tables().Column[byte] << x;
    }

    static TBits EdgeStable(TBits p, TBits o)
    {
        const auto& t = Tables().Edge;
        TBits s = TBits{t[(p & 0xFF) * 256 + (o & 0xFF)]};
        s |= TBits{t[(p >> 56) * 256 + (o >> 56)]} << 56;
        s |= ColumnSpread(t[ColumnByte(p, 0) * 256 + ColumnByte(o, 0)], 0);
        s |= ColumnSpread(t[ColumnByte(p, 7) * 256 + ColumnByte(o, 7)], 7);
        return s;
    }

    struct TTables {
        uint8_t Edge[256 * 256]; // [p * 256 + o]: the discs of p on an edge that stay p's
        TBits Column[256];       // the bits of a byte as the squares of column a, bit y in row y
    };

    // Both sides' moves on one edge line, played whether or not they flip along it (a move
    // there may be legal through another line).
    static unsigned EdgeFlips(int x, unsigned p, unsigned o)
    {
        unsigned flips = 0;
        for (int step = -1; step <= 1; step += 2) {
            unsigned run = 0;
            int j = x + step;
            while (j >= 0 && j < 8 && (o >> j & 1)) run |= 1u << j, j += step;
            if (j >= 0 && j < 8 && (p >> j & 1)) flips |= run;
        }
        return flips;
    }

    static const TTables& Tables()
    {
        static const TTables& tables = *[] {
            static TTables t{};
            // By the number of empty squares, so that every position after a move is known;
            // o runs over the subsets of the squares p leaves (a fresh process pays for this
            // in its first search).
            for (int empties = 0; empties <= 8; ++empties)
                for (unsigned p = 0; p < 256; ++p)
                    for (unsigned rest = ~p & 0xFF, o = rest;; o = (o - 1) & rest) {
                        if (8 - __builtin_popcount(p | o) != empties) {
                            if (o == 0) break;
                            continue;
                        }
                        unsigned stable = p;
                        const unsigned empty = ~(p | o) & 0xFF;
                        for (int x = 0; x < 8 && stable; ++x) {
                            if (!(empty >> x & 1)) continue;
                            const unsigned fp = EdgeFlips(x, p, o);
                            stable &= t.Edge[(p | fp | 1u << x) * 256 + (o & ~fp)];
                            const unsigned fo = EdgeFlips(x, o, p);
                            stable &= t.Edge[(p & ~fo) * 256 + (o | fo | 1u << x)];
                        }
                        t.Edge[p * 256 + o] = static_cast<uint8_t>(stable);
                        if (o == 0) break;
                    }
            for (int byte = 0; byte < 256; ++byte)
                for (int y = 0; y < 8; ++y)
                    if (byte >> y & 1) t.Column[byte] |= Bit(8 * y);
            return &t;
        }();
        return tables;
    }
};

} // namespace
} // namespace exact::detail
