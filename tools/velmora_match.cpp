// velmora-match: two levels of the game against the program play each other, to tell how the
// levels compare. Every opening (a few random legal moves from the Cross start, one seed each)
// is played twice, each level taking black once. A level is the midgame search's depth; both
// sides hand over to the exact solver at the same number of empties.
//
//   velmora-match LEVEL_A LEVEL_B [GAMES=20] [EXACT=18] [OPENING_PLIES=8]
#include "engine/gameboard.h"
#include "solver/evaluation.h"
#include "solver/exactsolver.h"
#include "solver/midgame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

exact::TPosition8 PositionOf(const TGameBoard& board)
{
    std::vector<int32_t> cells(64);
    for (int s = 0; s < 64; ++s) cells[s] = board.CellAt(board.GetCurrent(), s % 8, s / 8);
    return exact::PositionFromCells(cells.data(), board.SideToMove());
}

std::vector<int> LegalSquares(const TGameBoard& board)
{
    std::vector<int> squares;
    const int side = board.SideToMove();
    if (side != 1 && side != 2) return squares;
    for (int s = 0; s < 64; ++s)
        if (board.CanPlay(s % 8, s / 8, side)) squares.push_back(s);
    return squares;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-match LEVEL_A LEVEL_B [GAMES] [EXACT] [PLIES]\n");
        return 2;
    }
    const int levels[2] = {std::atoi(argv[1]), std::atoi(argv[2])};
    const int games = argc > 3 ? std::atoi(argv[3]) : 20;
    const int exactEmpties = argc > 4 ? std::atoi(argv[4]) : 18;
    const int openingPlies = argc > 5 ? std::atoi(argv[5]) : 8;
    eval::TLoadResult loaded = eval::LoadWeights(eval::DefaultWeightsPath());
    if (!loaded.Weights) {
        std::fprintf(stderr, "error: weights file: %s\n", loaded.Error.c_str());
        return 1;
    }
    midgame::TMidgameSearch search(*loaded.Weights, 64, 0);
    search.SetExactEmpties(exactEmpties);

    int wins[2] = {0, 0}, draws = 0, discs[2] = {0, 0};
    double seconds[2] = {0, 0};
    int moves[2] = {0, 0};
    for (int g = 0; g < games; ++g) {
        const int opening = g / 2;
        const int blackLevel = g % 2; // index into levels of the side playing black
        TGameBoard board;
        board.NewGame(0, 0);
        std::mt19937 random(1000 + opening);
        for (int p = 0; p < openingPlies; ++p) {
            const std::vector<int> legal = LegalSquares(board);
            if (legal.empty()) break;
            const int s = legal[random() % legal.size()];
            board.PlayMove(s % 8, s / 8, board.SideToMove());
        }
        for (;;) {
            const int side = board.SideToMove();
            if (LegalSquares(board).empty()) break;
            const int who = side == 1 ? blackLevel : 1 - blackLevel;
            const auto start = std::chrono::steady_clock::now();
            const midgame::TMidgameResult result =
                search.SearchBest(PositionOf(board), levels[who]);
            seconds[who] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++moves[who];
            if (result.BestMove < 0) break;
            board.PlayMove(result.BestMove % 8, result.BestMove / 8, side);
        }
        const int black = board.DiscCount(1), white = board.DiscCount(2);
        const int diffA = blackLevel == 0 ? black - white : white - black;
        discs[0] += diffA;
        discs[1] -= diffA;
        if (diffA > 0)
            ++wins[0];
        else if (diffA < 0)
            ++wins[1];
        else
            ++draws;
        std::printf("game %2d opening %2d  level %d black: %2d-%2d  (level %d %+d)\n", g + 1,
                    opening + 1, levels[blackLevel], black, white, levels[0], diffA);
        std::fflush(stdout);
    }
    std::printf("level %d: %d wins, level %d: %d wins, %d draws; mean disc difference of level "
                "%d: %+.1f\n",
                levels[0], wins[0], levels[1], wins[1], draws, levels[0], double(discs[0]) / games);
    for (int i = 0; i < 2; ++i)
        std::printf("level %d: %.3f s a move on average (%d moves)\n", levels[i],
                    moves[i] ? seconds[i] / moves[i] : 0.0, moves[i]);
    return 0;
}
