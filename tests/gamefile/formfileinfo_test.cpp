#include "gamefile/formfileinfo.h"
#include "tests/support/children.h"

#include "app/formboard.h"
#include "engine/gameboard.h"
#include "gamefile/gamerecord.h"
#include "settings/settings.h"
#include "tests/gamefile/temp_folder.h"
#include "tests/platform/fakedialogs.h"
#include "tests/platform/qt_printers.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using fixtures::WriteBytes;

namespace {

// A game file as the list sees it: the header's score and the first squares, no replay needed.
std::string GameFile(int boardType, int setup, std::vector<uint8_t> squares, int black = 2,
                     int white = 2, const GameHeaderTexts& texts = {})
{
    GameRecordFile record;
    record.BoardType = boardType;
    record.StartSetup = setup;
    record.Texts = texts;
    record.BlackCount = black;
    record.WhiteCount = white;
    if (setup == gamefile::GivenPosition)
        record.StartBoard.assign(gamefile::StartBoardSizeOf(boardType), 0);
    record.Squares.assign(gamefile::MoveSlotsOf(boardType), gamefile::NoMove);
    std::copy(squares.begin(), squares.end(), record.Squares.begin());
    return EncodeGameFile(record);
}

// Given the main window and the file information window on a fresh program folder whose settings
// name a folder of game files, the tests show the window, click its list as the user does and
// check the rows, the sort and the main board.
class FileInfoTest : public testing::Test {
protected:
    QTemporaryDir programDir;
    fixtures::TempFolder games;
    std::unique_ptr<FakeDialogs> dialogs; // any prompt not scripted fails the test
    std::unique_ptr<TFormBoard> board;
    std::unique_ptr<TFormFileInfo> info;
    TFormFileInfo* w = nullptr;

    void SetUp() override
    {
        qputenv("VELMORA_PROGRAM_DIR", programDir.path().toUtf8());
        const std::string ini = programDir.filePath("velmora.ini").toStdString();
        ASSERT_TRUE(settings::SaveDir.Write(ini, Folder()));
        dialogs = std::make_unique<FakeDialogs>();
        board = std::make_unique<TFormBoard>();
    }
    void TearDown() override
    {
        info.reset();
        board.reset();
        dialogs.reset();
        qunsetenv("VELMORA_PROGRAM_DIR");
    }
    std::string Folder() const { return games.Path.string(); }
    void Write(const std::string& name, const std::string& bytes)
    {
        WriteBytes(games / name, bytes);
    }
    void Open()
    {
        info = std::make_unique<TFormFileInfo>(board.get());
        board->SetWindows({.FileInfo = info.get()});
        w = info.get();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    QTreeWidget* List() const { return w->ListViewInfo; }
    QTreeWidgetItem* Row(const QString& name) const
    {
        const auto found = List()->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList Cells(const QString& name) const
    {
        QStringList cells;
        if (const QTreeWidgetItem* row = Row(name))
            for (int c = 0; c < List()->columnCount(); ++c) cells << row->text(c);
        return cells;
    }
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            texts << List()->topLevelItem(i)->text(column);
        return texts;
    }
    void ClickHeader(int column)
    {
        QHeaderView* header = List()->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // The user's double click: the first press selects, the second arrives as a double click.
    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    void DoubleClickRow(const QString& name)
    {
        QTreeWidgetItem* row = Row(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        DoubleClick(List()->visualItemRect(row).center());
    }
};

} // namespace

TEST_F(FileInfoTest, ComponentsHaveTheirNamesAndTheListItsColumns)
{
    Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ファイル情報"));
    EXPECT_EQ(w->findChild<QTreeWidget*>("ListViewInfo"), w->ListViewInfo);
    EXPECT_EQ(w->findChild<QTreeWidget*>("DirectoryListBox1"), w->DirectoryListBox1);
    EXPECT_EQ(w->findChild<QComboBox*>("DriveComboBox1"), w->DriveComboBox1);
    EXPECT_EQ(w->findChild<QMenu*>("PMenuInfo"), w->PMenuInfo);
    EXPECT_EQ(w->findChild<QAction*>("pmnuOpenGame"), w->pmnuOpenGame);
    EXPECT_EQ(w->pmnuOpenGame->text(), QStringLiteral("開く(&O)"));
    EXPECT_EQ(w->size(), QSize(678, 349));
    EXPECT_EQ(List()->width(), 553);

    QStringList headers;
    for (int c = 0; c < List()->columnCount(); ++c) headers << List()->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"ファイル名", "棋譜", "黒", "白", "スコア", "日付", "場所",
                                    "盤", "初期配置"}));
    EXPECT_EQ(List()->columnWidth(0), 100);
    EXPECT_EQ(List()->columnWidth(1), 80);
}

