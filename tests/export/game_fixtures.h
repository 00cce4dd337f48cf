#pragma once

#include "engine/gameboard.h"

#include <cstdint>
#include <random>
#include <vector>

namespace fixtures {

// The squares the side to move may take now: the empty centre squares while an Original game is
// being set up, otherwise the legal moves.
inline std::vector<int> PlayableSquares(const TGameBoard& game)
{
    const int w = game.GetWidth(), h = game.GetHeight(), n = game.GetCurrent();
    const bool placing =
        game.GetStartEmpties() == TGameBoard::SquaresOf(game.GetVariant()) && n < 4;
    std::vector<int> squares;
    for (int s = 0; s < w * h; ++s) {
        const int x = s % w, y = s / w;
        const bool centre = x >= w / 2 - 1 && x <= w / 2 && y >= h / 2 - 1 && y <= h / 2;
        if (placing ? centre && game.CellAt(n, x, y) == 0 : game.CanPlay(x, y, game.SideToMove()))
            squares.push_back(s);
    }
    return squares;
}

// Plays pseudo-random moves, the same ones for the same seed, until the game ends or maxMoves
// moves stand in the record.
inline void PlayRandomMoves(TGameBoard& game, uint32_t seed, int maxMoves = TGameBoard::MaxMoves)
{
    std::mt19937 rng(seed);
    while (!game.IsGameOver() && game.GetMoveCount() < maxMoves) {
        const std::vector<int> squares = PlayableSquares(game);
        if (squares.empty()) return;
        const int s = squares[rng() % squares.size()];
        game.PlayMove(s % game.GetWidth(), s / game.GetWidth(), game.SideToMove());
    }
}

// Whether a side had to pass somewhere in the record before its end.
inline bool HasPass(const TGameBoard& game)
{
    for (int n = 0; n + 1 < game.GetMoveCount(); ++n)
        if (game.SideToMoveAt(n + 1) == game.SideToMoveAt(n)) return true;
    return false;
}

// A whole Standard game from the Cross start in which a side passes: the first of the seeded
// random games that has one.
inline void PlayGameWithPass(TGameBoard& game)
{
    for (uint32_t seed = 1; seed < 1000; ++seed) {
        game.NewGame(0, 0);
        PlayRandomMoves(game, seed);
        if (HasPass(game)) return;
    }
}

} // namespace fixtures
