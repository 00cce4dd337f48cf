#pragma once

#include "analysis/gamereview.h"
#include "engine/gameboard.h"
#include "platform/windowservices.h"
#include "session/gamesession.h"
#include "settings/settings.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class TFormReview;
namespace analysis {
class TGameAnalysis;
class TGameEstimates;
} // namespace analysis
namespace eval {
class TWeights;
}

// What the analysis asks of the window besides its common services: whether it is switched on,
// its status line in the board's bottom margin, and the board drawn again with the scores.
class TAnalysisWindow : public virtual TWindowServices {
public:
    virtual bool AnalysisOn() const = 0;
    virtual const std::string& GetIniFile() const = 0;
    // Puts the status line over the board's bottom margin.
    virtual void PlaceAnalysisStatus() = 0;
    // Shows the text, or hides the line when it is empty.
    virtual void SetAnalysisStatus(const QString& text) = 0;
    virtual void HideAnalysisStatus() = 0;
    // The board image with the analysis' marks, nothing else.
    virtual void DrawBoardImage() = 0;
};

// The exact analysis of the game studied: the score of every legal move drawn on its square, and
// the review window of the game's endgame.
//
// The solving runs on the analysis' worker thread (analysis/analysisworker.h); the window only
// says which position is on show, from its redraw, and takes the worker's results when a queued
// call tells it to. The call goes by name, so what Qt carries across holds nothing of ours.
// Nothing here waits for the worker: a new position stops the search of the old one and starts
// its own, and results of a search that was replaced are dropped by the analysis before they are
// drawn.
//
// Problem play keeps its own rules: there the scores would give the answer away, so the toggle
// is disabled and nothing is drawn or solved while a problem is on the board.
class TAnalysisCommands : public QObject {
    Q_OBJECT
public:
    TAnalysisCommands(TGameSession& session, TAnalysisWindow& window);
    ~TAnalysisCommands() override;

    const TGameBoard& Engine() const { return Session.Engine(); }

    // The empties limits: below them a position is solved. Setting one redraws when it changed.
    int GetEmpties() const { return Empties; }
    void SetEmpties(int empties);
    int GetEmpties10() const { return Empties10; }
    void SetEmpties10(int empties);
    // As the settings file holds them, before anything is shown.
    void TakeLimits(int empties, int empties10);
    // The review's settings, as the settings file holds them.
    void TakeReviewSettings(const profile::Document& ini);
    int EmptiesOf(int variant) const { return variant == 0 ? Empties : Empties10; }

    // Tells the analysis which position is on show and updates its status line.
    void Refresh();
    // The marks drawn on the board now.
    std::vector<TGameBoard::TSquareMark> Marks() const;
    // Scores are kept per position of the current game only.
    void GameReplaced();
    // Problem play closes the review.
    void ModeChanged();

    // The analysis of the game, made on first use; nullptr before.
    analysis::TGameAnalysis* GetAnalysis() const { return Analysis.get(); }
    analysis::TGameAnalysis& UseAnalysis();
    // Opens the review beside the window and starts it.
    void OpenReview();
    // The review's work: the positions of the game on the board asked of the workers, or none.
    void StartGameReview();
    void CancelGameReview();
    // What the review knows of a position: exact scores where solved, else estimates.
    analysis::TValueLookup ReviewValues() const;
    // Whether the positions before the exact limit get estimates, and if not, why not.
    bool EstimatesAvailable() const;
    std::string NoEstimatesReason() const;
    // The depth of the estimates, on the board and in the review; setting it redraws.
    int ReviewDepth() const { return Depth; }
    int GetDepth() const { return Depth; }
    void SetDepth(int depth);
    // The estimates of the game, made on first use when there are weights; nullptr before or
    // without them.
    analysis::TGameEstimates* GetEstimates() const { return Estimates.get(); }
    analysis::TGameEstimates* UseEstimates();
    // The loss (discs) from which a move is a mistake; changing it redraws an open review.
    int GetMistakeLoss() const { return MistakeLoss; }
    void SetMistakeLoss(int loss);
    const TGameHeader& Header() const { return Session.Header(); }
    TFormReview* GetReview() const { return Review; }
    // Puts an open review beside the window again when the window, grown with its board, now
    // covers it.
    void KeepReviewBeside();
    // Shows position n of the record with its move list line, as a click on that line does.
    void ShowPositionOfRecord(int n);

private:
    // Takes what the analysis' worker found; the worker asks for it with a queued call.
    Q_INVOKABLE void DrainAnalysis();
    Q_INVOKABLE void DrainEstimates();
    // Loads the weights once; false without them (WeightsError says why).
    bool HaveWeights();
    void ShowEstimateStatus(const analysis::TPositionValues* values);
    bool Visible() const;
    void ShowStatus();
    void PlaceReview();

    TGameSession& Session;
    TAnalysisWindow& Window;
    // The weights come first: both workers search on them, so they go last.
    bool WeightsTried = false;
    bool WeightsNoticeShown = false;
    std::string WeightsError;
    std::unique_ptr<const eval::TWeights> Weights;
    std::unique_ptr<analysis::TGameAnalysis> Analysis;
    TFormReview* Review = nullptr;
    int Empties = settings::AnalysisEmpties.Default;
    int Empties10 = settings::AnalysisEmpties10.Default;
    int MistakeLoss = settings::MistakeLoss.Default;
    int Depth = settings::AnalysisDepth.Default;
    std::unique_ptr<analysis::TGameEstimates> Estimates;
};
