#pragma once

#include "analysis/review.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TAnalysisCommands;

// The review of the endgame of the game on the main board: one row per move from the first
// position with at most the analysis' empties limit, filled in as the analysis' worker solves the
// positions. A click on a row shows the position of that move on the main board. The window
// follows the game: when the record changes it starts again (positions already solved come back
// at once). Closing the window or its cancel button stops the work.
class TFormReview : public QWidget {
    Q_OBJECT
public:
    // A window of its own over the owner; the analysis it shows and fills.
    TFormReview(TAnalysisCommands* analysis, QWidget* owner);

    // Starts the review of the game on the board.
    void StartReview();
    // The rows and the progress from what the analysis knows now.
    void Refresh();
    // Called whenever the main board was drawn: a changed record starts the review again.
    void GameMayHaveChanged();
    void BtnReviewCancelClick();
    void ListReviewClick();

    const std::vector<analysis::TReviewRow>& Rows() const { return RowsShown; }
    bool Running() const;

    QLabel* LabelReview = nullptr;
    QTreeWidget* ListReview = nullptr;
    QLabel* LabelReviewTotal = nullptr;
    QProgressBar* ProgressReview = nullptr;
    QPushButton* BtnReviewCancel = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    std::string RecordOnBoard() const;
    void FillRow(int index, const analysis::TReviewRow& row);
    void ShowProgress();
    void SelectShownRow();

    TAnalysisCommands* Analysis;
    std::string Record;
    bool Cancelled = false;
    bool SelectingRow = false;
    std::vector<analysis::TReviewRow> RowsShown;
};
