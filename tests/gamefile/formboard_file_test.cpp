#include "app/formboard.h"
#include "engine/gameboard.h"
#include "gamefile/gamerecord.h"
#include "platform/imagewidget.h"
#include "platform/sjisconv.h"
#include "tests/engine/board_fixtures.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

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
    static void Store(const std::string& path, const std::string& bytes)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

TEST_F(FileCommandsTest, SaveAsksForANameOnceThenWritesWithoutQuestions)
{
    PlayOpening();
    dialogs->ExpectSaveFile({Path("game")});
    Child<QAction>(f, "ActSave")->trigger();
    EXPECT_EQ(f->GetCurrentFile(), Path("game.vgr"));
    const QByteArray first = Read(Path("game.vgr"));
    EXPECT_EQ(first.size(), 918);
    EXPECT_EQ(f->DialogFolders().Save, dir.path().toStdString());

    fixtures::Play(f->GetEngine(), "d3");
    Child<QAction>(f, "ActSave")->trigger(); // no dialog expected: a second one would fail the test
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
    dialogs->ExpectMessageBox(
        MsgResult::No, QString::fromStdString(Path("old.vgr")) +
                           QStringLiteral("\nこのファイルは既に存在します。\n上書きしますか？"));
    Child<QAction>(f, "ActSaveAs")->trigger();
    EXPECT_EQ(Read(Path("old.vgr")), "keep");
    EXPECT_EQ(f->GetCurrentFile(), Path("new.vgr"));
    EXPECT_EQ(dialogs->Calls()[1].Icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs->Calls()[1].Buttons, MsgButtons::YesNo);

    dialogs->ExpectSaveFile({Path("old.vgr")});
    dialogs->ExpectMessageBox(MsgResult::Yes);
    Child<QAction>(f, "ActSaveAs")->trigger();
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
    Child<QLineEdit>(f, "EditDate")->setText("2001/05/12(土)");
    Child<QComboBox>(f, "CBPlayer0")->setEditText(QStringLiteral("黒田"));
    Child<QComboBox>(f, "CBPlayer1")->setEditText("Shiro");
    ASSERT_TRUE(f->SaveGame(Path("a.vgr")));
    f->StartNewGame(1, 0);
    Child<QComboBox>(f, "CBPlayer0")->setEditText("x");

    dialogs->ExpectOpenFile({Path("missing.vgr"), Path("a.vgr")});
    Child<QAction>(f, "ActLoad")->trigger();
    EXPECT_EQ(dialogs->Calls()[0].Refused, std::vector<std::string>{Path("missing.vgr")});
    EXPECT_EQ(f->GetEngine().GetMoveString(), "F5d6C3");
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), QStringLiteral("黒田"));
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer1")->currentText(), "Shiro");
    EXPECT_EQ(Child<QLineEdit>(f, "EditDate")->text(), "2001/05/12(土)");
    EXPECT_EQ(f->GetCurrentFile(), Path("a.vgr"));
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->count(), 4);

    QFile junk(dir.filePath("junk.vgr"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(400, 'x'));
    junk.close();
    dialogs->ExpectOpenFile({Path("junk.vgr")});
    dialogs->ExpectMessageBox(MsgResult::Ok,
                              QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
    Child<QAction>(f, "ActLoad")->trigger();
    EXPECT_EQ(f->GetEngine().GetMoveString(), "F5d6C3");
    EXPECT_EQ(f->GetCurrentFile(), Path("a.vgr"));
}

TEST_F(FileCommandsTest, AFailedSaveSaysSoAndKeepsTheCurrentFile)
{
    dialogs->ExpectSaveFile({Path("nofolder/game.vgr")});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("ファイルにアクセスできません"));
    Child<QAction>(f, "ActSave")->trigger();
    EXPECT_TRUE(f->GetCurrentFile().empty());
}

TEST_F(FileCommandsTest, AutoSaveMovesTheGamesNamesToTheTopOfTheLists)
{
    f->SetPlayerList({"Alice", "Bob"});
    f->SetPlaceList({""});
    Child<QComboBox>(f, "CBPlayer0")->setEditText("bob");
    Child<QComboBox>(f, "CBPlayer1")->setEditText(QStringLiteral("鈴木"));
    Child<QComboBox>(f, "CBPlace")->setEditText(QStringLiteral("東京"));
    ASSERT_TRUE(f->SaveGame(Path("g.vgr")));
    const std::vector<std::string> players = f->GetPlayerList();
    ASSERT_GE(players.size(), 3u);
    EXPECT_EQ(FromSjis(players[0]), QStringLiteral("鈴木"));
    EXPECT_EQ(players[1], "Bob"); // the list's spelling wins
    EXPECT_EQ(Child<QComboBox>(f, "CBPlayer0")->currentText(), "Bob");
    EXPECT_EQ(FromSjis(f->GetPlaceList()[0]), QStringLiteral("東京"));
}