TEST_F(FileInfoTest, ShowingListsTheSaveFolderWithEveryBoardAndSetup)
{
    const GameHeaderTexts texts{"2001/05/12(\x93\x79)", "\x93\x8c\x8b\x9e", "Kuro",
                                "\x83\x62\x83\x63"}; // "(土)", "東京", "ッツ"
    Write("std.vgr", GameFile(0, 0, {37, 43, 34}, 4, 2, texts));
    Write("PERFECT.VGR", GameFile(1, 1, {99, 255}));
    Write("octo.Vgr", GameFile(2, 2, {}, 0, 0));
    Write("given.vgr", GameFile(0, gamefile::GivenPosition, {45}));
    Write("日本語.vgr", GameFile(1, 0, {}));
    Write("wrong.vgr", "Velmorx " + GameFile(0, 0, {}).substr(8));
    Write("short.vgr", GameFile(0, 0, {}).substr(0, 900));
    Write("notes.txt", GameFile(0, 0, {}));

    Open();
    EXPECT_EQ(w->GetDirectory(), Folder());
    EXPECT_EQ(List()->topLevelItemCount(), 5);
    EXPECT_EQ(Cells("std.vgr"),
              (QStringList{"std.vgr", "F5D6C5", "Kuro", QStringLiteral("ッツ"), "4-2",
                           QStringLiteral("2001/05/12(土)"), QStringLiteral("東京"),
                           QStringLiteral("スタンダード"), QStringLiteral("クロス")}));
    EXPECT_EQ(Cells("PERFECT.VGR").mid(1),
              (QStringList{"J0", "", "", "2-2", "", "", QStringLiteral("パーフェクト"),
                           QStringLiteral("パラレル")}));
    EXPECT_EQ(Cells("octo.Vgr").at(4), "0-0");
    EXPECT_EQ(Cells("octo.Vgr").at(7), QStringLiteral("オクト"));
    EXPECT_EQ(Cells("octo.Vgr").at(8), QStringLiteral("オリジナル"));
    EXPECT_EQ(Cells("given.vgr").at(1), "F6");
    EXPECT_EQ(Cells("given.vgr").at(8), QStringLiteral("その他"));
    EXPECT_EQ(Cells(QStringLiteral("日本語.vgr")).at(8), QStringLiteral("クロス"));

    // The tree shows the folder and the drive box the file system that holds it.
    ASSERT_NE(w->DirectoryListBox1->currentItem(), nullptr);
    EXPECT_EQ(w->DirectoryListBox1->currentItem()->text(0),
              QString::fromStdString(games.Path.filename().string()));
    EXPECT_GE(w->DriveComboBox1->findText("/"), 0);
}

