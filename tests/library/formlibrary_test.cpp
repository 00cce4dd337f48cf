#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "platform/imagewidget.h"
#include "tests/library/library_windows.h"
#include "tests/support/menu_keys.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace libwin;

namespace {

class FormLibTest : public LibraryWindowsTest {
protected:
    // The centre of a square of the small board (16-pixel squares, 16-pixel margins).
    static QPoint Pixel(const char* label)
    {
        return {16 + (label[0] - 'A') * 16 + 8, 16 + (label[1] - '1') * 16 + 8};
    }
    void ClickBoard(const char* label)
    {
        QTest::mouseClick(lib->ImageGame, Qt::LeftButton, {}, Pixel(label));
    }
    static QPoint RowCentre(QTreeWidget* list, int row)
    {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
    // A widget's double-click comes after the press and release of its first click.
    static void DoubleClickRow(QTreeWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, row));
    }
    static void ClickHeader(QTreeWidget* list, int column)
    {
        QHeaderView* header = list->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    std::string Shown() const { return lib->GetLibBoard().GetMoveString(); }
    int Position() const { return lib->GetLibBoard().GetCurrent(); }
    QImage RowImage(int row) const
    {
        return lib->ListViewMove->topLevelItem(row)->icon(0).pixmap(16, 16).toImage();
    }
    QImage Disc(int index) const { return lib->ImageListDisc[index].toImage(); }
    QStringList MoveCaptions() const { return Column(lib->ListViewMove, 0); }
    QStringList GameCaptions() const { return Column(lib->ListViewLib, 0); }
};

} // namespace

TEST_F(FormLibTest, IsBuiltHiddenWithItsComponentsAndTheSmallBoardAfterF5)
{
    CreateWindows();
    EXPECT_FALSE(lib->isVisible());
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("データベース"));
    EXPECT_EQ(lib->ImageGame->size(), QSize(160, 160));
    EXPECT_EQ(lib->PanelBoard->size(), QSize(221, 214));
    EXPECT_EQ(lib->ImageBoard.Width(), 160);
    EXPECT_EQ(lib->ImageDisc.Width(), 48);
    EXPECT_EQ(lib->ImageDisc.Height(), 32);
    EXPECT_EQ(Shown(), "F5");
    for (const char* name : {"ListViewLib", "ListViewMove", "PanelBoard", "ImageGame", "Shape1",
                             "Shape2", "ShapeTurn", "LabelScore0", "LabelScore1", "ToolBar1",
                             "ToolButton1", "ToolButton2", "ToolButton5", "ToolButton4"})
        EXPECT_NE(lib->findChild<QWidget*>(name), nullptr) << name;
    for (const char* name :
         {"Mnu_Load", "MnuTranscript", "MnuShowAll", "MnuShowCurrent", "MnuLink"})
        EXPECT_NE(lib->findChild<QAction*>(name), nullptr) << name;
    // No library yet: no rows.
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 0);
    EXPECT_EQ(lib->ListViewMove->topLevelItemCount(), 0);
}

TEST_F(FormLibTest, NoTwoItemsOfAMenuShareAnAccessKey)
{
    CreateWindows();
    EXPECT_EQ(SharedAccessKeys(*lib).join("; ").toStdString(), "");
}