TEST_F(FileCommandsTest, ClosingWritesTheListsAndSettingsInOrder)
{
    f->SetPlayerList({"Alice"});
    f->DialogFolders().Load = "/tmp/load";
    f->findChild<QAction*>("MnuGuide")->trigger();
    f->close();
    const QByteArray ini = Read(Path("velmora.ini"));
    const QList<QByteArray> keys = {"AutoSaveData=1",
                                    "Guide=0",
                                    "BoardColor=16750848",
                                    "[File]",
                                    "LoadDir=/tmp/load",
                                    "SaveDir=",
                                    "AplDir=",
                                    "BmpDir="};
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
    EXPECT_EQ(again.DialogFolders().Load, "/tmp/load");
    EXPECT_EQ(Child<QComboBox>(&again, "CBPlayer1")->itemText(0), "Alice");
}

TEST_F(FileCommandsTest, HeaderFieldsRefuseMoreThan63BytesAndUnencodableText)
{
    // Typing goes through the fields' validators one character at a time.
    auto type = [](QLineEdit* field, const QString& text) {
        field->clear();
        for (const QChar c : text) field->insert(c);
        return field->text();
    };
    EXPECT_EQ(type(Child<QLineEdit>(f, "EditDate"), QString(70, 'a')).size(), 63);
    EXPECT_EQ(type(Child<QComboBox>(f, "CBPlayer0")->lineEdit(), QString(40, QChar(0x6771))).size(),
              31); // 東: 2 bytes
    EXPECT_EQ(type(Child<QComboBox>(f, "CBPlace")->lineEdit(), QString("a") + QChar(0x00E9) + "b"),
              "ab"); // é
}

} // namespace

