#pragma once

#include "analysis/analysisboard.h"
#include "analysis/gameanalysis.h"

#include <functional>
#include <string>
#include <vector>

class TGameBoard;

// The review of a game's endgame: every move of the record from the first position with at most
// the limit of empty squares, with the exact score of the move played, the best score and the
// moves that reach it, and the discs the move lost against the best.
namespace analysis {

struct TReviewRow {
    int Position = 0;   // the position the move was played in
    int Number = 0;     // the move's number in the move list (moves and passes counted)
    int Colour = 0;     // the mover
    int Square = -1;    // the move played
    bool Known = false; // the position is solved; the fields below hold
    int Score = 0;      // of the move played, from the mover's view
    int BestScore = 0;
    std::vector<int> BestMoves; // in square order
    int Loss = 0;               // BestScore - Score
};

// The first position of the record with at most `limit` empty squares that has a move after it,
// or -1 (none, or a board without a solver).
int FirstReviewPosition(const TGameBoard& engine, int limit);

// The positions the review solves, in the order it solves them: from the end of the game back, so
// that the short searches come first and their table entries help the longer ones.
std::vector<TBoardPosition> ReviewPositions(const TGameBoard& engine, int limit);

using TLookup = std::function<const TPositionScores*(const std::string& key)>;

// One row per reviewed move; a row whose position is not solved yet is not Known.
std::vector<TReviewRow> BuildReviewRows(const TGameBoard& engine, int limit, const TLookup& known);

// Discs lost by each side over the known rows: [0] black, [1] white.
struct TReviewTotals {
    int Lost[2] = {0, 0};
    int Known = 0;
};
TReviewTotals SumReview(const std::vector<TReviewRow>& rows);

} // namespace analysis
