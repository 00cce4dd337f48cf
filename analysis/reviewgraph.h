#pragma once

#include "analysis/gamereview.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <vector>

// The graph above the review's table: black's value after each move of the game, move numbers
// along the bottom, black's side above the zero line and white's below. Exact values are drawn
// as a solid line on a tinted band, estimates as a dashed line of another colour, so that no one
// takes a guess for a proof; mistakes are red dots on the curve and the move shown on the main
// board has a line of its own. Moves whose value is not known yet leave a gap.
//
// The graph holds no game: the review hands it the points (GraphPoints of its rows) and the row
// on show, and hears of a click through MoveClicked. A click anywhere in a move's column picks
// that move, so a player need not hit the dot.
class TReviewGraph : public QWidget {
    Q_OBJECT
public:
    explicit TReviewGraph(QWidget* parent = nullptr);

    void SetPoints(std::vector<analysis::TGraphPoint> points);
    const std::vector<analysis::TGraphPoint>& Points() const { return GraphPoints; }
    // The row of the move on the main board, or -1.
    void SetCurrentRow(int row);
    int CurrentRow() const { return Current; }

    // Where the row's point is drawn (on the zero line while its value is unknown).
    QPointF PointPosition(int row) const;
    // The row whose column holds the pixel, or -1 outside the plot.
    int RowAt(QPointF pixel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QColor ExactColour() { return QColor(0x1f, 0x4e, 0xa8); }
    static QColor EstimateColour() { return QColor(0xe0, 0x7b, 0x00); }
    static QColor MistakeColour() { return QColor(0xd8, 0x1b, 0x1b); }
    static QColor CurrentColour() { return QColor(0x2e, 0x9d, 0x3a); }

signals:
    // row: index into the points; position: the position the move was played in.
    void MoveClicked(int row, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct TFrame; // the plot's rectangle and scales for the current size and points
    TFrame Frame() const;

    std::vector<analysis::TGraphPoint> GraphPoints;
    int Current = -1;
};
