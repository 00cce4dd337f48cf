#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "tests/library/library_windows.h"
#include "tests/support/fifo_feeder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace libwin;

namespace {

const QString Cl = QStringLiteral("Clément");

class FormSelectGameTest : public LibraryWindowsTest {};

} // namespace

TEST_F(FormSelectGameTest, ListsTheFoldersFilesTournamentsAndPlayersSorted)
{
    CreateWindows();
    EXPECT_EQ(select->windowTitle(), QStringLiteral("ゲームの選択"));
    EXPECT_EQ(select->size(), QSize(513, 380));
    // Shown as stored, searched and kept with the separator.
    EXPECT_EQ(select->EditDir->text(), QString::fromStdString(data.Path.string()));
    EXPECT_TRUE(select->EditDir->isReadOnly());
    EXPECT_EQ(select->GetDataDir(), DataDir());
    EXPECT_EQ(Texts(select->ListBox1), (QStringList{"A.WTB", "b.wtb", "c.wtb"}));
    EXPECT_EQ(Texts(select->ListBox2), (QStringList{"Berlin", "Coupe", "Open"}));
    EXPECT_EQ(Texts(select->ListBox3), (QStringList{"alice", "Bob", Cl, "Zoe"}));
    EXPECT_TRUE(select->BtnOK->isEnabled());
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "ListBox1", "ListBox2",
                             "ListBox3", "EditDir", "BtnChDir", "BtnOK", "BtnCancel"})
        EXPECT_NE(select->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(FormSelectGameTest, SingleClicksAddRowsToTheSelection)
{
    CreateWindows();
    select->show();
    for (int row : {0, 2}) {
        QListWidget* list = select->ListBox3;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    EXPECT_EQ(select->ListBox3->selectedItems().size(), 2);
    select->reject();
}

TEST_F(FormSelectGameTest, OkWithNothingChosenLoadsEverythingAndRemembersTheFolder)
{
    CreateWindows();
    EXPECT_FALSE(lib->isVisible());
    select->BtnOK->click();
    EXPECT_EQ(select->result(), QDialog::Accepted);
    ASSERT_NE(lib->GetLibrary(), nullptr);
    EXPECT_EQ(lib->GetLibrary()->GetGameCount(), 5);
    EXPECT_TRUE(lib->isVisible());
    EXPECT_NE(Ini().find("DataDir=" + DataDir() + "\n"), std::string::npos) << Ini();
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(FormSelectGameTest, ChosenNamesAndFilesNarrowTheLibrary)
{
    struct {
        QStringList files, tournaments, players;
        int games;
    } cases[] = {
        // One player and no tournament: every game of Clément, as black or white.
        {{}, {}, {Cl}, 2},
        {{}, {"Open"}, {}, 2},
        {{}, {"Open", "Coupe"}, {"Zoe"}, 3},
        {{"A.WTB"}, {}, {}, 2},
        {{"b.wtb", "c.wtb"}, {}, {"alice"}, 2},
    };
    for (const auto& c : cases) {
        select.reset();
        lib.reset();
        board.reset();
        CreateWindows();
        Select(select->ListBox1, c.files);
        Select(select->ListBox2, c.tournaments);
        Select(select->ListBox3, c.players);
        select->BtnOK->click();
        ASSERT_NE(lib->GetLibrary(), nullptr) << c.players.join(",").toStdString();
        EXPECT_EQ(lib->GetLibrary()->GetGameCount(), c.games)
            << c.files.join(",").toStdString() << " / " << c.tournaments.join(",").toStdString()
            << " / " << c.players.join(",").toStdString();
    }
}

TEST_F(FormSelectGameTest, AFileCutShortIsReportedWithItsPathAndNothingIsHandedOver)
{
    data.Write("d.wtb", wthorfix::GameFile({G1, G2}, 2002).substr(0, 16 + 68 + 10));
    CreateWindows();
    // Loaded in row order: A.WTB reads whole, then d.wtb fails.
    Select(select->ListBox1, {"d.wtb", "A.WTB"});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("ファイルが不正です\n") +
                                                 QString::fromStdString(DataDir() + "d.wtb"));
    select->BtnOK->click();
    EXPECT_EQ(lib->GetLibrary(), nullptr);
    EXPECT_FALSE(lib->isVisible());
    EXPECT_NE(select->result(), QDialog::Accepted);
    EXPECT_EQ(Ini().find(DataDir()), std::string::npos) << Ini();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Caption, "Velmora");
    EXPECT_EQ(dialogs->Calls()[0].Icon, MsgIcon::NoIcon);
    EXPECT_EQ(dialogs->Calls()[0].Buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs->Calls()[0].Owner, select.get());
}

TEST_F(FormSelectGameTest, NameFilesCutShortOpenWithTheNamesBeforeTheCut)
{
    // The header is whole and announces four players; the names end inside the third. Only a
    // header cut short is refused (below).
    data.Write("WTHOR.JOU", wthorfix::NameFile(Players, 20).substr(0, 16 + 50));
    data.Write("WTHOR.TRN", wthorfix::NameFile(Tournaments, 26).substr(0, 16 + 26));
    CreateWindows();
    EXPECT_EQ(Texts(select->ListBox3), (QStringList{"alice", "Zoe"}));
    EXPECT_EQ(Texts(select->ListBox2), (QStringList{"Open"}));
    ASSERT_TRUE(select->BtnOK->isEnabled());
    select->BtnOK->click();
    EXPECT_EQ(select->result(), QDialog::Accepted);
    ASSERT_NE(lib->GetLibrary(), nullptr);
    // With every name chosen the games of the players and tournaments cut away stay.
    EXPECT_EQ(lib->GetLibrary()->GetGameCount(), 5);

    data.Write("WTHOR.JOU", wthorfix::NameFile(Players, 20).substr(0, 15));
    CreateWindows();
    EXPECT_FALSE(select->BtnOK->isEnabled());
}

TEST_F(FormSelectGameTest, UnreadableNamesAndEmptyChoicesSaySoAndKeepThePreviousLibrary)
{
    OpenLibrary();
    const TGameLibrary* before = lib->GetLibrary();
    struct {
        const char* removed;
        QStringList files;
        QString message;
    } cases[] = {
        {nullptr, {"c.wtb"}, QStringLiteral("該当するデータがありません")},
        {"WTHOR.TRN", {}, QStringLiteral("大会データを読み込めません")},
        {"WTHOR.JOU", {}, QStringLiteral("プレイヤデータを読み込めません")},
    };
    for (const auto& c : cases) {
        if (c.removed) std::filesystem::remove(data.Path / c.removed);
        Select(select->ListBox1, c.files);
        select->setResult(QDialog::Rejected);
        dialogs->ExpectMessageBox(MsgResult::Ok, c.message);
        select->BtnOK->click();
        EXPECT_EQ(lib->GetLibrary(), before) << c.message.toStdString();
        EXPECT_EQ(select->result(), QDialog::Rejected);
    }
}

TEST_F(FormSelectGameTest, APipeInPlaceOfTheNameFileLeavesTheListEmptyInsteadOfHanging)
{
    // Under the name the dialog falls back to when the listing shows no regular name file.
    std::filesystem::remove(data.Path / "WTHOR.JOU");
    fixtures::FifoFeeder pipe(data.Path / "Wthor.jou", wthorfix::NameFile(Players, 20));
    ASSERT_TRUE(pipe.IsMade());
    CreateWindows();
    pipe.Stop();
    EXPECT_EQ(select->ListBox3->count(), 0);
    EXPECT_FALSE(select->BtnOK->isEnabled());
    EXPECT_EQ(Texts(select->ListBox2), (QStringList{"Berlin", "Coupe", "Open"}));
}

TEST_F(FormSelectGameTest, AnotherFolderIsReadOnlyWhenChosenAndCancelChangesNothing)
{
    WriteIni("");
    CreateWindows();
    // The program folder is the default and holds no database.
    EXPECT_EQ(select->GetDataDir(), programDir.path().toStdString() + "/");
    EXPECT_TRUE(Texts(select->ListBox1).isEmpty());
    EXPECT_FALSE(select->BtnOK->isEnabled());

    dialogs->ExpectBrowseFolder(std::nullopt);
    select->BtnChDir->click();
    EXPECT_EQ(select->GetDataDir(), programDir.path().toStdString() + "/");

    dialogs->ExpectBrowseFolder(data.Path.string());
    select->BtnChDir->click();
    EXPECT_EQ(dialogs->Calls().back().Caption, QString());
    EXPECT_EQ(dialogs->Calls().back().Initial, std::string());
    EXPECT_EQ(select->ListBox1->count(), 3);
    EXPECT_TRUE(select->BtnOK->isEnabled());

    // A file that arrives later shows only once the folder is chosen again.
    data.Write("e.wtb", wthorfix::GameFile({G1}, 2003));
    select->reject();
    EXPECT_EQ(select->ListBox1->count(), 3);
    dialogs->ExpectBrowseFolder(data.Path.string());
    select->BtnChDir->click();
    EXPECT_EQ(select->ListBox1->count(), 4);

    // Without its name files the folder cannot be confirmed.
    std::filesystem::remove(data.Path / "WTHOR.JOU");
    dialogs->ExpectBrowseFolder(data.Path.string());
    select->BtnChDir->click();
    EXPECT_TRUE(Texts(select->ListBox3).isEmpty());
    EXPECT_FALSE(select->BtnOK->isEnabled());
}

TEST_F(FormSelectGameTest, CancelClosesWithoutTouchingAnything)
{
    CreateWindows();
    Select(select->ListBox2, {"Open"});
    select->BtnCancel->click();
    EXPECT_EQ(select->result(), QDialog::Rejected);
    EXPECT_EQ(lib->GetLibrary(), nullptr);
    EXPECT_EQ(Ini().find(DataDir()), std::string::npos);
    // The choice is still there when the dialog comes back.
    EXPECT_EQ(select->ListBox2->selectedItems().size(), 1);
}

TEST_F(FormSelectGameTest, TheRealDatabaseListsAndLoadsWhole)
{
    const std::string folder = std::string(VELMORA_SHARED_DIR) + "/wthor";
    if (!std::filesystem::exists(folder + "/WTHOR.JOU")) GTEST_SKIP() << "no " << folder;
    CreateWindows();
    dialogs->ExpectBrowseFolder(folder);
    select->BtnChDir->click();
    EXPECT_EQ(select->ListBox1->count(), 47);
    EXPECT_EQ(select->ListBox1->item(0)->text(), "WTH_1977.wtb");
    EXPECT_EQ(select->ListBox2->count(), 440);
    EXPECT_EQ(select->ListBox3->count(), 3910);
    EXPECT_FALSE(select->ListBox2->findItems(QStringLiteral("é"), Qt::MatchContains).isEmpty());

    select->BtnOK->click();
    ASSERT_NE(lib->GetLibrary(), nullptr);
    EXPECT_EQ(lib->GetLibrary()->GetGameCount(), 129703);
    // Every game of the database opens with F5.
    EXPECT_EQ(lib->ListViewMove->topLevelItem(0)->text(0), "F5");
    EXPECT_EQ(lib->ListViewMove->topLevelItem(0)->text(1), "129703");
    EXPECT_EQ(lib->ListViewLib->topLevelItemCount(), 100);

    // The whole database's numbers fit their columns ("22294 (48.5%)" is not cut), in the
    // lists' own fonts.
    for (QTreeWidget* list : {lib->ListViewMove, lib->ListViewLib}) {
        const QFontMetrics fm(list->font());
        for (int row = 0; row < std::min(list->topLevelItemCount(), 20); ++row)
            for (int c = 1; c < list->columnCount(); ++c) {
                const QString text = list->topLevelItem(row)->text(c);
                if (list == lib->ListViewLib && c != 3 && c != 5) continue; // names, moves
                EXPECT_LE(fm.horizontalAdvance(text), list->columnWidth(c))
                    << list->objectName().toStdString() << " row " << row << ": "
                    << text.toStdString();
            }
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c))
                << list->objectName().toStdString() << " caption " << c;
    }
    // Every column of the next moves shows at the window's first size, without scrolling, and
    // the filter below the list still meets the board panel.
    lib->show();
    QCoreApplication::processEvents();
    int columns = 0;
    for (int c = 0; c < lib->ListViewMove->columnCount(); ++c)
        columns += lib->ListViewMove->columnWidth(c);
    EXPECT_LE(columns, lib->ListViewMove->viewport()->width());
    EXPECT_EQ(lib->GroupFilter->geometry().right() + 1, lib->PanelBoard->geometry().left());
    EXPECT_EQ(lib->GroupFilter->geometry().left(), lib->ListViewMove->geometry().left());
}