TEST_F(FormLibTest, ShowsTheNextMovesAfterF5WithTheTotalsRowFirst)
{
    OpenLibrary();
    EXPECT_EQ(Column(lib->ListViewMove, 0).size(), 4);
    EXPECT_EQ(Row(lib->ListViewMove, 0),
              (QStringList{"F5", "5", "50.0%", "31.6", "2 (40.0%)", "1 (20.0%)", "2 (40.0%)"}));
    // By number of games, most first; F4 and F6 tie and keep square order.
    EXPECT_EQ(Row(lib->ListViewMove, 1),
              (QStringList{"D6", "3", "33.3%", "30.0", "2 (66.7%)", "0 (0.0%)", "1 (33.3%)"}));
    EXPECT_EQ(Row(lib->ListViewMove, 2),
              (QStringList{"F4", "1", "100.0%", "36.0", "0 (0.0%)", "0 (0.0%)", "1 (100.0%)"}));
    EXPECT_EQ(Row(lib->ListViewMove, 3),
              (QStringList{"F6", "1", "50.0%", "32.0", "0 (0.0%)", "1 (100.0%)", "0 (0.0%)"}));
    EXPECT_EQ(lib->GetMoveSortColumn(), -2);
    // F5 was black's; the moves listed are white's.
    EXPECT_EQ(RowImage(0), Disc(0));
    for (int row = 1; row < 4; ++row) EXPECT_EQ(RowImage(row), Disc(1)) << row;
    EXPECT_EQ(lib->LabelScore0->text(), "4");
    EXPECT_EQ(lib->LabelScore1->text(), "1");
    EXPECT_EQ(lib->ShapeTurn->BrushColor(), QColor(Qt::white));
    const auto* header = lib->ListViewMove->headerItem();
    EXPECT_EQ(header->text(0), QStringLiteral("手"));
    EXPECT_EQ(header->text(1), QStringLiteral("データ数"));
    EXPECT_EQ(header->text(2), QStringLiteral("勝率"));
    EXPECT_EQ(header->text(3), QStringLiteral("平均値"));
    // The rates are black's, the results those of the side whose disc the row shows: the
    // headers' tips say which.
    EXPECT_EQ(header->toolTip(2), QStringLiteral("黒の勝率"));
    EXPECT_EQ(header->toolTip(4), QStringLiteral("行の石の側の勝ち（割合）"));
    EXPECT_EQ(header->toolTip(6), QStringLiteral("行の石の側の負け（割合）"));
}

TEST_F(FormLibTest, AListedMoveIsPlayedFromTheBoardOrTheListAndNothingElseIs)
{
    OpenLibrary();
    ClickBoard("D6");
    EXPECT_EQ(Shown(), "F5d6");
    // C4 is legal for black here, but no game played it.
    ASSERT_TRUE(lib->GetLibBoard().CanPlay(2, 3, 1));
    ClickBoard("C4");
    EXPECT_EQ(Shown(), "F5d6");
    EXPECT_EQ(MoveCaptions(), (QStringList{"D6", "C3", "C5"}));
    EXPECT_EQ(RowImage(0), Disc(1));
    EXPECT_EQ(RowImage(1), Disc(0));
    EXPECT_EQ(lib->ShapeTurn->BrushColor(), QColor(Qt::black));

    // The totals row plays nothing.
    DoubleClickRow(lib->ListViewMove, 0);
    EXPECT_EQ(Shown(), "F5d6");
    DoubleClickRow(lib->ListViewMove, 1);
    EXPECT_EQ(Shown(), "F5d6C3");
    ClickBoard("D3");
    ClickBoard("C4");
    // g1 ends here and counts in the totals only; g5 goes on with F4.
    EXPECT_EQ(Row(lib->ListViewMove, 0),
              (QStringList{"C4", "2", "50.0%", "30.0", "1 (50.0%)", "0 (0.0%)", "1 (50.0%)"}));
    EXPECT_EQ(MoveCaptions(), (QStringList{"C4", "F4"}));
    ClickBoard("F4");
    // g5 ends here: a totals row and nothing to play. White played f4 and won: the row shows
    // white's disc and white's win beside black's rate of 0.
    EXPECT_EQ(lib->ListViewMove->topLevelItemCount(), 1);
    EXPECT_EQ(Row(lib->ListViewMove, 0),
              (QStringList{"F4", "1", "0.0%", "20.0", "1 (100.0%)", "0 (0.0%)", "0 (0.0%)"}));
    EXPECT_EQ(RowImage(0), Disc(1));
    for (const char* square : {"E3", "F4", "A1"}) ClickBoard(square);
    EXPECT_EQ(Shown(), "F5d6C3d3C4f4");
}

TEST_F(FormLibTest, TheToolButtonsStepTheSmallBoardsOwnRecordButNeverBeforeF5)
{
    OpenLibrary();
    for (const char* m : {"D6", "C3", "D3"}) ClickBoard(m);
    ASSERT_EQ(Position(), 4);
    lib->ToolButton2->click();
    EXPECT_EQ(Position(), 3);
    EXPECT_EQ(MoveCaptions().first(), "C3");
    lib->ToolButton1->click();
    EXPECT_EQ(Position(), 1);
    lib->ToolButton2->click();
    EXPECT_EQ(Position(), 1);
    EXPECT_EQ(MoveCaptions().first(), "F5");
    lib->ToolButton5->click();
    EXPECT_EQ(Position(), 2);
    EXPECT_EQ(MoveCaptions().first(), "D6");
    lib->ToolButton4->click();
    EXPECT_EQ(Position(), 4);
    EXPECT_EQ(MoveCaptions().first(), "D3");
    EXPECT_EQ(lib->LabelScore0->text(), "4");
    EXPECT_EQ(lib->LabelScore1->text(), "4");
}

