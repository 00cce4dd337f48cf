#pragma once

#include "engine/gameboard.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Positions for the endgame search's tests: random games and random fillings of the board, with
// the helpers to show and mirror them.
namespace endgame_cases {

using TCells = std::array<int32_t, 100>;

struct TCase {
    TCells Cells{};
    int Colour = 1;
};

inline TCells ExchangeColours(const TCells& cells)
{
    TCells out = cells;
    for (int i = 0; i < 64; ++i)
        if (out[i] == 1 || out[i] == 2) out[i] = 3 - out[i];
    return out;
}

inline std::string Diagram(const TCells& cells, int colour)
{
    std::string s = colour == 1 ? "X to move\n" : "O to move\n";
    for (int i = 0; i < 64; ++i) {
        s += ".XO"[cells[i]];
        if (i % 8 == 7) s += '\n';
    }
    return s;
}

inline bool HasMove(const TCells& cells, int colour)
{
    TGameBoard b;
    b.LoadBoard(0, cells.data(), colour);
    return b.LegalMoveCount(colour) > 0;
}

// A position reached by random play from the start, or nothing when the game ended first.
inline bool RandomGamePosition(std::mt19937& rng, int empties, TCase& out)
{
    TGameBoard b;
    b.NewGame(0, 0);
    while (b.GetStartEmpties() - b.GetCurrent() > empties) {
        if (b.IsGameOver()) return false;
        std::vector<int> moves;
        for (int s = 0; s < 64; ++s)
            if (b.CanPlay(s % 8, s / 8, b.SideToMove())) moves.push_back(s);
        const int s = moves[rng() % moves.size()];
        b.PlayMove(s % 8, s / 8, b.SideToMove());
    }
    if (b.IsGameOver()) return false;
    for (int s = 0; s < 64; ++s) out.Cells[s] = b.CellAt(b.GetCurrent(), s % 8, s / 8);
    out.Colour = b.SideToMove();
    return true;
}

// A random filling of the board with the given number of holes: its lines are short and broken,
// so passes are common. With most discs of one colour (blackShare percent black), taking the
// last discs of the other colour often ends the game with squares left empty.
inline TCase RandomFilledPosition(std::mt19937& rng, int empties, unsigned blackShare = 50)
{
    for (;;) {
        TCase c;
        for (int s = 0; s < 64; ++s) c.Cells[s] = rng() % 100 < blackShare ? 1 : 2;
        for (int placed = 0; placed < empties;) {
            const int s = static_cast<int>(rng() % 64);
            if (c.Cells[s] != 0) {
                c.Cells[s] = 0;
                ++placed;
            }
        }
        c.Colour = 1 + static_cast<int>(rng() % 2);
        if (HasMove(c.Cells, c.Colour)) return c;
        if (HasMove(c.Cells, 3 - c.Colour)) {
            c.Colour = 3 - c.Colour;
            return c;
        }
    }
}

// Every third position from a random game, the others random fillings of varying balance.
inline std::vector<TCase> RandomPositions(unsigned seed, int empties, int count)
{
    std::mt19937 rng(seed + 1000u * empties);
    std::vector<TCase> cases;
    const unsigned shares[] = {50, 50, 88, 12};
    while (static_cast<int>(cases.size()) < count) {
        TCase c;
        if (cases.size() % 3 == 0 && RandomGamePosition(rng, empties, c))
            cases.push_back(c);
        else
            cases.push_back(RandomFilledPosition(rng, empties, shares[cases.size() % 4]));
    }
    return cases;
}

} // namespace endgame_cases
