// The header fields of the main window: the player and place boxes keep what the user typed,
// their lists change only where the program means them to, and every field shows the start of
// its text.
#include "engine/gameboard.h"
#include "platform/sjisconv.h"
#include "tests/export/game_fixtures.h"
#include "tests/platform/qt_printers.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

class HeaderFieldsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        f->SetPlayerList({"", "Tanaka", ToSjis(QStringLiteral("佐藤健")), "Tastet"});
        f->SetPlaceList({"", "Osaka", ToSjis(QStringLiteral("東京都"))});
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    std::vector<QComboBox*> Boxes() const
    {
        return {Child<QComboBox>(f, "CBPlace"), Child<QComboBox>(f, "CBPlayer0"),
                Child<QComboBox>(f, "CBPlayer1")};
    }
    // The text as the user enters it: Latin letters key by key, Japanese committed by the input
    // method, as a Japanese keyboard delivers it.
    static void Type(QComboBox* box, const QString& text)
    {
        box->setFocus();
        box->lineEdit()->clear();
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(box->lineEdit(), text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box->lineEdit(), &commit);
    }
    // Where a key goes: the suggestion list while it is open (it holds the keyboard), else the
    // field.
    static void Press(QComboBox* box, Qt::Key key)
    {
        QAbstractItemView* popup = box->completer()->popup();
        QTest::keyClick(popup->isVisible() ? static_cast<QWidget*>(popup) : box->lineEdit(), key);
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
};

TEST_F(HeaderFieldsTest, ACompletionNeverReplacesWhatWasTyped)
{
    struct Case {
        QComboBox* box;
        QString typed;
        QString offered; // the suggestion the pop-up list shows first
    };
    const Case cases[] = {
        {Child<QComboBox>(f, "CBPlayer0"), "Tana", "Tanaka"},
        {Child<QComboBox>(f, "CBPlayer1"), QStringLiteral("佐藤"), QStringLiteral("佐藤健")},
        {Child<QComboBox>(f, "CBPlace"), QStringLiteral("東京"), QStringLiteral("東京都")},
        {Child<QComboBox>(f, "CBPlayer0"), "tanaka",
         ""}, // a name that differs only in case is another name
    };
    for (const Case& c : cases) {
        const std::string label = c.typed.toStdString();
        Type(c.box, c.typed);
        EXPECT_EQ(c.box->currentText(), c.typed) << label;
        EXPECT_FALSE(c.box->lineEdit()->hasSelectedText()) << label; // nothing filled in
        if (!c.offered.isEmpty()) {
            EXPECT_TRUE(c.box->completer()->popup()->isVisible()) << label;
            EXPECT_EQ(c.box->completer()->currentCompletion(), c.offered) << label;
        }
        // Leaving the field (Tab) or confirming it (Enter) keeps the text as typed.
        Press(c.box, Qt::Key_Return);
        EXPECT_EQ(c.box->currentText(), c.typed) << label;
        Type(c.box, c.typed);
        Press(c.box, Qt::Key_Tab);
        EXPECT_EQ(c.box->currentText(), c.typed) << label;
        EXPECT_FALSE(c.box->completer()->popup()->isVisible()) << label;
    }
}

TEST_F(HeaderFieldsTest, ASuggestionPickedFromTheListIsTaken)
{
    Type(Child<QComboBox>(f, "CBPlayer0"), "Ta");
    QAbstractItemView* popup = Child<QComboBox>(f, "CBPlayer0")->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->model()->rowCount(), 2); // Tanaka and Tastet
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), "Tastet");
}

TEST_F(HeaderFieldsTest, EnterAddsNothingToAnyList)
{
    f->SetAutoSave(false);
    const std::vector<QStringList> before = {Items(Child<QComboBox>(f, "CBPlace")),
                                             Items(Child<QComboBox>(f, "CBPlayer0")),
                                             Items(Child<QComboBox>(f, "CBPlayer1"))};
    for (QComboBox* box : Boxes()) {
        Type(box, QStringLiteral("新人"));
        Press(box, Qt::Key_Return);
        EXPECT_EQ(box->currentText(), QStringLiteral("新人")) << box->objectName().toStdString();
    }
    EXPECT_EQ(Items(Child<QComboBox>(f, "CBPlace")), before[0]);
    EXPECT_EQ(Items(Child<QComboBox>(f, "CBPlayer0")), before[1]);
    EXPECT_EQ(Items(Child<QComboBox>(f, "CBPlayer1")), before[2]);

    // Nor does the name reach the list files at close.
    f->SaveAtClose();
    for (const char* file : {"velply.dat", "veltrn.dat"}) {
        QFile list(dir.filePath(file));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << file;
        EXPECT_FALSE(list.readAll().contains(QByteArray::fromStdString(ToSjis("新人")))) << file;
    }
}