TEST_F(FormLibTest, TheGameListShowsAllGamesOrThoseOfThePositionLinkedOrNot)
{
    OpenLibrary();
    EXPECT_EQ(lib->GetListMode(), 0);
    EXPECT_EQ(GameCaptions(),
              (QStringList{"F5F4", "F5D6C3D3C4F4", "F5D6C3D3C4", "F5D6C5", "F5F6E6F4"}));
    EXPECT_EQ(Row(lib->ListViewLib, 4), (QStringList{"F5F6E6F4", QStringLiteral("Clément"), "alice",
                                                     "32-32", "Berlin", "1999"}));
    EXPECT_EQ(Row(lib->ListViewLib, 3),
              (QStringList{"F5D6C5", "Bob", "Zoe", "30-34", "Coupe", "2001"}));

    ClickBoard("D6");
    EXPECT_EQ(GameCaptions().size(), 5); // not linked: the list stays
    lib->MnuShowCurrent->trigger();
    EXPECT_EQ(GameCaptions(), (QStringList{"C3D3C4F4", "C3D3C4", "C5"}));
    EXPECT_FALSE(lib->MnuLink->isChecked());
    ClickBoard("C3");
    EXPECT_EQ(GameCaptions().size(), 3);

    lib->MnuLink->trigger();
    EXPECT_TRUE(lib->MnuLink->isChecked());
    EXPECT_EQ(GameCaptions(), (QStringList{"D3C4F4", "D3C4"}));
    ClickBoard("D3");
    ClickBoard("C4");
    // A game with exactly the moves shown has nothing left to list.
    EXPECT_EQ(GameCaptions(), (QStringList{"F4", ""}));
    lib->ToolButton1->click();
    EXPECT_EQ(GameCaptions().size(), 5);

    // Switched off, the list keeps its contents until another entry is chosen.
    lib->MnuLink->trigger();
    EXPECT_FALSE(lib->MnuLink->isChecked());
    EXPECT_EQ(lib->GetListMode(), 1);
    ClickBoard("F4");
    EXPECT_EQ(GameCaptions().size(), 5);

    lib->MnuLink->trigger();
    EXPECT_EQ(GameCaptions(), (QStringList{""}));
    lib->MnuShowAll->trigger();
    EXPECT_FALSE(lib->MnuLink->isChecked());
    EXPECT_EQ(lib->GetListMode(), 0);
    EXPECT_EQ(GameCaptions().first(), "F5F4");
}

TEST_F(FormLibTest, ColumnClicksSortAscendingThenReverse)
{
    OpenLibrary();
    // Rates 33.3, 100.0 and 50.0 below the totals row.
    ClickHeader(lib->ListViewMove, 2);
    EXPECT_EQ(lib->GetMoveSortColumn(), 3);
    EXPECT_EQ(MoveCaptions(), (QStringList{"F5", "D6", "F6", "F4"}));
    ClickHeader(lib->ListViewMove, 2);
    EXPECT_EQ(lib->GetMoveSortColumn(), -3);
    EXPECT_EQ(MoveCaptions(), (QStringList{"F5", "F4", "F6", "D6"}));
    ClickHeader(lib->ListViewMove, 0);
    EXPECT_EQ(MoveCaptions(), (QStringList{"F5", "D6", "F4", "F6"}));

    // Names ignore letter case: alice before Bob.
    ClickHeader(lib->ListViewLib, 1);
    EXPECT_EQ(lib->GetGameSortColumn(), 2);
    EXPECT_EQ(Column(lib->ListViewLib, 1),
              (QStringList{"alice", "alice", "Bob", QStringLiteral("Clément"), "Zoe"}));
    ClickHeader(lib->ListViewLib, 3);
    EXPECT_EQ(Column(lib->ListViewLib, 3),
              (QStringList{"20-44", "30-34", "32-32", "36-28", "40-24"}));
    ClickHeader(lib->ListViewLib, 3);
    EXPECT_EQ(Column(lib->ListViewLib, 3),
              (QStringList{"40-24", "36-28", "32-32", "30-34", "20-44"}));
    ClickHeader(lib->ListViewLib, 5);
    EXPECT_EQ(Column(lib->ListViewLib, 5).first(), "1999");
    EXPECT_EQ(Column(lib->ListViewLib, 5).last(), "2001");

    // A step of the small board sorts the next moves by count again.
    ClickBoard("D6");
    EXPECT_EQ(lib->GetMoveSortColumn(), -2);
    EXPECT_EQ(lib->GetGameSortColumn(), 6);
}

