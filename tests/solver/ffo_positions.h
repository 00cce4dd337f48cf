#pragma once

// The endgame test positions 40 to 59 of the French federation's magazine (FFO), the field's
// standard measure of an exact solver: 20 to 34 empty squares, each with its exact score under
// the standard counting rule (empties to the winner) from the side to move's view.
//
// Board: 64 characters, a1 b1 ... h1, a2 ... h8; 'X' black, 'O' white, '-' empty.
#include "solver/exactsolver.h"

#include <array>
#include <cstdint>

namespace ffo_positions {

struct TFfoPosition {
    int Number;
    const char* Board;
    char Mover; // 'X' or 'O'
    int Score;  // exact, the mover's view
    int Empties;
};

inline constexpr std::array<TFfoPosition, 20> Positions = {{
    {40, "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------", 'X', 38, 20},
    {41, "-OOOOO----OOOOX--OOOOOO-XXXXXOO--XXOOX--OOXOXX----OXXO---OOO--O-", 'X', 0, 22},
    {42, "--OOO-------XX-OOOOOOXOO-OOOOXOOX-OOOXXO---OOXOO---OOOXO--OOOO--", 'X', 6, 22},
    {43, "--XXXXX---XXXX---OOOXX---OOXXXX--OOXXXO-OOOOXOO----XOX----XXXXX-", 'O', -12, 23},
    {44, "--O-X-O---O-XO-O-OOXXXOOOOOOXXXOOOOOXX--XXOOXO----XXXX-----XXX--", 'O', -14, 23},
    {45, "---XXXX-X-XXXO--XXOXOO--XXXOXO--XXOXXO---OXXXOO-O-OOOO------OO--", 'X', 6, 24},
    {46, "---XXX----OOOX----OOOXX--OOOOXXX--OOOOXX--OXOXXX--XXOO---XXXX-O-", 'X', -8, 24},
    {47, "-OOOOO----OOOO---OOOOX--XXXXXX---OXOOX--OOOXOX----OOXX----XXXX--", 'O', 4, 25},
    {48, "-----X--X-XXX---XXXXOO--XOXOOXX-XOOXXX--XOOXX-----OOOX---XXXXXX-", 'O', 28, 25},
    {49, "--OX-O----XXOO--OOOOOXX-OOOOOX--OOOXOXX-OOOOXX-----OOX----X-O---", 'X', 16, 26},
    {50, "----X-----XXX----OOOXOOO-OOOXOOO-OXOXOXO-OOXXOOO--OOXO----O--O--", 'X', 10, 26},
    {51, "----O-X------X-----XXXO-OXXXXXOO-XXOOXOOXXOXXXOO--OOOO-O----OO--", 'O', 6, 27},
    {52, "---X-------OX--X--XOOXXXXXXOXXXXXXXOOXXXXXXOOOXX--XO---X--------", 'O', 0, 27},
    {53, "----OO-----OOO---XXXXOOO--XXOOXO-XXXXXOO--OOOXOO--X-OX-O-----X--", 'X', -2, 28},
    {54, "--OOO---XXOO----XXXXOOOOXXXXOX--XXXOXX--XXOOO------OOO-----O----", 'X', -2, 28},
    {55, "--------X-X------XXXXOOOOOXOXX--OOOXXXX-OOXXXX--O-OOOX-----OO---", 'O', 0, 29},
    {56, "--XXXXX---XXXX---OOOXX---OOXOX---OXXXXX-OOOOOXO----OXX----------", 'O', 2, 29},
    {57, "-------------------XXOOO--XXXOOO--XXOXOO-OOOXXXO--OXOO-O-OOOOO--", 'X', -10, 30},
    {58, "--XOOO----OOO----OOOXOO--OOOOXO--OXOXXX-OOXXXX----X-XX----------", 'X', 4, 30},
    {59, "-----------------------O--OOOOO---OOOOOXOOOOXXXX--XXOOXX--XX-O-X", 'X', 64, 34},
}};

// The position from the mover's side, as the exact solver takes it.
inline exact::TPosition8 PositionOf(const TFfoPosition& f)
{
    exact::TPosition8 p;
    for (int sq = 0; sq < 64; ++sq) {
        const char c = f.Board[sq];
        if (c == '-') continue;
        (c == f.Mover ? p.Mover : p.Opponent) |= uint64_t{1} << sq;
    }
    return p;
}

inline const TFfoPosition* Find(int number)
{
    for (const TFfoPosition& f : Positions)
        if (f.Number == number) return &f;
    return nullptr;
}

} // namespace ffo_positions
