#include "engine/boardview.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "tests/export/game_fixtures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The view is never smaller than the bitmap drawing of the board it shows, and follows a change
// of board.
TEST(BoardView, SmallestSizeIsTheBitmapDrawingOfTheBoardShown)
{
    TGameBoard b;
    b.NewGame(0, 0);
    TBoardView view;
    view.SetBoard(&b);
    EXPECT_EQ(view.minimumSize(), QSize(281, 281));
    b.NewGame(2, 0);
    view.Refresh();
    EXPECT_EQ(view.minimumSize(), QSize(337, 337));
    EXPECT_EQ(view.heightForWidth(500), 500);
}

// Grown, it paints the position at its size and reports the squares under the mouse.
TEST(BoardView, PaintsAtItsSizeAndReportsSquares)
{
    for (int variant = 0; variant < 3; ++variant) {
        TGameBoard b;
        b.NewGame(variant, 0);
        fixtures::PlayRandomMoves(b, 21, 15);
        b.SetGuide(true);
        TBoardView view;
        view.SetBoard(&b);
        view.resize(700, 650);
        const TBoardLayout layout = view.Layout();
        EXPECT_GT(layout.Cell(), 45);

        // At the screen's pixel ratio: run with QT_SCALE_FACTOR=2 it is 2.
        const qreal dpr = view.devicePixelRatioF();
        EXPECT_EQ(layout.DevicePixelRatio(), dpr);
        const QImage shown = view.grab().toImage();
        ASSERT_EQ(shown.width(), int(700 * dpr));
        const TGameBoard::TBoardColours c = b.Colours();
        const int n = b.GetWidth();
        for (int s = 0; s < n * n; ++s) {
            const int v = b.CellShown(s);
            const QPoint centre = (layout.Square(s).center() * dpr).toPoint();
            const int32_t expected = v < 0                 ? c.Corner
                                     : v == 1              ? c.Black
                                     : v == 2              ? c.White
                                     : b.GuideShown(s, {}) ? 0x0000FF
                                                           : c.Board;
            EXPECT_EQ(RgbToColorRef(shown.pixel(centre)), expected) << variant << " " << s;
        }

        QSignalSpy pressed(&view, &TBoardView::SquarePressed);
        QSignalSpy dragged(&view, &TBoardView::SquareDragged);
        const int target = n + 3; // the fourth square of the second row, on every board
        QTest::mouseClick(&view, Qt::RightButton, {}, layout.Square(target).center().toPoint());
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(3, 3)); // the margin
        if (variant == 2)                                           // a removed corner
            QTest::mouseClick(&view, Qt::LeftButton, {}, layout.Square(0).center().toPoint());
        ASSERT_EQ(pressed.size(), 1) << variant;
        EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
        EXPECT_EQ(pressed[0][1].toInt(), target);

        const QPointF over = layout.Square(2 * n + 5).center();
        QMouseEvent move(QEvent::MouseMove, over, view.mapToGlobal(over), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        ASSERT_EQ(dragged.size(), 1) << variant;
        EXPECT_EQ(dragged[0][0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::LeftButton));
        EXPECT_EQ(dragged[0][1].toInt(), 2 * n + 5);
    }
}