TEST_F(FileInfoTest, ColumnClicksSortAsTextBothWaysAndADirectionSurvivesARescan)
{
    Write("b.vgr", GameFile(0, 0, {}, 10, 54));
    Write("A.vgr", GameFile(0, 0, {}, 9, 55));
    Write("c.VGR", GameFile(0, 0, {}, 36, 28));
    Open();
    const int score = 4;

    ClickHeader(score);
    EXPECT_EQ(w->GetSortColumn(), score + 1);
    EXPECT_EQ(Column(score), (QStringList{"10-54", "36-28", "9-55"})); // text, not numbers
    ClickHeader(score);
    EXPECT_EQ(w->GetSortColumn(), -(score + 1));
    EXPECT_EQ(Column(score), (QStringList{"9-55", "36-28", "10-54"}));

    // A rescan lists the folder's own order again; the next click reverses the remembered sort.
    w->ScanFolder();
    EXPECT_EQ(w->GetSortColumn(), -(score + 1));
    ClickHeader(score);
    EXPECT_EQ(w->GetSortColumn(), score + 1);
    EXPECT_EQ(Column(score), (QStringList{"10-54", "36-28", "9-55"}));

    // Another column always starts ascending; letter case does not count.
    List()->setCurrentItem(Row("c.VGR"));
    ClickHeader(0);
    EXPECT_EQ(w->GetSortColumn(), 1);
    EXPECT_EQ(Column(0), (QStringList{"A.vgr", "b.vgr", "c.VGR"}));
    EXPECT_EQ(List()->currentItem(), Row("c.VGR")); // the selection stays with its row
    ClickHeader(0);
    EXPECT_EQ(Column(0), (QStringList{"c.VGR", "b.vgr", "A.vgr"}));
    ClickHeader(0);
    EXPECT_EQ(w->GetSortColumn(), 1);
}

TEST_F(FileInfoTest, DoubleClickOpensTheGameOnTheMainBoard)
{
    Write("game.vgr", GameFile(1, 0, {56, 64, 33}, 4, 2, {"", "", "Kuro", "Shiro"}));
    Write("other.vgr", GameFile(0, 0, {}));
    Open();

    // Nothing selected: a double click on the empty part of the list does nothing.
    DoubleClick(QPoint(10, List()->viewport()->height() - 5));
    EXPECT_EQ(board->GetEngine().GetMoveCount(), 0);

    DoubleClickRow("game.vgr");
    EXPECT_EQ(board->GetEngine().GetVariant(), 1);
    EXPECT_EQ(board->GetEngine().GetMoveString(), "G6e7D4");
    EXPECT_EQ(Child<QComboBox>(board.get(), "CBPlayer1")->currentText(), "Shiro");
    EXPECT_EQ(board->GetCurrentFile(), (games / "game.vgr").string());
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(w->isVisible()); // the list stays open
}

TEST_F(FileInfoTest, PopupMenuOpensTheSelectedGameAndIsOffWithoutASelection)
{
    Write("game.vgr", GameFile(0, 0, {37}));
    Open();
    emit w->PMenuInfo->aboutToShow();
    EXPECT_FALSE(w->pmnuOpenGame->isEnabled());

    List()->setCurrentItem(Row("game.vgr"));
    emit w->PMenuInfo->aboutToShow();
    EXPECT_TRUE(w->pmnuOpenGame->isEnabled());
    w->pmnuOpenGame->trigger();
    EXPECT_EQ(board->GetEngine().GetMoveString(), "F5");
}