namespace {

// Lists as other programs leave them: UTF-8, Shift-JIS, bytes that are no text at all, a lead
// byte without its trail byte, and the empty name; every line ended as the program writes it.
const std::string Utf8Name = "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E"; // 山田太郎
const std::string SjisName = "\x8E\x52\x93\x63";                                 // 山田
std::string BinaryLine()
{
    std::string line;
    for (int b = 0x80; b <= 0xFF; ++b) line += static_cast<char>(b);
    for (int b = 1; b < 0x20; ++b)
        if (b != '\r' && b != '\n') line += static_cast<char>(b);
    return line;
}
const std::vector<std::string> OddNames = {Utf8Name, SjisName, BinaryLine(), "\x81", "", "Tokyo"};

std::string Lines(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

class NameListFilesTest : public FileCommandsTest {
protected:
    // The lists on the disk, and a main window that starts with them.
    void StartWith(const std::vector<std::string>& players, const std::vector<std::string>& places)
    {
        Store(Path("velply.dat"), Lines(players));
        Store(Path("veltrn.dat"), Lines(places));
        form = std::make_unique<TFormBoard>();
        f = form.get();
    }
    std::string Stored(const char* name) const { return Read(Path(name)).toStdString(); }
};

} // namespace

TEST_F(NameListFilesTest, ListsNobodyTouchedGoBackByteForByte)
{
    StartWith(OddNames, {"Paris", BinaryLine(), SjisName});
    f->SaveAtClose();
    EXPECT_EQ(Stored("velply.dat"), Lines(OddNames));
    EXPECT_EQ(Stored("veltrn.dat"), Lines({"Paris", BinaryLine(), SjisName}));
}

TEST_F(NameListFilesTest, OnlyTheEntryTheUserChangedIsConverted)
{
    StartWith(OddNames, {"Paris"});
    // The user renames one entry and adds one; the others keep their bytes.
    Child<QComboBox>(f, "CBPlayer0")->setItemText(2, QStringLiteral("鈴木"));
    std::vector<std::string> players = f->GetPlayerList();
    players.push_back(ToSjis(QStringLiteral("新人")));
    f->SetPlayerList(players);
    f->SaveAtClose();
    std::vector<std::string> expected = OddNames;
    expected[2] = "\x97\xE9\x96\xD8";       // 鈴木 in Shift-JIS
    expected.push_back("\x90\x56\x90\x6C"); // 新人
    EXPECT_EQ(Stored("velply.dat"), Lines(expected));
}

TEST_F(NameListFilesTest, ANamePickedFromTheListIsSavedAsTheListHoldsIt)
{
    StartWith(OddNames, {"Paris"});
    Child<QComboBox>(f, "CBPlayer0")
        ->setCurrentIndex(0); // the UTF-8 name, shown with replacement characters
    Child<QComboBox>(f, "CBPlayer1")->setCurrentIndex(1);
    ASSERT_TRUE(f->SaveGame(Path("game.vgr")));
    GameRecordFile record;
    ASSERT_TRUE(ReadGameFile(Path("game.vgr"), record));
    EXPECT_EQ(record.Texts.BlackName, Utf8Name);
    EXPECT_EQ(record.Texts.WhiteName, SjisName);
    // AutoSave moved them to the front as they were, without adding a mangled copy.
    f->SaveAtClose();
    std::vector<std::string> expected = OddNames;
    std::rotate(expected.begin(), expected.begin() + 1, expected.begin() + 2);
    EXPECT_EQ(Stored("velply.dat"), Lines(expected));
}

TEST_F(FileCommandsTest, AShiftJisNamedGameOpensFromTheCommandLineAndSavesUnderItsName)
{
    // The name of a game from a Windows archive: "棋譜" in Shift-JIS, no UTF-8 at all.
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/\x8a\xfa\x95\x88sjis-name.vgr";
    PlayOpening();
    ASSERT_TRUE(f->SaveGame(path));
    form = std::make_unique<TFormBoard>(); // a fresh start, with no current file
    f = form.get();

    std::string program = "velmora", argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    f->OpenCommandLineFile(2, argv); // a prompt here would fail the test
    EXPECT_EQ(f->GetCurrentFile(), path);
    EXPECT_EQ(f->GetEngine().GetMoveCount(), 3);

    fixtures::Play(f->GetEngine(), "d3");
    Child<QAction>(f, "ActSave")->trigger();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vgr") names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"\x8a\xfa\x95\x88sjis-name.vgr"});
    form = std::make_unique<TFormBoard>();
    f = form.get();
    ASSERT_TRUE(f->LoadGame(path));
    EXPECT_EQ(f->GetEngine().GetMoveCount(), 4);
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(FileCommandsTest, ACommandLineFileThatCannotBeOpenedIsTold)
{
    std::string program = "velmora", argument = Path("missing.vgr");
    char* argv[] = {program.data(), argument.data(), nullptr};
    dialogs->ExpectMessageBox(MsgResult::Ok,
                              QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
    f->OpenCommandLineFile(2, argv);
    f->OpenCommandLineFile(1, argv); // no file named: nothing to do
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

namespace {

// Counts the opens of, and the renames onto, the files of a folder, as the kernel reports them.
class FolderEvents {
public:
    explicit FolderEvents(const std::string& folder) : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (Fd >= 0) inotify_add_watch(Fd, folder.c_str(), IN_OPEN | IN_MOVED_TO);
    }
    ~FolderEvents()
    {
        if (Fd >= 0) close(Fd);
    }
    bool IsWatching() const { return Fd >= 0; }
    struct TCounts {
        int Opens = 0;
        int Replacements = 0;
    };
    // What happened to the file since the last call.
    TCounts Take(const std::string& name)
    {
        TCounts counts;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(Fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && name == e->name) {
                    if (e->mask & IN_OPEN) ++counts.Opens;
                    if (e->mask & IN_MOVED_TO) ++counts.Replacements;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return counts;
    }

private:
    int Fd;
};

} // namespace

TEST_F(FileCommandsTest, TheSettingsFileIsReadOnceAtStartAndWrittenOnceAtClose)
{
    // Lines the program does not know, one of them long, are kept byte for byte.
    const std::string unknown = "; kept\r\n[Other]\r\nBlob=" + std::string(1 << 20, 'x') + "\r\n";
    const std::string ini = unknown + "[Option]\r\nGuide=1\r\nBoardColor=255\r\n";
    Store(Path("velmora.ini"), ini);
    FolderEvents events(dir.path().toStdString());
    ASSERT_TRUE(events.IsWatching());

    form = std::make_unique<TFormBoard>();
    f = form.get();
    EXPECT_EQ(f->GetEngine().GetBoardColor(), 255);
    const FolderEvents::TCounts start = events.Take("velmora.ini");
    EXPECT_EQ(start.Opens, 1);
    EXPECT_EQ(start.Replacements, 0);

    f->DialogFolders().Load = "/games";
    f->SaveAtClose();
    const FolderEvents::TCounts close = events.Take("velmora.ini");
    EXPECT_EQ(close.Opens, 1); // read, then the new file is written beside it and renamed
    EXPECT_EQ(close.Replacements, 1);
    const std::string stored = Read(Path("velmora.ini")).toStdString();
    EXPECT_TRUE(stored.starts_with(unknown + "[Option]\r\nGuide=1\r\nBoardColor=255\r\n"));
    EXPECT_NE(stored.find("LoadDir=/games\r\n"), std::string::npos);
}