TEST_F(FormLibTest, ADoubleClickedGameGoesToTheMainBoardAsAnUnsavedGame)
{
    OpenLibrary();
    board->Mnu_EditBoard->trigger();
    ASSERT_TRUE(board->InEditMode());
    DoubleClickRow(lib->ListViewLib, 2); // g1
    EXPECT_FALSE(board->InEditMode());
    EXPECT_EQ(board->GetEngine().GetVariant(), 0);
    EXPECT_EQ(board->GetEngine().GetSetup(), 0);
    EXPECT_EQ(board->GetEngine().GetMoveString(), "F5d6C3d3C4");
    EXPECT_EQ(board->CBPlayer0->currentText(), "alice");
    EXPECT_EQ(board->CBPlayer1->currentText(), "Bob");
    EXPECT_EQ(board->CBPlace->currentText(), "Open");
    EXPECT_EQ(board->EditDate->text(), "2001");
    EXPECT_TRUE(board->GetCurrentFile().empty());
    EXPECT_EQ(board->ListMoves->count(), 6);
    EXPECT_TRUE(board->isVisible());

    // The menu entry does the same; an accented name arrives without its accent.
    lib->ListViewLib->setCurrentItem(lib->ListViewLib->topLevelItem(4));
    lib->MnuTranscript->trigger();
    EXPECT_EQ(board->GetEngine().GetMoveString(), "F5f6E6f4");
    EXPECT_EQ(board->CBPlayer0->currentText(), "Clement");
    EXPECT_EQ(board->CBPlace->currentText(), "Berlin");
    EXPECT_EQ(board->EditDate->text(), "1999");

    // With no row selected nothing happens.
    lib->ListViewLib->clearSelection();
    board->StartNewGame(0, 0);
    lib->MnuTranscript->trigger();
    EXPECT_EQ(board->GetEngine().GetMoveCount(), 0);
}

TEST_F(FormLibTest, ANewLibraryIsShownAtTheSmallBoardsPosition)
{
    OpenLibrary();
    ClickBoard("D6");
    lib->MnuShowCurrent->trigger();
    Select(select->ListBox3, {"Bob"});
    select->BtnOK->click();
    // g1 (alice-Bob) and g2 (Bob-Zoe) remain.
    EXPECT_EQ(Shown(), "F5d6");
    EXPECT_EQ(Row(lib->ListViewMove, 0),
              (QStringList{"D6", "2", "50.0%", "35.0", "1 (50.0%)", "0 (0.0%)", "1 (50.0%)"}));
    EXPECT_EQ(GameCaptions(), (QStringList{"C3D3C4", "C5"}));

    // No game of Clément's reaches F5 d6: both lists are empty.
    Select(select->ListBox3, {QStringLiteral("Clément")});
    select->BtnOK->click();
    EXPECT_EQ(lib->GetLibrary()->GetGameCount(), 2);
    EXPECT_EQ(lib->ListViewMove->topLevelItemCount(), 0);
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 0);
    lib->ToolButton1->click();
    EXPECT_EQ(MoveCaptions(), (QStringList{"F5", "F4", "F6"}));
}

namespace {

// Plays a line of labels on the main board for the side to move.
void PlayOnMainBoard(TFormBoard& board, const std::string& labels)
{
    board.StartNewGame(0, 0);
    TGameBoard& engine = board.GetEngine();
    for (const int32_t square : wthorfix::Sequence(labels)) {
        if (square < 0) break;
        ASSERT_GT(engine.PlayMove(square % 8, square / 8, engine.SideToMove()), 0) << labels;
    }
    board.RebuildView();
}

} // namespace

