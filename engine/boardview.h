#pragma once

#include "engine/boardpainter.h"
#include "engine/gameboard.h"

#include <QWidget>

#include <vector>

// A widget that shows a board at whatever size its layout gives it, sharp at the screen's pixel
// ratio, and reports presses and drags as squares. It holds no game: it paints the board it is
// shown from, and the owner calls Refresh after changing that board or the marks. It is never
// smaller than the bitmap drawing of the board shown, and keeps its height equal to its width.
class TBoardView : public QWidget {
    Q_OBJECT
public:
    explicit TBoardView(QWidget* parent = nullptr);

    // The board painted; it must outlive the view or be replaced first.
    void SetBoard(const TGameBoard* board);
    void SetMarks(std::vector<TGameBoard::TSquareMark> marks);
    // Repaints, and tells the layout when the board's variant (and so its smallest size) changed.
    void Refresh();
    // Where the squares are at the present size.
    TBoardLayout Layout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

signals:
    // square is y * width + x of the board; presses and drags off the squares are not reported.
    void SquarePressed(Qt::MouseButton button, int square);
    void SquareDragged(Qt::MouseButtons buttons, int square);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int VariantShown() const { return Board ? Board->GetVariant() : 0; }

    const TGameBoard* Board = nullptr;
    std::vector<TGameBoard::TSquareMark> Marks;
    int LaidOutVariant = 0;
};
