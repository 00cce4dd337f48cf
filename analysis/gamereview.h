#pragma once

#include "analysis/analysisboard.h"
#include "analysis/review.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TGameBoard;

// The review of a whole game: one row for every move of the record from the first, each with the
// value of the move played, the best value and the moves that reach it, and the discs the move
// lost against the best. A position's values come from whoever knows them, through a lookup:
// exact scores where the exact analysis has solved the position, the midgame search's estimates
// (with their depth) elsewhere. The review itself never searches, so the window can rebuild the
// rows at any time from what is known so far.
//
// Values are final disc differences from the mover's view (an estimate is the search's guess at
// one). The graph wants black's view instead: BlackValue turns each row's value round for a
// white move, passes included, since the mover, not the move's parity, decides the view.
namespace analysis {

// What is known of one position: a value for every legal move of the side to move.
struct TPositionValues {
    struct TMoveValue {
        int Square = -1; // as the board numbers it
        int Value = 0;   // from the side to move's view
    };
    std::vector<TMoveValue> Moves; // every legal move, in any order
    bool Exact = false;
    int Depth = 0; // of an estimate: the depth of the search that made it

    std::optional<int> ValueOf(int square) const;
    // The highest value, or nothing without moves.
    std::optional<int> Best() const;
    // The squares whose value is the best, ascending.
    std::vector<int> BestMoves() const;
};

// The values of a position, or nothing while nothing complete is known of it.
using TValueLookup = std::function<std::optional<TPositionValues>(const TBoardPosition& position,
                                                                  const std::string& key)>;

// The exact scores of a position solved in full; nothing for partial scores or a position
// without moves (a pass or the end, which has no row).
std::optional<TPositionValues> ExactValues(const TPositionScores* scores);

// A lookup that takes the exact scores the analysis has solved (today's TLookup) and, for the
// positions it has not, asks estimates (which may be empty: exact only).
TValueLookup PreferExact(TLookup exactScores, TValueLookup estimates = {});

struct TGameReviewRow {
    int Position = 0;   // the position the move was played in
    int Number = 0;     // the move's number in the move list (moves and passes counted)
    int Colour = 0;     // the mover
    int Square = -1;    // the move played
    int Empties = 0;    // of Position
    bool Known = false; // the fields below hold
    bool Exact = false;
    int Depth = 0; // of an estimate
    int Value = 0; // of the move played, from the mover's view
    int BestValue = 0;
    std::vector<int> BestMoves; // ascending
    int Loss = 0;               // BestValue - Value, never below 0
    bool Mistake = false;       // known, with a loss of at least the threshold
};

// The positions the whole-game review asks for, in the order it asks: those within the exact
// limit first, from the end of the game back (the short searches first, their table entries
// helping the longer ones), then those before for the estimates, also from the end back, so that
// the rows fill in from the bottom of the table as in the endgame review. A board without a
// solver has no plan.
struct TReviewPlan {
    std::vector<TBoardPosition> Exact;
    std::vector<TBoardPosition> Estimated;
};
TReviewPlan PlanGameReview(const TGameBoard& engine, int exactLimit);

// How far the review has got: a row is done when it has its final value, exact within the limit
// and an estimate of at least the depth asked for before it (a shallower estimate, or an estimate
// standing in for an exact score not yet proven, is still to come).
struct TReviewProgress {
    int Done = 0;
    int Total = 0;
};
TReviewProgress ReviewProgressOf(const std::vector<TGameReviewRow>& rows, int exactLimit,
                                 int depth);

// One row for each move of the record, in order; the threshold (discs) makes a known row with
// at least that loss a mistake.
std::vector<TGameReviewRow> BuildGameReview(const TGameBoard& engine, const TValueLookup& values,
                                            int mistakeLoss);

// Black's value after the row's move.
int BlackValue(const TGameReviewRow& row);

// The sums below the table: [0] black, [1] white.
struct TGameReviewTotals {
    int Lost[2] = {0, 0};
    int Mistakes[2] = {0, 0};
    int Known = 0; // rows whose values are known
    int Exact = 0; // of them exact
};
TGameReviewTotals SumGameReview(const std::vector<TGameReviewRow>& rows);

// The row of the move played at position, or -1 (a pass, the end, or beyond the record).
int RowAtPosition(const std::vector<TGameReviewRow>& rows, int position);

// Jumping between mistakes from the position on the board: the first mistake played after it,
// and the last one played before it (the mistake played at the position itself is the one on
// show, so neither takes it). Row indices, or -1 when there is none that way.
int NextMistake(const std::vector<TGameReviewRow>& rows, int position);
int PreviousMistake(const std::vector<TGameReviewRow>& rows, int position);

// One point of the graph per row, in row order.
struct TGraphPoint {
    int Row = 0;
    int Number = 0;   // along the bottom: the move's number, as the table shows it
    int Position = 0; // the position the move was played in, which a click shows
    bool Known = false;
    bool Exact = false;
    int BlackValue = 0; // known: black's value after the move
    bool Mistake = false;
    int Colour = 0; // the mover
};
std::vector<TGraphPoint> GraphPoints(const std::vector<TGameReviewRow>& rows);

} // namespace analysis
