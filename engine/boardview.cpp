#include "engine/boardview.h"

#include <QMouseEvent>
#include <QPainter>

TBoardView::TBoardView(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(minimumSizeHint());
}

void TBoardView::SetBoard(const TGameBoard* board)
{
    Board = board;
    Refresh();
}

void TBoardView::SetMarks(std::vector<TGameBoard::TSquareMark> marks)
{
    Marks = std::move(marks);
    update();
}

void TBoardView::Refresh()
{
    if (VariantShown() != LaidOutVariant) {
        LaidOutVariant = VariantShown();
        setMinimumSize(minimumSizeHint());
        updateGeometry();
    }
    update();
}

TBoardLayout TBoardView::Layout() const
{
    return TBoardLayout(VariantShown(), QRectF(rect()), devicePixelRatioF());
}

QSize TBoardView::sizeHint() const
{
    return minimumSizeHint();
}

QSize TBoardView::minimumSizeHint() const
{
    return TBoardLayout::BitmapSize(VariantShown());
}

void TBoardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!Board) {
        p.fillRect(rect(), palette().window());
        return;
    }
    PaintBoard(p, *Board, Layout(), QRectF(rect()), Marks);
}

void TBoardView::mousePressEvent(QMouseEvent* event)
{
    const int square = Layout().SquareAt(event->position());
    if (square >= 0) emit SquarePressed(event->button(), square);
}

void TBoardView::mouseMoveEvent(QMouseEvent* event)
{
    const int square = Layout().SquareAt(event->position());
    if (square >= 0) emit SquareDragged(event->buttons(), square);
}
