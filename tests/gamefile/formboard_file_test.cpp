#include "app/formboard.h"
#include "engine/gameboard.h"
#include "platform/imagewidget.h"
#include "platform/sjisconv.h"
#include "tests/engine/board_fixtures.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Given a main window on a fresh program folder with scripted dialogs, the file commands are
// triggered as the user would and the files, the board and the prompts are checked.
class FileCommandsTest : public MainWindowTest {
protected:
    void PlayOpening()
    {
        for (const char* m : {"F5", "d6", "C3"}) fixtures::Play(f->GetEngine(), m);
        f->RebuildView();
    }
    static QByteArray Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(FileCommandsTest, SaveAsksForANameOnceThenWritesWithoutQuestions)
{
    PlayOpening();
    dialogs->ExpectSaveFile({Path("game")});
    f->ActSave->trigger();
    EXPECT_EQ(f->GetCurrentFile(), Path("game.vgr"));
    const QByteArray first = Read(Path("game.vgr"));
    EXPECT_EQ(first.size(), 918);
    EXPECT_EQ(f->SaveDir, dir.path().toStdString());

    fixtures::Play(f->GetEngine(), "d3");
    f->ActSave->trigger(); // no dialog expected: a second one would fail the test
    EXPECT_NE(Read(Path("game.vgr")), first);
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(FileCommandsTest, SaveAsOverAnExistingFileAsksFirst)
{
    QFile existing(dir.filePath("old.vgr"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();

    // "old" is looked up as old.vgr: No keeps the dialog open, the next name is free.
    dialogs->ExpectSaveFile({Path("old"), Path("new")});
    dialogs->ExpectMessageBox(MsgResult::No,
                              QString::fromStdString(Path("old.vgr")) +
                                  QStringLiteral("\nこのファイルは既に存在します。\n上書きしますか？"));
    f->ActSaveAs->trigger();
    EXPECT_EQ(Read(Path("old.vgr")), "keep");
    EXPECT_EQ(f->GetCurrentFile(), Path("new.vgr"));
    EXPECT_EQ(dialogs->Calls()[1].Icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs->Calls()[1].Buttons, MsgButtons::YesNo);

    dialogs->ExpectSaveFile({Path("old.vgr")});
    dialogs->ExpectMessageBox(MsgResult::Yes);
    f->ActSaveAs->trigger();
    EXPECT_EQ(Read(Path("old.vgr")).size(), 918);
}

TEST_F(FileCommandsTest, OverwriteQuestionUsesEachDialogsExtension)
{
    for (const char* name : {"page.html", "pic.bmp"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(f->ConfirmOverwrite(Path("page"), "bmp")); // page.bmp does not exist
    dialogs->ExpectMessageBox(MsgResult::No);
    EXPECT_FALSE(f->ConfirmOverwrite(Path("page"), "html"));
    dialogs->ExpectMessageBox(MsgResult::Yes);
    EXPECT_TRUE(f->ConfirmOverwrite(Path("pic"), "bmp"));
    EXPECT_TRUE(f->ConfirmOverwrite(Path("pic.x"), "bmp")); // has an extension: pic.x is free
}

TEST_F(FileCommandsTest, OpenRestoresTheGameAndARefusedFileChangesNothing)
{
    PlayOpening();
    f->EditDate->setText("2001/05/12(土)");
    f->CBPlayer0->setEditText(QStringLiteral("黒田"));
    f->CBPlayer1->setEditText("Shiro");
    ASSERT_TRUE(f->SaveGame(Path("a.vgr")));
    f->StartNewGame(1, 0);
    f->CBPlayer0->setEditText("x");

    dialogs->ExpectOpenFile({Path("missing.vgr"), Path("a.vgr")});
    f->ActLoad->trigger();
    EXPECT_EQ(dialogs->Calls()[0].Refused, std::vector<std::string>{Path("missing.vgr")});
    EXPECT_EQ(f->GetEngine().GetMoveString(), "F5d6C3");
    EXPECT_EQ(f->CBPlayer0->currentText(), QStringLiteral("黒田"));
    EXPECT_EQ(f->CBPlayer1->currentText(), "Shiro");
    EXPECT_EQ(f->EditDate->text(), "2001/05/12(土)");
    EXPECT_EQ(f->GetCurrentFile(), Path("a.vgr"));
    EXPECT_EQ(f->ListMoves->count(), 4);

    QFile junk(dir.filePath("junk.vgr"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(400, 'x'));
    junk.close();
    dialogs->ExpectOpenFile({Path("junk.vgr")});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
    f->ActLoad->trigger();
    EXPECT_EQ(f->GetEngine().GetMoveString(), "F5d6C3");
    EXPECT_EQ(f->GetCurrentFile(), Path("a.vgr"));
}

TEST_F(FileCommandsTest, AFailedSaveSaysSoAndKeepsTheCurrentFile)
{
    dialogs->ExpectSaveFile({Path("nofolder/game.vgr")});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("ファイルにアクセスできません"));
    f->ActSave->trigger();
    EXPECT_TRUE(f->GetCurrentFile().empty());
}

TEST_F(FileCommandsTest, AutoSaveMovesTheGamesNamesToTheTopOfTheLists)
{
    f->SetPlayerList({"Alice", "Bob"});
    f->SetPlaceList({""});
    f->CBPlayer0->setEditText("bob");
    f->CBPlayer1->setEditText(QStringLiteral("鈴木"));
    f->CBPlace->setEditText(QStringLiteral("東京"));
    ASSERT_TRUE(f->SaveGame(Path("g.vgr")));
    const std::vector<std::string> players = f->GetPlayerList();
    ASSERT_GE(players.size(), 3u);
    EXPECT_EQ(FromSjis(players[0]), QStringLiteral("鈴木"));
    EXPECT_EQ(players[1], "Bob"); // the list's spelling wins
    EXPECT_EQ(f->CBPlayer0->currentText(), "Bob");
    EXPECT_EQ(FromSjis(f->GetPlaceList()[0]), QStringLiteral("東京"));
}

TEST_F(FileCommandsTest, ClosingWritesTheListsAndSettingsInOrder)
{
    f->SetPlayerList({"Alice"});
    f->LoadDir = "/tmp/load";
    f->findChild<QAction*>("MnuGuide")->trigger();
    f->close();
    const QByteArray ini = Read(Path("velmora.ini"));
    const QList<QByteArray> keys = {"AutoSaveData=1", "Guide=0", "BoardColor=16750848", "[File]",
                                    "LoadDir=/tmp/load", "SaveDir=", "AplDir=", "BmpDir="};
    qsizetype at = ini.indexOf("[Option]");
    ASSERT_GE(at, 0) << ini.toStdString();
    for (const auto& key : keys) {
        const qsizetype next = ini.indexOf(key, at);
        EXPECT_GT(next, at) << key.toStdString() << "\n" << ini.toStdString();
        at = next;
    }
    EXPECT_EQ(Read(Path("velply.dat")), "Alice\r\n");
    EXPECT_EQ(Read(Path("veltrn.dat")), "\r\n");

    // The next start reads them back.
    TFormBoard again;
    EXPECT_FALSE(again.GetEngine().GetGuide());
    EXPECT_EQ(again.LoadDir, "/tmp/load");
    EXPECT_EQ(again.CBPlayer1->itemText(0), "Alice");
}

TEST_F(FileCommandsTest, HeaderFieldsRefuseMoreThan63BytesAndUnencodableText)
{
    // Typing goes through the fields' validators one character at a time.
    auto type = [](QLineEdit* field, const QString& text) {
        field->clear();
        for (const QChar c : text) field->insert(c);
        return field->text();
    };
    EXPECT_EQ(type(f->EditDate, QString(70, 'a')).size(), 63);
    EXPECT_EQ(type(f->CBPlayer0->lineEdit(), QString(40, QChar(0x6771))).size(), 31); // 東: 2 bytes
    EXPECT_EQ(type(f->CBPlace->lineEdit(), QString("a") + QChar(0x00E9) + "b"), "ab");   // é
}

} // namespace
