#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eval {
class TWeights;
}

// The training of the evaluation's weights from WTHOR games (tools/velmora-train).
//
// Every position of a game is a sample, labelled with a final disc difference from the side to
// move's view: from 24 empties up the game's theoretical score (the archive's perfect-play result
// of its position at 24 empties), at SolveEmpties or fewer the exact score of the position (our
// solver), in between by default the line from the first solved score to the theoretical one (the
// value drifts from one to the other as the players err; measured better than the game's final
// result on the held-out games). Each stage's weights are fitted alone by least squares with a
// ridge penalty (preconditioned conjugate gradients) on the positions of its own and the
// neighbouring stages; a share of the games, drawn with the seed, is kept aside to pick each
// stage's number of iterations. The result depends only on the games and the options, not on the
// number of threads.
namespace train {

struct TGame {
    int Year = 0;
    int BlackDiscs = 0;     // at the end, empties to the winner
    int Theoretical = 0;    // black's discs under perfect play from the position of 24 empties
    uint8_t Moves[60] = {}; // squares y * 8 + x; 255 after the last move
};

// The games of every "WTH_<year>.wtb" in folder with firstYear <= year <= lastYear, in file order
// and year order, leaving out records whose disc counts are above 64. False with error set when the
// folder cannot be read or a file is damaged.
bool ReadWthorGames(const std::string& folder, int firstYear, int lastYear,
                    std::vector<TGame>& games, std::string& error);

// A game's positions before each move (the first the start position), the side to move having a
// legal move; false when a stored move is illegal.
struct TPly {
    uint64_t Mover = 0;
    uint64_t Opponent = 0;
    bool BlackToMove = true;
};
bool Replay(const TGame& game, std::vector<TPly>& plies);

// The label of a position between the exactly solved ones and 24 empties: the game's final result,
// the exact score of its first solved position, or the line between that and the theoretical score.
enum class TBetween { Final, Solved, Interpolated };

struct TOptions {
    int Seed = 1;
    int SolveEmpties = 16; // exact labels at this many empties and fewer
    TBetween Between = TBetween::Interpolated;
    double Ridge = 4.0;        // the penalty on every pattern weight's square
    int MaxIterations = 120;   // of conjugate gradients per stage
    int ValidationPercent = 5; // of the games, kept aside to pick the iteration
    int Window = 2;   // a stage also learns from positions this many empties either side of it
    int Threads = 0;  // 0: every core
    std::string Note; // written into the file beside the training's own description
};

struct TStageReport {
    int Stage = 0;
    int Samples = 0;
    int Iterations = 0;
    double TrainError = 0;      // mean absolute error, discs
    double ValidationError = 0; // on the games kept aside
    int Clipped = 0;            // weights beyond the file's range, cut to it
};

struct TResult {
    std::vector<int16_t> Weights; // as in the weights file
    std::vector<TStageReport> Stages;
    std::string Note;
    double LabelSeconds = 0;
    double FitSeconds = 0;
};

// Fits the weights on the games; progress gets a line of text now and then (on any thread, one
// call at a time).
TResult Train(const std::vector<TGame>& games, const TOptions& options,
              const std::function<void(const std::string&)>& progress = {});

// Mean absolute error in discs of the evaluation at positions of that many empties against the
// games' theoretical score (only at 24 empties and more, where it is the position's label), and
// how many positions it took.
struct TError {
    double Mean = 0;
    double Median = 0;
    int Positions = 0;
};
TError TheoreticalError(const eval::TWeights& weights, const std::vector<TGame>& games,
                        int empties);

// The same against the exact score (our solver) of the position of that many empties in each of
// the first `most` games, solved on threads threads (0: every core).
TError ExactError(const eval::TWeights& weights, const std::vector<TGame>& games, int empties,
                  std::size_t most, int threads);

} // namespace train
