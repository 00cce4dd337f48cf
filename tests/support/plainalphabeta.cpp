#include "tests/support/plainalphabeta.h"

#include <algorithm>

namespace exact::plain {
namespace {

constexpr int Mover = 1, Other = 2;
constexpr int Bound = 101; // beyond every final difference

struct TSearch {
    int Side = 8;
    int Squares = 64; // squares on the board (88 on Octo)
    bool Standard = true;
    uint64_t Nodes = 0;
    int8_t Cell[100] = {};
    int Empties[100] = {};
    int EmptyCount = 0;

    bool Inside(int x, int y) const { return x >= 0 && x < Side && y >= 0 && y < Side; }

    // Plays colour at sq when that turns anything; returns the turned squares (first in flipped).
    int Play(int sq, int8_t colour, int* flipped)
    {
        const int x0 = sq % Side, y0 = sq / Side;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                int x = x0 + dx, y = y0 + dy, run = 0;
                while (Inside(x, y) && Cell[y * Side + x] == 3 - colour) x += dx, y += dy, ++run;
                if (run == 0 || !Inside(x, y) || Cell[y * Side + x] != colour) continue;
                for (int i = 1; i <= run; ++i) flipped[n++] = (y0 + i * dy) * Side + (x0 + i * dx);
            }
        if (n == 0) return 0;
        for (int i = 0; i < n; ++i) Cell[flipped[i]] = colour;
        Cell[sq] = colour;
        return n;
    }

    void Undo(int sq, int8_t colour, const int* flipped, int n)
    {
        for (int i = 0; i < n; ++i) Cell[flipped[i]] = static_cast<int8_t>(3 - colour);
        Cell[sq] = 0;
    }

    bool HasMove(int8_t colour)
    {
        int flipped[64];
        for (int i = 0; i < EmptyCount; ++i) {
            const int sq = Empties[i];
            if (Cell[sq] != 0) continue;
            const int n = Play(sq, colour, flipped);
            if (n > 0) {
                Undo(sq, colour, flipped, n);
                return true;
            }
        }
        return false;
    }

    // The final difference for colour.
    int Final(int8_t colour) const
    {
        int mine = 0, theirs = 0;
        for (int i = 0; i < Side * Side; ++i) {
            if (Cell[i] == colour) ++mine;
            if (Cell[i] == 3 - colour) ++theirs;
        }
        const int diff = mine - theirs, empties = Squares - mine - theirs;
        if (!Standard || diff == 0) return diff;
        return diff > 0 ? diff + empties : diff - empties;
    }

    int Search(int8_t colour, int alpha, int beta, bool passed)
    {
        ++Nodes;
        int flipped[64];
        bool moved = false;
        for (int i = 0; i < EmptyCount; ++i) {
            const int sq = Empties[i];
            if (Cell[sq] != 0) continue;
            const int n = Play(sq, colour, flipped);
            if (n == 0) continue;
            moved = true;
            const int v = -Search(static_cast<int8_t>(3 - colour), -beta, -alpha, false);
            Undo(sq, colour, flipped, n);
            if (v >= beta) return beta;
            alpha = std::max(alpha, v);
        }
        if (moved) return alpha;
        if (passed) return std::clamp(Final(colour), alpha, beta);
        return -Search(static_cast<int8_t>(3 - colour), -beta, -alpha, true);
    }
};

void Load(TSearch& s, const TCells& position, TCountRule rule)
{
    s.Side = position.Variant == 0 ? 8 : 10;
    s.Squares = position.Variant == 0 ? 64 : position.Variant == 1 ? 100 : 88;
    s.Standard = rule == TCountRule::Standard;
    for (int i = 0; i < s.Side * s.Side; ++i) {
        s.Cell[i] = position.Cell[i];
        if (s.Cell[i] == 0) s.Empties[s.EmptyCount++] = i;
    }
}

} // namespace

int Solve(const TCells& position, TCountRule rule, int alpha, int beta, uint64_t* nodes)
{
    TSearch s;
    Load(s, position, rule);
    const int v = s.Search(Mover, alpha, beta, false);
    if (nodes) *nodes += s.Nodes;
    return v;
}

TScores ScoreEveryMove(const TCells& position, TCountRule rule)
{
    TSearch s;
    Load(s, position, rule);
    TScores scores;
    int flipped[64];
    for (int i = 0; i < s.EmptyCount; ++i) {
        const int sq = s.Empties[i];
        const int n = s.Play(sq, Mover, flipped);
        if (n == 0) continue;
        const int v = -s.Search(Other, -Bound, Bound, false);
        s.Undo(sq, Mover, flipped, n);
        scores.Moves.push_back({sq, v});
    }
    if (!scores.Moves.empty()) {
        scores.Score =
            std::max_element(scores.Moves.begin(), scores.Moves.end(), [](auto& a, auto& b) {
                return a.Score < b.Score;
            })->Score;
    } else if (s.HasMove(Other)) {
        scores.Kind = TRootKind::Pass;
        scores.Score = -s.Search(Other, -Bound, Bound, true);
    } else {
        scores.Kind = TRootKind::GameOver;
        scores.Score = s.Final(Mover);
    }
    return scores;
}

TCells CellsOf(const TBoardText& board)
{
    TCells c;
    c.Variant = board.Variant;
    for (int i = 0; i < 100; ++i)
        c.Cell[i] = static_cast<int8_t>(board.Cells[i] < 0                   ? -1
                                        : board.Cells[i] == 0                ? 0
                                        : board.Cells[i] == board.SideToMove ? 1
                                                                             : 2);
    return c;
}

} // namespace exact::plain