TEST_F(HeaderFieldsTest, EveryFieldShowsTheStartOfALongText)
{
    const QString place = "Torneo Internazionale Citta di Genova, finale";
    const QString black = "Bartholomew Fitzgerald-Montgomery";
    const QString white = QStringLiteral("長谷川こずえ・ヴァンデンベルグ");
    auto expectStarts = [&](const char* when, std::vector<QLineEdit*> fields) {
        for (QLineEdit* field : fields) {
            EXPECT_FALSE(field->text().isEmpty()) << when;
            EXPECT_EQ(field->cursorPosition(), 0)
                << when << ": " << field->parentWidget()->objectName().toStdString();
        }
    };
    const std::vector<QLineEdit*> all = {
        Child<QLineEdit>(f, "EditDate"), Child<QComboBox>(f, "CBPlace")->lineEdit(),
        Child<QComboBox>(f, "CBPlayer0")->lineEdit(), Child<QComboBox>(f, "CBPlayer1")->lineEdit()};
    Child<QLineEdit>(f, "EditDate")
        ->setFocus(); // the fields are set while the user's focus is elsewhere

    f->ShowGameHeader("1998/07/31 (final round, table one)", place, black, white);
    expectStarts("shown", all);

    // Saved with the names moved to the top of the lists, then opened again.
    f->SetAutoSave(true);
    ASSERT_TRUE(f->SaveGame(Path("long.vgr")));
    expectStarts("saved", all);
    f->ShowGameHeader("x", "y", "z", "w");
    ASSERT_TRUE(f->LoadGame(Path("long.vgr")));
    EXPECT_EQ(Child<QComboBox>(f, "CBPlace")->currentText(), place);
    expectStarts("opened", all);

    // The options dialog hands the lists back; the texts in the boxes stay and show their start.
    f->SetPlaceList({"", "Osaka"});
    f->SetPlayerList({""});
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer1")->currentText(), white);
    expectStarts("lists replaced", {Child<QComboBox>(f, "CBPlace")->lineEdit(),
                                    Child<QComboBox>(f, "CBPlayer0")->lineEdit(),
                                    Child<QComboBox>(f, "CBPlayer1")->lineEdit()});
}

// The panel on every board, with a whole 100-move game in the move list.
class PanelMetricsTest : public MainWindowTest {
protected:
    void PlayFullGame(int variant)
    {
        for (uint32_t seed = 1; seed < 500; ++seed) {
            f->GetEngine().NewGame(variant, 2);
            fixtures::PlayRandomMoves(f->GetEngine(), seed);
            if (f->GetEngine().GetMoveCount() == TGameBoard::SquaresOf(variant) &&
                fixtures::HasPass(f->GetEngine()))
                break;
        }
        f->RebuildView();
        f->Redraw();
    }
};

TEST_F(PanelMetricsTest, EveryLineFitsTheMoveListAndEveryGlyphItsBox)
{
    f->show();
    for (int variant : {0, 1, 2}) {
        PlayFullGame(variant);
        const std::string board = "board " + std::to_string(variant);
        const int lines = Child<QListWidget>(f, "ListMoves")->count();
        ASSERT_GT(lines, TGameBoard::SquaresOf(variant) - 12) << board;
        ASSERT_TRUE(Child<QListWidget>(f, "ListMoves")->verticalScrollBar()->isVisible()) << board;

        // No sideways scrolling: the widest line fits beside the vertical scroll bar.
        EXPECT_FALSE(Child<QListWidget>(f, "ListMoves")->horizontalScrollBar()->isVisible())
            << board;
        EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->horizontalScrollBar()->maximum(), 0) << board;
        const QFontMetrics list(Child<QListWidget>(f, "ListMoves")->font());
        const int viewport = Child<QListWidget>(f, "ListMoves")->viewport()->width();
        bool passShown = false;
        for (int i = 0; i < lines; ++i) {
            const QString text = Child<QListWidget>(f, "ListMoves")->item(i)->text();
            passShown = passShown || text.endsWith(QStringLiteral("パス"));
            EXPECT_LT(list.horizontalAdvance(text), viewport)
                << board << ": " << text.toStdString();
            // Each row is a whole line of the font high, "開始" and the tail of "g3" included.
            const QRect row = Child<QListWidget>(f, "ListMoves")
                                  ->visualItemRect(Child<QListWidget>(f, "ListMoves")->item(i));
            EXPECT_GE(row.height(), list.height()) << board << ": " << text.toStdString();
            EXPECT_LE(row.width(), viewport) << board;
        }
        EXPECT_TRUE(passShown) << board;
        EXPECT_TRUE(Child<QListWidget>(f, "ListMoves")
                        ->item(lines - 1)
                        ->text()
                        .startsWith(QString::number(lines - 1)))
            << board;
        EXPECT_LT(list.horizontalAdvance(QStringLiteral("100: J10")), viewport) << board;

        // Labels as high as their font's lines, clear of the fields below them.
        struct Pair {
            QWidget* label;
            QWidget* field;
        };
        for (const Pair& p :
             {Pair{Child<QLabel>(f, "Label3"), Child<QLineEdit>(f, "EditDate")},
              Pair{Child<QLabel>(f, "Label5"), Child<QComboBox>(f, "CBPlace")},
              Pair{Child<QLabel>(f, "Label1"), Child<QComboBox>(f, "CBPlayer0")},
              Pair{Child<QLabel>(f, "LabelScore0"), Child<QComboBox>(f, "CBPlayer0")},
              Pair{Child<QLabel>(f, "Label2"), Child<QComboBox>(f, "CBPlayer1")},
              Pair{Child<QLabel>(f, "LabelScore1"), Child<QComboBox>(f, "CBPlayer1")},
              Pair{Child<QComboBox>(f, "CBPlayer1"), Child<QListWidget>(f, "ListMoves")}}) {
            const std::string name = p.label->objectName().toStdString();
            EXPECT_GE(p.label->height(), QFontMetrics(p.label->font()).height()) << name;
            EXPECT_LE(p.label->geometry().bottom(), p.field->geometry().top()) << name;
        }
        EXPECT_GE(Child<QLineEdit>(f, "EditDate")->height(),
                  QFontMetrics(Child<QLineEdit>(f, "EditDate")->font()).height())
            << board;
        EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->geometry().bottom(),
                  Child<QFrame>(f, "PanelGame")->height() - 1)
            << board;
    }
}

} // namespace
