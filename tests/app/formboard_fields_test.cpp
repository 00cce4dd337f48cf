// The header fields of the main window: the player and place boxes keep what the user typed,
// their lists change only where the program means them to, and every field shows the start of
// its text.
#include "platform/sjisconv.h"
#include "tests/platform/qt_printers.h"
#include "tests/support/mainwindowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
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
    std::vector<QComboBox*> Boxes() const { return {f->CBPlace, f->CBPlayer0, f->CBPlayer1}; }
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
        {f->CBPlayer0, "Tana", "Tanaka"},
        {f->CBPlayer1, QStringLiteral("佐藤"), QStringLiteral("佐藤健")},
        {f->CBPlace, QStringLiteral("東京"), QStringLiteral("東京都")},
        {f->CBPlayer0, "tanaka", ""}, // a name that differs only in case is another name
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
    Type(f->CBPlayer0, "Ta");
    QAbstractItemView* popup = f->CBPlayer0->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->model()->rowCount(), 2); // Tanaka and Tastet
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(f->CBPlayer0->currentText(), "Tastet");
}

TEST_F(HeaderFieldsTest, EnterAddsNothingToAnyList)
{
    f->SetAutoSave(false);
    const std::vector<QStringList> before = {Items(f->CBPlace), Items(f->CBPlayer0),
                                             Items(f->CBPlayer1)};
    for (QComboBox* box : Boxes()) {
        Type(box, QStringLiteral("新人"));
        Press(box, Qt::Key_Return);
        EXPECT_EQ(box->currentText(), QStringLiteral("新人")) << box->objectName().toStdString();
    }
    EXPECT_EQ(Items(f->CBPlace), before[0]);
    EXPECT_EQ(Items(f->CBPlayer0), before[1]);
    EXPECT_EQ(Items(f->CBPlayer1), before[2]);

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
    const std::vector<QLineEdit*> all = {f->EditDate, f->CBPlace->lineEdit(),
                                         f->CBPlayer0->lineEdit(), f->CBPlayer1->lineEdit()};
    f->EditDate->setFocus(); // the fields are set while the user's focus is elsewhere

    f->ShowGameHeader("1998/07/31 (final round, table one)", place, black, white);
    expectStarts("shown", all);

    // Saved with the names moved to the top of the lists, then opened again.
    f->SetAutoSave(true);
    ASSERT_TRUE(f->SaveGame(Path("long.vgr")));
    expectStarts("saved", all);
    f->ShowGameHeader("x", "y", "z", "w");
    ASSERT_TRUE(f->LoadGame(Path("long.vgr")));
    EXPECT_EQ(f->CBPlace->currentText(), place);
    expectStarts("opened", all);

    // The options dialog hands the lists back; the texts in the boxes stay and show their start.
    f->SetPlaceList({"", "Osaka"});
    f->SetPlayerList({""});
    EXPECT_EQ(f->CBPlayer1->currentText(), white);
    expectStarts("lists replaced",
                 {f->CBPlace->lineEdit(), f->CBPlayer0->lineEdit(), f->CBPlayer1->lineEdit()});
}

} // namespace
