#pragma once

// Small problem files built in code, so each test shows the problems it reads.

#include "engine/gameboard.h"
#include "problems/problemfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace probfix {

constexpr int Side = 8;

inline std::vector<TProblemRecord>& Group(TProblemSet& set, int empties)
{
    return set.Groups[empties - TProblemHeader::MinEmpties];
}

// A record whose data bytes are all `fill`, telling records apart by their year.
inline TProblemRecord Tagged(int year, int colour = 1, int kind = 1)
{
    return TProblemRecord::FromGame({year, 0, 0, 0}, 0, {}, colour, kind);
}

inline bool IsCentre(int s)
{
    return s == 27 || s == 28 || s == 35 || s == 36;
}

// Random legal moves from the setup's start on the Standard board, as many as the game lasts (at
// most `limit`).
inline std::vector<int> RandomGame(uint32_t seed, int setup, int limit = 64)
{
    std::mt19937 rng(seed);
    TGameBoard b;
    b.NewGame(0, setup);
    std::vector<int> moves;
    while (!b.IsGameOver() && static_cast<int>(moves.size()) < limit) {
        std::vector<int> legal;
        // The Original setup's first four moves fill the centre, flipping nothing.
        const bool placing = setup == 2 && moves.size() < 4;
        for (int s = 0; s < Side * Side; ++s)
            if (placing ? IsCentre(s) && b.CellAt(b.GetCurrent(), s % Side, s / Side) == 0
                        : b.CanPlay(s % Side, s / Side, b.SideToMove()))
                legal.push_back(s);
        if (legal.empty()) break;
        const int m = legal[rng() % legal.size()];
        b.PlayMove(m % Side, m / Side, b.SideToMove());
        moves.push_back(m);
    }
    return moves;
}

// Plays moves for the side to move from the setup's start.
inline void Replay(TGameBoard& b, int setup, const std::vector<int>& moves, size_t count)
{
    b.NewGame(0, setup);
    for (size_t i = 0; i < count && i < moves.size(); ++i)
        b.PlayMove(moves[i] % Side, moves[i] / Side, b.SideToMove());
}

inline std::array<int32_t, TGameBoard::MaxCells> CellsOf(const TGameBoard& b)
{
    std::array<int32_t, TGameBoard::MaxCells> cells{};
    for (int s = 0; s < Side * Side; ++s) cells[s] = b.CellAt(b.GetCurrent(), s % Side, s / Side);
    return cells;
}

// The user's side of a short endgame as the tests play it: the first move given, then at every
// later turn of the user the lowest legal square; the program's moves come from the search.
// Returns the user's final disc margin.
inline int PlayAsTheTestsDo(TGameBoard& b, int user, int firstMove)
{
    b.PlayMove(firstMove % Side, firstMove / Side, user);
    while (!b.IsGameOver()) {
        int m = -1;
        if (b.SideToMove() == user) {
            for (int s = 0; s < Side * Side && m < 0; ++s)
                if (b.CanPlay(s % Side, s / Side, user)) m = s;
        } else {
            m = b.FindBestMove();
        }
        if (m < 0) break;
        b.PlayMove(m % Side, m / Side, b.SideToMove());
    }
    return b.DiscCount(user) - b.DiscCount(3 - user);
}

// A position from random play with `empties` empty squares where the side to move has a first
// move for each of the wanted margins' kinds: below zero, zero, above zero, as the tests play on.
struct TJudgeFixture {
    std::array<int32_t, TGameBoard::MaxCells> Cells{};
    int User = 1;
    int Win = -1;  // a first move that ends with the user ahead
    int Draw = -1; // one that ends with equal discs
};

inline std::optional<TJudgeFixture> FindJudgeFixture(int empties, bool needWin, bool needDraw)
{
    for (uint32_t seed = 1; seed < 20000; ++seed) {
        const std::vector<int> game = RandomGame(seed, 0, 60 - empties);
        if (static_cast<int>(game.size()) < 60 - empties) continue;
        TGameBoard b;
        Replay(b, 0, game, game.size());
        if (b.IsGameOver()) continue;
        TJudgeFixture f;
        f.Cells = CellsOf(b);
        f.User = b.SideToMove();
        for (int s = 0; s < Side * Side; ++s) {
            if (!b.CanPlay(s % Side, s / Side, f.User)) continue;
            TGameBoard trial;
            trial.LoadBoard(0, f.Cells.data(), f.User);
            const int margin = PlayAsTheTestsDo(trial, f.User, s);
            if (margin > 0 && f.Win < 0) f.Win = s;
            if (margin == 0 && f.Draw < 0) f.Draw = s;
        }
        if ((!needWin || f.Win >= 0) && (!needDraw || f.Draw >= 0)) return f;
    }
    return std::nullopt;
}

} // namespace probfix