TEST_F(FormLibTest, TheMainBoardsPositionIsLookedUpInAnyOrientation)
{
    OpenLibrary();
    // g1 turned on the white line: E6 f4 C3 c4 D3 is F5 d6 C3 d3 C4, where g1 ends and g5 goes on
    // with f4, which turned is d6.
    PlayOnMainBoard(*board, "E6F4C3C4D3");
    board->MnuLookUpPosition->trigger();
    EXPECT_TRUE(lib->GetByPosition());
    EXPECT_TRUE(lib->MnuByPosition->isChecked());
    EXPECT_TRUE(lib->MnuLink->isChecked());
    EXPECT_TRUE(lib->isVisible());
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(lib->GetLibBoard().CellAt(0, 4, 5), 1); // E6 black, as on the main board
    EXPECT_EQ(Row(lib->ListViewMove, 0),
              (QStringList{"", "2", "50.0%", "30.0", "1 (50.0%)", "0 (0.0%)", "1 (50.0%)"}));
    EXPECT_EQ(MoveCaptions(), (QStringList{"", "D6"}));
    // No last move: the totals are white's, the side to move, as the move rows are.
    EXPECT_EQ(RowImage(0), Disc(1));
    EXPECT_EQ(RowImage(1), Disc(1));
    // In move order g5 (going on) comes before g1 (ending here).
    EXPECT_EQ(GameCaptions(), (QStringList{"D6", ""}));
    EXPECT_EQ(lib->LabelGameCount->text(), "2");

    // The move plays on the small board, and the game goes to the main board turned as asked.
    ClickBoard("D6");
    EXPECT_EQ(Position(), 1);
    EXPECT_EQ(MoveCaptions(), (QStringList{""}));
    EXPECT_EQ(GameCaptions(), (QStringList{""}));
    DoubleClickRow(lib->ListViewLib, 0);
    EXPECT_EQ(board->GetEngine().GetMoveString(), "E6f4C3c4D3d6");
    // Back stops at the looked-up position.
    lib->ToolButton2->click();
    lib->ToolButton2->click();
    EXPECT_EQ(Position(), 0);

    // By move sequence again: the small board starts over with F5.
    lib->MnuByPosition->trigger();
    EXPECT_FALSE(lib->GetByPosition());
    EXPECT_EQ(Shown(), "F5");
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "5");
}

TEST_F(FormLibTest, TheMainBoardIsNotLookedUpWhileItIsEdited)
{
    OpenLibrary();
    PlayOnMainBoard(*board, "F5D6");
    board->EnterEditMode();
    EXPECT_FALSE(board->MnuLookUpPosition->isEnabled());
    emit lib->MnuShow->aboutToShow();
    EXPECT_FALSE(lib->MnuLookUpBoard->isEnabled());
    // The edited board is not the engine's position yet: nothing is looked up.
    lib->MnuLookUpBoardClick();
    EXPECT_FALSE(lib->GetByPosition());
    EXPECT_EQ(Shown(), "F5");

    board->LeaveEditMode();
    EXPECT_TRUE(board->MnuLookUpPosition->isEnabled());
    emit lib->MnuShow->aboutToShow();
    EXPECT_TRUE(lib->MnuLookUpBoard->isEnabled());
    lib->MnuLookUpBoard->trigger();
    EXPECT_TRUE(lib->GetByPosition());
}

TEST_F(FormLibTest, OnlyTheStandardBoardIsLookedUp)
{
    OpenLibrary();
    board->StartNewGame(1, 0);
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("標準盤の局面だけを検索できます"));
    lib->MnuLookUpBoard->trigger();
    EXPECT_TRUE(dialogs->AllExpectedCalled());
    EXPECT_FALSE(lib->GetByPosition());
    EXPECT_EQ(Shown(), "F5");
}

