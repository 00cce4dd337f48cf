#include "platform/toolbaricons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

constexpr int Size = 16;
const QColor BoardBlue(0, 153, 255);

// A 2 x 2 centre of discs on a little board; each cell of pattern is 'b', 'w' or '.'.
void MiniBoard(QPainter& p, const char* pattern)
{
    p.setPen(Qt::black);
    p.setBrush(BoardBlue);
    p.drawRect(0, 0, Size - 1, Size - 1);
    p.drawLine(8, 0, 8, Size - 1);
    p.drawLine(0, 8, Size - 1, 8);
    for (int i = 0; i < 4; ++i) {
        if (pattern[i] == '.') continue;
        p.setBrush(pattern[i] == 'b' ? Qt::black : Qt::white);
        p.drawEllipse(QRect(1 + (i % 2) * 8, 1 + (i / 2) * 8, 6, 6));
    }
}

void Mirror(QPainter& p, bool down)
{
    MiniBoard(p, "bwwb");
    p.setPen(QPen(Qt::red, 2));
    if (down)
        p.drawLine(1, 1, 14, 14);
    else
        p.drawLine(14, 1, 1, 14);
}

QPixmap Draw(TToolIcon kind)
{
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (kind) {
    case TToolIcon::NewCross:
        MiniBoard(p, "wbbw");
        break;
    case TToolIcon::NewParallel:
        MiniBoard(p, "bbww");
        break;
    case TToolIcon::NewOriginal:
        MiniBoard(p, "....");
        break;
    case TToolIcon::ChangeBoard:
        p.setPen(Qt::black);
        p.setBrush(BoardBlue);
        p.drawRect(0, 4, 9, 9);
        p.drawRect(5, 0, 10, 10);
        break;
    case TToolIcon::Open: {
        p.setPen(Qt::black);
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 13, 10);
        p.setBrush(QColor(255, 230, 120));
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
        break;
    }
    case TToolIcon::Save:
        p.setPen(Qt::black);
        p.setBrush(QColor(40, 70, 160));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(4, 9, 7, 5);
        break;
    case TToolIcon::ReflectDown:
        Mirror(p, true);
        break;
    case TToolIcon::ReflectUp:
        Mirror(p, false);
        break;
    case TToolIcon::ReflectCenter: {
        MiniBoard(p, "bwwb");
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(3, 3, 10, 10), 30 * 16, 300 * 16);
        break;
    }
    case TToolIcon::GoStart:
        p.setPen(Qt::black);
        p.setBrush(Qt::darkGreen);
        p.drawRect(2, 2, 2, 12);
        p.drawPolygon(QPolygon({QPoint(5, 8), QPoint(13, 2), QPoint(13, 14)}));
        break;
    case TToolIcon::GoBack:
        p.setPen(Qt::black);
        p.setBrush(Qt::darkGreen);
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(12, 2), QPoint(12, 14)}));
        break;
    case TToolIcon::GoForward:
        p.setPen(Qt::black);
        p.setBrush(Qt::darkGreen);
        p.drawPolygon(QPolygon({QPoint(12, 8), QPoint(3, 2), QPoint(3, 14)}));
        break;
    case TToolIcon::GoLast:
        p.setPen(Qt::black);
        p.setBrush(Qt::darkGreen);
        p.drawPolygon(QPolygon({QPoint(10, 8), QPoint(2, 2), QPoint(2, 14)}));
        p.drawRect(11, 2, 2, 12);
        break;
    }
    return pm;
}

} // namespace

QIcon ToolIcon(TToolIcon kind)
{
    return QIcon(Draw(kind));
}
