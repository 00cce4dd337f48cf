#pragma once

#include "engine/gameboard.h"
#include "tests/support/plainalphabeta.h"

#include <algorithm>
#include <random>
#include <vector>

// Positions of the 10 x 10 boards for the exact solver's tests and benchmarks: seeded random play
// down to a number of empties, and random fillings, whose lopsided boards bring passes and games
// that end with squares left.
namespace exact10 {

// The position of TGameBoard's current one from the side to move's view.
inline exact::plain::TCells CellsOf(const TGameBoard& board)
{
    exact::plain::TCells c;
    c.Variant = board.GetVariant();
    const int side = board.SideToMove(), w = board.GetWidth();
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = board.CellAt(board.GetCurrent(), x, y);
            c.Cell[y * w + x] = static_cast<int8_t>(v < 0 ? -1 : v == 0 ? 0 : v == side ? 1 : 2);
        }
    return c;
}

// Plays random moves from the Cross setup until empties are left (or the game ends first).
inline void PlayDownTo(TGameBoard& board, int variant, int empties, std::mt19937& random)
{
    board.NewGame(variant, 0);
    const int w = board.GetWidth();
    while (!board.IsGameOver() &&
           TGameBoard::SquaresOf(variant) - board.DiscCount(1) - board.DiscCount(2) > empties) {
        std::vector<int> moves;
        for (int sq = 0; sq < w * w; ++sq)
            if (board.CanPlay(sq % w, sq / w, board.SideToMove())) moves.push_back(sq);
        const int sq = moves[random() % moves.size()];
        board.PlayMove(sq % w, sq / w, board.SideToMove());
    }
}

inline exact::plain::TCells RandomGamePosition(int variant, int empties, std::mt19937& random)
{
    TGameBoard board;
    PlayDownTo(board, variant, empties, random);
    return CellsOf(board);
}

// A board filled at random but for the given number of empty squares, percent of the discs the
// other side's.
inline exact::plain::TCells RandomFilling(int variant, int empties, std::mt19937& random,
                                          int percent = 50)
{
    exact::plain::TCells c;
    c.Variant = variant;
    std::vector<int> squares;
    for (int sq = 0; sq < 100; ++sq) {
        if (variant == 2 && TGameBoard::IsRemovedOctoCell(sq))
            c.Cell[sq] = -1;
        else
            squares.push_back(sq);
    }
    std::shuffle(squares.begin(), squares.end(), random);
    for (size_t i = 0; i < squares.size(); ++i)
        c.Cell[squares[i]] = static_cast<int8_t>(int(i) < empties                ? 0
                                                 : int(random() % 100) < percent ? 2
                                                                                 : 1);
    return c;
}

} // namespace exact10

namespace exact10 {

// The solver's form of a position of cells.
inline exact::TPosition10 PositionOf(const exact::plain::TCells& c)
{
    exact::TPosition10 p;
    p.Board = c.Variant == 2 ? exact::TBoard10::Octo : exact::TBoard10::Perfect;
    for (int sq = 0; sq < 100; ++sq) {
        if (c.Cell[sq] == 1) p.Mover.Add(sq);
        if (c.Cell[sq] == 2) p.Opponent.Add(sq);
    }
    return p;
}

} // namespace exact10
