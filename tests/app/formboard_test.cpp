#include "app/formboard.h"
#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"
#include "tests/support/menu_keys.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A main window whose program folder is a fresh temporary folder.
class FormBoardTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TFormBoard> form;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("VELMORA_PROGRAM_DIR"); }

    void WriteIni(const QByteArray& text)
    {
        QFile f(dir.filePath("velmora.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    TFormBoard& Form()
    {
        if (!form) form = std::make_unique<TFormBoard>();
        return *form;
    }
    QStringList Lines()
    {
        QStringList lines;
        for (int i = 0; i < Child<QListWidget>(&Form(), "ListMoves")->count(); ++i)
            lines << Child<QListWidget>(&Form(), "ListMoves")->item(i)->text();
        return lines;
    }
};

TEST_F(FormBoardTest, StartsWithAStandardCrossGameAndDefaults)
{
    TFormBoard& f = Form();
    EXPECT_EQ(f.windowTitle(), "Velmora");
    EXPECT_EQ(f.GetEngine().GetVariant(), 0);
    EXPECT_EQ(f.GetEngine().GetSetup(), 0);
    EXPECT_EQ(Child<TBoardView>(&f, "ImageGameBoard")->width(), 281);
    EXPECT_EQ(Child<TBoardView>(&f, "ImageGameBoard")->height(), 281);
    EXPECT_EQ(Lines(), QStringList{"開始"});
    EXPECT_EQ(Child<QListWidget>(&f, "ListMoves")->currentRow(), 0);
    EXPECT_EQ(Child<QLabel>(&f, "LabelScore0")->text(), "2");
    EXPECT_EQ(Child<QLabel>(&f, "LabelScore1")->text(), "2");
    EXPECT_TRUE(Child<QAction>(&f, "MnuGuide")->isChecked());
    EXPECT_TRUE(f.GetEngine().GetGuide());
    EXPECT_EQ(f.GetEngine().GetBoardColor(), 0xFF9900);
    EXPECT_TRUE(f.GetAutoSave());
    EXPECT_EQ(f.DialogFolders().Load, dir.path().toStdString());
    EXPECT_EQ(f.DialogFolders().Save, dir.path().toStdString());
    EXPECT_EQ(Child<QComboBox>(&f, "CBPlayer0")->count(), 1);
    EXPECT_EQ(Child<QComboBox>(&f, "CBPlayer1")->count(), 1);
    EXPECT_EQ(Child<QComboBox>(&f, "CBPlace")->count(), 1);
    EXPECT_EQ(Child<QComboBox>(&f, "CBPlace")->itemText(0), "");
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2}\\([日月火水木金土]\\)$")
                    .match(Child<QLineEdit>(&f, "EditDate")->text())
                    .hasMatch())
        << Child<QLineEdit>(&f, "EditDate")->text().toStdString();
    // Black to move: the marker stands left of "黒".
    EXPECT_EQ(Child<QLabel>(&f, "ShapeTurn")->x() + Child<QLabel>(&f, "ShapeTurn")->width(),
              Child<QLabel>(&f, "Label1")->x());
}

TEST_F(FormBoardTest, ReadsItsSettings)
{
    WriteIni("[Option]\r\nGuide=0\r\nBoardColor=255\r\nAutoSaveData=0\r\n[File]\r\nLoadDir=/tmp/"
             "games\r\n");
    TFormBoard& f = Form();
    EXPECT_FALSE(Child<QAction>(&f, "MnuGuide")->isChecked());
    EXPECT_EQ(f.GetEngine().GetBoardColor(), 255);
    EXPECT_FALSE(f.GetAutoSave());
    EXPECT_EQ(f.DialogFolders().Load, "/tmp/games");
    // The playing area shows the colour read.
    EXPECT_EQ(PixelRef(BoardPicture(&f), 28 + 5, 28 + 5), 255);
}

TEST_F(FormBoardTest, LayoutFollowsTheBoardSize)
{
    TFormBoard& f = Form();
    const struct {
        int variant, image;
    } cases[] = {{1, 337}, {2, 337}, {0, 281}};
    for (const auto& c : cases) {
        f.StartNewGame(c.variant, 0);
        EXPECT_EQ(Child<TBoardView>(&f, "ImageGameBoard")->width(), c.image);
        EXPECT_EQ(Child<TBoardView>(&f, "ImageGameBoard")->height(), c.image);
        EXPECT_EQ(Child<QFrame>(&f, "PanelGame")->x(), 8 + c.image + 8);
        // The panel reaches down to the board's bottom, or further where the move list needs
        // room for eight lines; the window ends 8 pixels below the lower of the two.
        const int panelBottom =
            Child<QFrame>(&f, "PanelGame")->y() + Child<QFrame>(&f, "PanelGame")->height();
        EXPECT_GE(panelBottom, 36 + c.image);
        const int row = Child<QListWidget>(&f, "ListMoves")->sizeHintForRow(0);
        const int listInside = Child<QListWidget>(&f, "ListMoves")->height() -
                               2 * Child<QListWidget>(&f, "ListMoves")->frameWidth();
        EXPECT_GE(listInside, 8 * row);
        if (panelBottom > 36 + c.image) {
            EXPECT_LT(listInside, 9 * row) << "no more room than needed";
        }
        EXPECT_EQ(Child<QFrame>(&f, "PanelEdit")->x(), Child<QFrame>(&f, "PanelGame")->x());
        EXPECT_EQ(Child<QListWidget>(&f, "ListMoves")->y() +
                      Child<QListWidget>(&f, "ListMoves")->height(),
                  Child<QFrame>(&f, "PanelGame")->height());
        EXPECT_EQ(f.centralWidget()->width(), Child<QFrame>(&f, "PanelGame")->x() + 153 + 8);
        EXPECT_EQ(f.centralWidget()->height(), panelBottom + 8);
    }
}

