#pragma once

#include "analysis/gamereview.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TAnalysisCommands;
class TReviewGraph;

// The review of the whole game on the main board: one row per move from the first, exact where
// the position is within the analysis' empties limit and estimated by the midgame search (with
// its depth) before, filled in as the analysis' workers find the values; a graph of black's value
// above the table. A click on a row or on the graph shows the position of that move on the main
// board; the mistake buttons jump between the moves that lost at least the mistake threshold, and
// "悪手を問題に" writes the mistakes a player can practise as a problem file. The window follows
// the game: when the record changes it starts again (positions already known come back at once).
// Closing the window or its cancel button stops the work.
class TFormReview : public QWidget {
    Q_OBJECT
public:
    // A window of its own over the owner; the analysis it shows and fills.
    TFormReview(TAnalysisCommands* analysis, QWidget* owner);

    // Starts the review of the game on the board.
    void StartReview();
    // The rows, the graph and the progress from what the analysis knows now.
    void Refresh();
    // Called whenever the main board was drawn: a changed record starts the review again.
    void GameMayHaveChanged();
    void BtnReviewCancelClick();
    void ListReviewClick();
    void BtnNextMistakeClick();
    void BtnPrevMistakeClick();
    void BtnMistakeProblemsClick();

    const std::vector<analysis::TGameReviewRow>& Rows() const { return RowsShown; }
    bool Running() const;
    TReviewGraph* Graph() const { return GraphReview; }

    QLabel* LabelReview = nullptr;
    TReviewGraph* GraphReview = nullptr;
    QTreeWidget* ListReview = nullptr;
    QLabel* LabelReviewTotal = nullptr;
    QProgressBar* ProgressReview = nullptr;
    QPushButton* BtnReviewCancel = nullptr;
    QPushButton* BtnPrevMistake = nullptr;
    QPushButton* BtnNextMistake = nullptr;
    QPushButton* BtnMistakeProblems = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    std::string RecordOnBoard() const;
    void FillRow(int index, const analysis::TGameReviewRow& row);
    void ShowProgress();
    void SelectShownRow();
    void ShowRow(int row);
    analysis::TReviewProgress Progress() const;

    TAnalysisCommands* Analysis;
    std::string Record;
    bool Cancelled = false;
    bool SelectingRow = false;
    std::vector<analysis::TGameReviewRow> RowsShown;
};
