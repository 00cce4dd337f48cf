#pragma once

#include "analysis/analysisboard.h"
#include "analysis/analysisworker.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

// The scores known of one position: every legal move once Complete, else those proven so far.
struct TPositionScores {
    std::vector<exact::TMoveScore> Moves; // complete: best first, equal scores in square order
    bool Complete = false;
    exact::TRootKind Kind = exact::TRootKind::Moves;
    int Score = 0; // complete: the best score (or the pass / final score)
    // The score of a move, if known.
    std::optional<int> ScoreOf(int square) const;
    // Complete with moves: the squares whose score is the best.
    std::vector<int> BestMoves() const;
};

// The analysis of the game in the main window, on the owner's thread: the worker, and the scores
// of every position solved so far, kept by position so that stepping back and forth shows them at
// once. The owner says which position is on show (Show) and which positions the review wants
// (Review); when notified it calls Drain, then reads what is known. Events of requests that were
// replaced are dropped, except a position solved in full, which is true whenever it was asked.
class TGameAnalysis {
public:
    // weights, when given (they outlive the analysis), order the solver's moves on the Standard
    // board; the scores are the same without.
    TGameAnalysis(std::size_t tableMegabytes, int threads, exact::TCountRule rule,
                  TAnalysisWorker::TNotify notify, const eval::TWeights* weights = nullptr);

    // The position on show, or none (analysis off, a board without a solver, too many empties).
    // Starts its search unless its scores are known; stops the search of the one before.
    void Show(const std::optional<TBoardPosition>& position);
    // The scores of the position on show; nullptr when none is on show.
    const TPositionScores* Shown() const;

    // Solves the positions not yet known, in order; replaces the review asked for before.
    void Review(const std::vector<TBoardPosition>& positions);
    void CancelReview();
    // The scores of a position solved in full, or nullptr.
    const TPositionScores* Known(const std::string& key) const;

    struct TChanges {
        bool Shown = false;  // the scores of the position on show
        bool Solved = false; // a position was solved in full
    };
    // Applies what the worker found since the last call.
    TChanges Drain();
    // Forgets every position and stops all work (the game was replaced); nothing is on show until
    // the next Show.
    void Forget();

    bool Busy() const { return Worker->Busy(); }

private:
    std::map<std::string, TPositionScores> Solved;
    std::optional<TBoardPosition> ShownPosition;
    std::string ShownKey;
    uint64_t ShownTicket = 0;
    TPositionScores ShownPartial;
    uint64_t LastTicket = 0;        // of the latest request
    uint64_t FirstTicketOfGame = 0; // requests before it were the game's before Forget
    std::unique_ptr<TAnalysisWorker> Worker;
};

} // namespace analysis