TEST_F(FormLibTest, TheFilterAppliesToTheStatisticsAndTheListAtOnce)
{
    OpenLibrary();
    auto typeInto = [](QComboBox* box, const QString& text) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    };
    // Bob plays g1 (as white) and g2 (as black); the typed text stays as typed.
    typeInto(lib->CBFilterPlayer, "bo");
    EXPECT_EQ(lib->CBFilterPlayer->currentText(), "bo");
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "2");
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 2);
    EXPECT_EQ(lib->LabelGameCount->text(), "2");
    lib->CBFilterColour->setCurrentIndex(1);
    emit lib->CBFilterColour->activated(1);
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "1");
    EXPECT_EQ(Column(lib->ListViewLib, 1), (QStringList{"Bob"}));
    // The years: g1 and g2 are of 2001, the others of 1999.
    lib->BtnFilterClear->click();
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "5");
    lib->EditYearFrom->setValue(2000);
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "2");
    lib->EditYearTo->setValue(2000);
    EXPECT_EQ(lib->ListViewMove->topLevelItemCount(), 0);
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 0);
    EXPECT_EQ(lib->LabelGameCount->text(), "0");
    lib->BtnFilterClear->click();
    typeInto(lib->CBFilterTournament, "OPEN");
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "2"); // g1 and g4
}

TEST_F(FormLibTest, TheGameListSaysWhenItIsCutAndFillsAsItIsScrolled)
{
    std::vector<wthorfix::Game> many;
    for (int i = 0; i < 245; ++i) many.push_back(G(Open, Alice, Bob, 10 + i % 50, "F5D6C3D3C4"));
    data.Write("d.wtb", wthorfix::GameFile(many, 2005));
    OpenLibrary();
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 100);
    EXPECT_EQ(lib->LabelGameCount->text(), "100 / 250");
    QScrollBar* bar = lib->ListViewLib->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 200);
    EXPECT_EQ(lib->LabelGameCount->text(), "200 / 250");
    QCoreApplication::processEvents(); // the bar takes the list's new length
    bar->setValue(bar->maximum());
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 250);
    EXPECT_EQ(lib->LabelGameCount->text(), "250");
    // The rows fetched are those of the list's mode, in order.
    lib->MnuShowCurrent->trigger();
    EXPECT_EQ(lib->LabelGameCount->text(), "100 / 250");
    EXPECT_EQ(lib->ListViewLib->topLevelItem(99)->text(0), "D6C3D3C4");
    // Without the link the list stays that of F5 while the small board moves on, and so do the
    // rows it fetches.
    ClickBoard("D6");
    QCoreApplication::processEvents();
    bar->setValue(bar->maximum());
    EXPECT_EQ(lib->LabelGameCount->text(), "200 / 250");
    EXPECT_EQ(lib->ListViewLib->topLevelItem(100)->text(0), "D6C3D3C4");
}

TEST_F(FormLibTest, TheStatusLineCountsTheBadRecordsLeftOut)
{
    // Black's discs of 65 and 255: no game ends so; the two records are left out.
    data.Write("d.wtb", wthorfix::GameFile({G(Open, Alice, Bob, 65, "F5D6"),
                                            G(Open, Bob, Alice, 255, "F5F6"),
                                            G(Open, Bob, Alice, 64, "F5F4")},
                                           2005));
    OpenLibrary();
    EXPECT_EQ(lib->GetLibrary()->GetGameCount(), 6);
    EXPECT_EQ(lib->LabelGameCount->text(), QStringLiteral("6（不正な棋譜 2 局を除外）"));
    EXPECT_EQ(Row(lib->ListViewMove, 0)[1], "6");
    EXPECT_FALSE(Column(lib->ListViewLib, 3).contains("65--1"));
}

TEST_F(FormLibTest, ColumnsFitTheirTextsAtTheFirstFillOnly)
{
    const std::string longName = "Santos Martinho Mar"; // 19 of the 20 bytes
    std::vector<std::string> players = Players;
    players[Alice] = longName;
    data.Write("WTHOR.JOU", wthorfix::NameFile(players, 20));
    OpenLibrary();
    const QFontMetrics metrics(lib->ListViewLib->font());
    EXPECT_GT(lib->ListViewLib->columnWidth(1),
              metrics.horizontalAdvance(QString::fromStdString(longName)));
    EXPECT_EQ(lib->ListViewLib->columnWidth(0), 100); // the moves keep their width
    // A width the user gives stays through later fills.
    lib->ListViewLib->setColumnWidth(1, 60);
    lib->MnuShowCurrent->trigger();
    ClickBoard("D6");
    EXPECT_EQ(lib->ListViewLib->columnWidth(1), 60);
}