// The 10 x 10 boards show a 337-pixel image of a 336-pixel panel: its last column and row are the
// margin's colour like the rest of the edge, not a stripe of unpainted image.
TEST_F(FormBoardTest, TheBoardImageHasNoStripeAtItsEdges)
{
    TFormBoard& f = Form();
    for (int variant : {1, 2, 0}) {
        f.StartNewGame(variant, 0);
        const QImage image = BoardPicture(&f);
        const int last = Child<TBoardView>(&f, "ImageGameBoard")->width() - 1;
        const int margin = PixelRef(image, 1, 1);
        for (int i = 0; i <= last; i += 8) {
            EXPECT_EQ(PixelRef(image, last, i), margin) << "variant " << variant << " row " << i;
            EXPECT_EQ(PixelRef(image, i, last), margin) << "variant " << variant << " column " << i;
        }
    }
}

TEST_F(FormBoardTest, BoardImageAndSquareAtAgree)
{
    TFormBoard& f = Form();
    const QImage image = BoardPicture(&f);
    // Centre of E4 (black) and D4 (white) in the drawn image.
    EXPECT_EQ(f.GetEngine().SquareAt(28 + 4 * 28 + 14, 28 + 3 * 28 + 14), 28);
    EXPECT_EQ(PixelRef(image, 28 + 4 * 28 + 14, 28 + 3 * 28 + 14), 0);
    EXPECT_EQ(PixelRef(image, 28 + 3 * 28 + 14, 28 + 3 * 28 + 14), 0xFFFFFF);
    EXPECT_EQ(f.GetEngine().SquareAt(10, 10), -1);
    EXPECT_EQ(f.GetEngine().SquareAt(28 + 8 * 28 + 2, 40), -1);
}

TEST_F(FormBoardTest, RebuildViewListsMovesAndPassesAndSetsTheAppletCommands)
{
    TFormBoard& f = Form();
    TGameBoard& e = f.GetEngine();
    const auto cells = fixtures::Cells(".OX....."
                                       "........"
                                       "........"
                                       "........"
                                       "........"
                                       "......OX"
                                       "........"
                                       "........");
    e.LoadBoard(0, cells.data(), 1);
    e.PlayMove(0, 0, 1);
    e.PlayMove(5, 5, 1);
    f.RebuildView();
    EXPECT_EQ(Lines(), (QStringList{"開始", " 1: A1", " 2:パス", " 3: F6"}));
    EXPECT_EQ(f.LinePosition(2), 1);
    EXPECT_EQ(Child<QListWidget>(&f, "ListMoves")->currentRow(), 3);
    EXPECT_TRUE(Child<QAction>(&f, "MnuApplet")->isEnabled());

    const struct {
        int variant, setup;
        bool applet;
    } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 0, false}, {2, 1, false}};
    for (const auto& c : cases) {
        f.StartNewGame(c.variant, c.setup);
        EXPECT_EQ(Child<QAction>(&f, "MnuApplet")->isEnabled(), c.applet);
        EXPECT_EQ(Child<QAction>(&f, "Mnu_CopyApplet")->isEnabled(), c.applet);
    }
}

TEST(DateText, ShowsTheWeekday)
{
    EXPECT_EQ(DateText(2001, 5, 12, 6), "2001/05/12(土)");
    EXPECT_EQ(DateText(2026, 12, 27, 0), "2026/12/27(日)");
}

TEST_F(FormBoardTest, EveryMenuItemHasItsCaption)
{
    TFormBoard& f = Form();
    const struct {
        const char* name;
        const char* caption;
    } items[] = {
        {"NewGameCross", "クロス(&C)"},
        {"N10x10Oct", "オクト(&O)"},
        {"Open1", "開く(&O)"},
        {"SaveAs", "名前を付けて保存(&A)"},
        {"MnuBitMap", "ビットマップ(&B)"},
        {"Exit1", "終了(&X)"},
        {"Mnu_Paste", "棋譜を貼り付け(&P)"},
        {"Mnu_GoBack", "１手戻す(&B)"},
        {"Mnu_ReflectUp", "／"},
        {"Mnu_EditBoard", "盤の編集(&E)"},
        {"MnuSolitare", "終盤問題(&S)"},
        {"Mnu_SetTop", "常に手前に表示(&T)"},
        {"Mnu_ReadHelp", "ヘルプ(&H)"},
        {"Mnu_About", "バージョン情報(&A)"},
        {"Ch10x10", "パーフェクト(&P)"},
    };
    for (const auto& item : items) {
        auto* a = f.findChild<QAction*>(item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(item.caption)) << item.name;
    }
    EXPECT_EQ(f.findChild<QAction*>("Mnu_GoBack")->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(f.findChild<QAction*>("Mnu_GoForward")->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(Child<QAction>(&f, "ActGoStart")->toolTip(), "最初の局面へ");
}

TEST_F(FormBoardTest, NoTwoItemsOfAMenuShareAnAccessKey)
{
    EXPECT_EQ(SharedAccessKeys(Form()).join("; ").toStdString(), "");
}

} // namespace
