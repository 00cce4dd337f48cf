#include "solver/evaluation_patterns.h"

#include <algorithm>

namespace eval::patterns {

namespace {

// Every type's base squares as (x, y); Bits reads them in this order.
std::vector<int> Squares(int type)
{
    std::vector<int> s;
    auto add = [&](int x, int y) { s.push_back(y * 8 + x); };
    switch (type) {
    case Corner9:
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) add(x, y);
        break;
    case Corner10:
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) add(x, y);
        break;
    case Edge10:
        for (int x = 0; x < 8; ++x) add(x, 0);
        add(1, 1);
        add(6, 1);
        break;
    case Row2:
    case Row3:
    case Row4:
        for (int x = 0; x < 8; ++x) add(x, 1 + type - Row2);
        break;
    default: {
        const int shift = type - Diag8; // the diagonal starts that many columns right of a1
        for (int y = 0; y + shift < 8; ++y) add(y + shift, y);
    }
    }
    return s;
}

TCanonicalMaps MakeCanonicalMaps()
{
    TCanonicalMaps maps;
    int offset = 1; // feature 0 is the stage's bias
    for (int type = 0; type < TypeCount; ++type) {
        const std::vector<int> base = Squares(type);
        const int n = Length[type];
        // The views that show the base squares on themselves, as a permutation of the digits.
        std::vector<std::vector<int>> perms;
        for (int view = 1; view < ViewCount; ++view) {
            std::vector<int> perm(n);
            bool onto = true;
            for (int k = 0; k < n && onto; ++k) {
                const auto at = std::find(base.begin(), base.end(), ViewedSquare(view, base[k]));
                onto = at != base.end();
                if (onto) perm[k] = static_cast<int>(at - base.begin());
            }
            if (onto) perms.push_back(perm);
        }
        std::vector<uint32_t>& dense = maps.Dense[type];
        dense.assign(Pow3[n], 0);
        int classes = 0;
        int digits[10];
        for (int index = 0; index < Pow3[n]; ++index) {
            for (int k = 0, rest = index; k < n; ++k, rest /= 3) digits[k] = rest % 3;
            int lowest = index;
            for (const std::vector<int>& perm : perms) {
                int mirrored = 0;
                for (int k = 0; k < n; ++k) mirrored += Pow3[k] * digits[perm[k]];
                lowest = std::min(lowest, mirrored);
            }
            // The lowest index of a class comes first in this loop, so it has its number already.
            dense[index] = lowest == index ? classes++ : dense[lowest];
        }
        maps.Classes[type] = classes;
        maps.Offset[type] = offset;
        offset += classes;
    }
    maps.MobilityOffset = offset;
    maps.FeaturesPerStage = offset + 2 * MobilityClasses;
    return maps;
}

template <int Type>
void TypeFeatures(const TTernary& t, const TCanonicalMaps& maps, const uint64_t* p,
                  const uint64_t* o, uint32_t*& out)
{
    const TCopies& copies = Copies[Type];
    for (int c = 0; c < copies.Count; ++c) {
        const int v = copies.View[c];
        *out++ = maps.Offset[Type] + maps.Dense[Type][Index<Type>(t, p[v], o[v])];
    }
}

} // namespace

std::vector<int> BaseSquares(int type)
{
    return Squares(type);
}

int ViewedSquare(int view, int square)
{
    const int x = square & 7, y = square >> 3;
    int vx = (view & 1) ? 7 - x : x;
    int vy = (view & 2) ? 7 - y : y;
    if (view & 4) {
        // Views 4-7 transpose the mirrored board: (x, y) shows the mirrored board's (y, x).
        vx = (view & 1) ? 7 - y : y;
        vy = (view & 2) ? 7 - x : x;
    }
    return vy * 8 + vx;
}

const TTernary& Ternary()
{
    static const TTernary table = [] {
        TTernary t{};
        for (int bits = 0; bits < 1024; ++bits) {
            int v = 0;
            for (int k = 0; k < 10; ++k)
                if (bits >> k & 1) v += Pow3[k];
            t.Of[bits] = static_cast<uint16_t>(v);
        }
        return t;
    }();
    return table;
}

const TCanonicalMaps& CanonicalMaps()
{
    static const TCanonicalMaps maps = MakeCanonicalMaps();
    return maps;
}

void Features(uint64_t mover, uint64_t opponent, uint32_t out[FeatureCount])
{
    const TTernary& t = Ternary();
    const TCanonicalMaps& maps = CanonicalMaps();
    uint64_t p[ViewCount], o[ViewCount];
    Views(mover, p);
    Views(opponent, o);
    TypeFeatures<Corner9>(t, maps, p, o, out);
    TypeFeatures<Corner10>(t, maps, p, o, out);
    TypeFeatures<Edge10>(t, maps, p, o, out);
    TypeFeatures<Row2>(t, maps, p, o, out);
    TypeFeatures<Row3>(t, maps, p, o, out);
    TypeFeatures<Row4>(t, maps, p, o, out);
    TypeFeatures<Diag8>(t, maps, p, o, out);
    TypeFeatures<Diag7>(t, maps, p, o, out);
    TypeFeatures<Diag6>(t, maps, p, o, out);
    TypeFeatures<Diag5>(t, maps, p, o, out);
    TypeFeatures<Diag4>(t, maps, p, o, out);
    int moverMobility = 0, opponentMobility = 0;
    Mobilities(mover, opponent, moverMobility, opponentMobility);
    out[0] = maps.MobilityOffset + moverMobility;
    out[1] = maps.MobilityOffset + MobilityClasses + opponentMobility;
}

} // namespace eval::patterns
