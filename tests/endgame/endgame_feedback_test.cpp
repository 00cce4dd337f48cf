// The window's feedback while it searches on its own thread: the busy cursor, and repaints from
// the search's progress hook.
#include "endgame/endgame.h"
#include "endgame/endgame_feedback.h"
#include "engine/gameboard.h"

#include "tests/support/endgame_positions.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

class TCountingWidget : public QWidget {
public:
    int Paints = 0;
    int Presses = 0;
    int Keys = 0;
    int CloseRequests = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
    void keyPressEvent(QKeyEvent*) override { ++Keys; }
    void closeEvent(QCloseEvent* event) override
    {
        ++CloseRequests;
        event->ignore();
    }
};

// A search of a tenth of a second or more (the first position of 20 empties, where the exact
// solver in front of the tree finds the only optimal move, its table cleared so that it searches
// afresh), with a timer asking the widget to repaint every millisecond meanwhile; returns the
// paints that happened during the search.
int PaintsDuringSearch(TCountingWidget& widget)
{
    const auto positions =
        endgame_positions::Load(std::string(VELMORA_SHARED_DIR) + "/endgame/positions.tsv");
    const endgame_positions::TPosition* deep = nullptr;
    for (const auto& p : positions)
        if (!deep && p.Empties == 20) deep = &p;
    EXPECT_NE(deep, nullptr);
    if (!deep) return -1;
    endgame::ClearSolverTable();

    TGameBoard b;
    b.LoadBoard(0, deep->Cells.data(), deep->Colour);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &widget, [&widget] { widget.update(); });
    timer.start(1);
    QCoreApplication::processEvents();
    const int before = widget.Paints;
    const int move = b.FindBestMove();
    const int during = widget.Paints - before;
    timer.stop();
    EXPECT_EQ(deep->MoveScores.at(move), deep->BestScore);
    return during;
}

class EndgameFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        endgame::SetDiagnosticOutput(nullptr);
        widget.resize(100, 100);
        widget.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { endgame::SetDiagnosticOutput(stdout); }

    TCountingWidget widget;
};

TEST_F(EndgameFeedbackTest, WindowRepaintsWhileTheSearchRuns)
{
    // Without it the window's thread is held for the whole search.
    EXPECT_EQ(PaintsDuringSearch(widget), 0);
    {
        const TSearchFeedback feedback;
        EXPECT_GT(PaintsDuringSearch(widget), 5);
    }
    EXPECT_EQ(PaintsDuringSearch(widget), 0);
}

TEST_F(EndgameFeedbackTest, BusyCursorShowsWhileItLives)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const TSearchFeedback outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const TSearchFeedback inner;
        }
        // The inner one left the cursor and the repaints to the outer one.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_GT(PaintsDuringSearch(widget), 5);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(EndgameFeedbackTest, ACloseRequestGetsThroughWhileInputIsIgnored)
{
    const auto postAll = [this] {
        const QPointF at(10, 10);
        QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at, at, at,
                                                             Qt::LeftButton, Qt::LeftButton,
                                                             Qt::NoModifier));
        QCoreApplication::postEvent(&widget,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
        QCoreApplication::postEvent(&widget, new QCloseEvent);
    };
    {
        const TSearchFeedback feedback;
        postAll();
        ASSERT_GT(PaintsDuringSearch(widget), 0);
        EXPECT_EQ(widget.CloseRequests, 1);
    }
    // What came during the search is gone, not waiting to be played afterwards.
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.Presses, 0);
    EXPECT_EQ(widget.Keys, 0);
    // Input outside a search is the widget's as ever.
    postAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.Presses, 1);
    EXPECT_EQ(widget.Keys, 1);
}

} // namespace