TEST_F(FormSelectGameTest, TypingANameMovesToItWithoutChangingTheChoice)
{
    // Names with blanks, as the public database spells them.
    data.Write("WTHOR.JOU",
               wthorfix::NameFile({"Tastet Marc", "Sneek Marcel", "Tamenori Hideshi"}, 20));
    CreateWindows();
    select->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(select.get()));
    QListWidget* players = select->ListBox3;
    ASSERT_EQ(Texts(players), (QStringList{"Sneek Marcel", "Tamenori Hideshi", "Tastet Marc"}));
    // One click chooses Sneek; typing then looks for Tastet Marc, blank and all.
    QTest::mouseClick(players->viewport(), Qt::LeftButton, {},
                      players->visualItemRect(players->item(0)).center());
    QTest::keyClicks(players, "Tastet M");
    EXPECT_EQ(players->currentItem()->text(), "Tastet Marc");
    ASSERT_EQ(players->selectedItems().size(), 1);
    EXPECT_EQ(players->selectedItems()[0]->text(), "Sneek Marcel");
    // A blank on its own still chooses the current row, as the keyboard's way to choose.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(players, Qt::Key_Space);
    EXPECT_EQ(players->selectedItems().size(), 2);
}

TEST_F(FormSelectGameTest, TheLabelsCountWhatIsChosenAndTheSearchBoxesKeepTheChoice)
{
    CreateWindows();
    EXPECT_EQ(select->LabelChosen1->text(), QStringLiteral("全て"));
    EXPECT_EQ(select->LabelChosen3->text(), QStringLiteral("全て"));
    Select(select->ListBox3, {"alice", "Zoe"});
    Select(select->ListBox1, {"b.wtb"});
    EXPECT_EQ(select->LabelChosen3->text(), QStringLiteral("2 件選択"));
    EXPECT_EQ(select->LabelChosen1->text(), QStringLiteral("1 件選択"));
    EXPECT_EQ(select->LabelChosen2->text(), QStringLiteral("全て"));

    // Only the names with the text show; alice stays chosen out of sight.
    QTest::keyClicks(select->EditFindPlayer, "O");
    QStringList shown;
    for (int i = 0; i < select->ListBox3->count(); ++i)
        if (!select->ListBox3->item(i)->isHidden()) shown << select->ListBox3->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"Bob", "Zoe"}));
    EXPECT_EQ(select->LabelChosen3->text(), QStringLiteral("2 件選択"));
    QTest::keyClicks(select->EditFindTournament, "xyz");
    for (int i = 0; i < select->ListBox2->count(); ++i)
        EXPECT_TRUE(select->ListBox2->item(i)->isHidden());

    // Enter finds; it does not confirm the dialog.
    select->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(select.get()));
    select->EditFindPlayer->setFocus();
    QTest::keyClick(select->EditFindPlayer, Qt::Key_Return);
    EXPECT_TRUE(select->isVisible());
    EXPECT_EQ(lib->GetLibrary(), nullptr);

    // OK takes the chosen players, seen or not: g3, g4 and g5 of b.wtb.
    select->EditFindTournament->clear();
    select->BtnOK->click();
    ASSERT_NE(lib->GetLibrary(), nullptr);
    EXPECT_EQ(lib->GetLibrary()->GetGameCount(), 3);
}