TEST_F(FileInfoTest, AGameThatCannotBeOpenedAnyMoreIsReported)
{
    Write("gone.vgr", GameFile(0, 0, {37}));
    Open();
    fs::remove(games / "gone.vgr"); // the list shows the folder as it was at the last scan
    dialogs->ExpectMessageBox(MsgResult::Ok,
                              QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
    DoubleClickRow("gone.vgr");
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Caption, "Velmora");
    EXPECT_EQ(dialogs->Calls()[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs->Calls()[0].Buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs->Calls()[0].Owner, w);
    EXPECT_EQ(board->GetEngine().GetMoveCount(), 0);
    EXPECT_TRUE(board->GetCurrentFile().empty());
}

TEST_F(FileInfoTest, FolderTreeAndDriveChooseTheListedFolder)
{
    fs::create_directory(games / "sub");
    Write("top.vgr", GameFile(0, 0, {}));
    WriteBytes(games / "sub" / "inner.vgr", GameFile(0, 0, {}));
    Open();
    EXPECT_NE(Row("top.vgr"), nullptr);

    // Clicking the subfolder in the tree lists its files.
    QTreeWidgetItem* folder = w->DirectoryListBox1->currentItem();
    ASSERT_NE(folder, nullptr);
    folder->setExpanded(true);
    ASSERT_EQ(folder->childCount(), 1);
    w->DirectoryListBox1->scrollToItem(folder->child(0));
    // The name column is as wide as the longest name, so the click goes to the name's start.
    const QRect sub = w->DirectoryListBox1->visualItemRect(folder->child(0));
    QTest::mouseClick(w->DirectoryListBox1->viewport(), Qt::LeftButton, {},
                      QPoint(std::max(sub.left(), 0) + 20, sub.center().y()));
    EXPECT_EQ(w->GetDirectory(), (games / "sub").string());
    EXPECT_EQ(List()->topLevelItemCount(), 1);
    EXPECT_NE(Row("inner.vgr"), nullptr);

    // A folder that has gone gives way to its nearest parent.
    w->SetDirectory((games / "sub" / "gone").string());
    EXPECT_EQ(w->GetDirectory(), (games / "sub").string());

    // Choosing the root file system lists its top folder.
    w->DriveComboBox1->setCurrentIndex(-1); // the folder may lie on the root file system already
    w->DriveComboBox1->setCurrentIndex(w->DriveComboBox1->findText("/"));
    EXPECT_EQ(w->GetDirectory(), "/");
    EXPECT_EQ(w->DirectoryListBox1->topLevelItem(0)->text(0), "/");
    EXPECT_EQ(List()->topLevelItemCount(), 0);
}

TEST_F(FileInfoTest, TheFolderTreeFollowsFoldersMadeAndRemovedOnDisk)
{
    fs::create_directory(games / "b");
    Open();
    QTreeWidgetItem* folder = w->DirectoryListBox1->currentItem();
    ASSERT_NE(folder, nullptr);
    folder->setExpanded(true);
    auto names = [](const QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
        return texts;
    };
    auto waitFor = [&](const QTreeWidgetItem* item, const QStringList& expected) {
        return QTest::qWaitFor([&] { return names(item) == expected; }, 5000);
    };
    ASSERT_EQ(names(folder), QStringList{"b"});

    // Made while the window is open: listed in the tree's order, in a folder opened later too.
    fs::create_directory(games / "a");
    fs::create_directory(games / "c");
    EXPECT_TRUE(waitFor(folder, {"a", "b", "c"})) << names(folder).join(",").toStdString();
    QTreeWidgetItem* b = folder->child(1);
    b->setExpanded(true);
    EXPECT_EQ(b->childCount(), 0);
    fs::create_directory(games / "b" / "inner");
    EXPECT_TRUE(waitFor(b, {"inner"})) << names(b).join(",").toStdString();
    EXPECT_EQ(b->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // Removed: gone from the tree; nothing else changes, the listed folder stays.
    fs::remove(games / "a");
    EXPECT_TRUE(waitFor(folder, {"b", "c"})) << names(folder).join(",").toStdString();
    EXPECT_EQ(w->GetDirectory(), Folder());
    EXPECT_EQ(w->DirectoryListBox1->currentItem(), folder);

    // The listed folder itself removed: its nearest parent left is listed instead.
    w->SetDirectory((games / "b" / "inner").string());
    ASSERT_EQ(w->GetDirectory(), (games / "b" / "inner").string());
    fs::remove_all(games / "b");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->GetDirectory() == Folder(); }, 5000))
        << w->GetDirectory();
    QTreeWidgetItem* listed = w->DirectoryListBox1->currentItem();
    ASSERT_NE(listed, nullptr);
    listed->setExpanded(true);
    EXPECT_EQ(names(listed), QStringList{"c"});
}
