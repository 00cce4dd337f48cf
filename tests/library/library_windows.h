#pragma once

// The three windows the library needs (main window, library window, selection dialog), created
// as the program creates them on a temporary program folder whose settings point the selection
// dialog at a small WTHOR folder written by the test, with scripted dialogs.

#include "app/formboard.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "tests/library/wthor_fixtures.h"
#include "tests/platform/fakedialogs.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace libwin {

// Players in file order; sorted for display they read alice, Bob, Clément, Zoe.
inline const std::vector<std::string> Players = {"Zoe", "alice", "Bob", "Cl\xE9ment"};
enum { Zoe, Alice, Bob, Clement };
// Tournaments in file order; sorted: Berlin, Coupe, Open.
inline const std::vector<std::string> Tournaments = {"Open", "Coupe", "Berlin"};
enum { Open, Coupe, Berlin };

inline wthorfix::Game G(int tournament, int black, int white, int discs, const char* line)
{
    return {tournament, black, white, discs, wthorfix::StoredLine(line)};
}

// Five games in two files, all opening with F5: after F5 the next moves are D6 three times,
// F4 and F6 once each. In move order they are g4, g5, g1, g2, g3.
inline const wthorfix::Game G1 = G(Open, Alice, Bob, 40, "F5D6C3D3C4");
inline const wthorfix::Game G2 = G(Coupe, Bob, Zoe, 30, "F5D6C5");
inline const wthorfix::Game G3 = G(Berlin, Clement, Alice, 32, "F5F6E6F4");
inline const wthorfix::Game G4 = G(Open, Zoe, Clement, 36, "F5F4");
inline const wthorfix::Game G5 = G(Coupe, Alice, Zoe, 20, "F5D6C3D3C4F4");

class LibraryWindowsTest : public testing::Test {
protected:
    QTemporaryDir programDir;
    wthorfix::TempFolder data;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TFormBoard> board;
    std::unique_ptr<TFormLib> lib;
    std::unique_ptr<TFormSelectGame> select;

    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        qputenv("VELMORA_PROGRAM_DIR", programDir.path().toUtf8());
        // The name files in the letter case of the public database.
        data.Write("WTHOR.JOU", wthorfix::NameFile(Players, 20));
        data.Write("WTHOR.TRN", wthorfix::NameFile(Tournaments, 26));
        data.Write("b.wtb", wthorfix::GameFile({G3, G4, G5}, 1999));
        data.Write("A.WTB", wthorfix::GameFile({G1, G2}, 2001));
        data.Write("c.wtb", wthorfix::GameFile({}, 2010));
        data.Write("notes.txt", "not a game file");
        // Stored without the trailing separator, as another program might leave it.
        WriteIni("[Database]\nDataDir=" + data.Path.string() + "\n");
        dialogs = std::make_unique<FakeDialogs>();
    }

    void TearDown() override
    {
        if (board) board->SetWindows({});
        select.reset();
        lib.reset();
        board.reset();
        dialogs.reset();
        qunsetenv("VELMORA_PROGRAM_DIR");
    }

    // The windows in the program's order of creation.
    void CreateWindows()
    {
        board = std::make_unique<TFormBoard>();
        lib = std::make_unique<TFormLib>(board.get(), &board->GetSession());
        select = std::make_unique<TFormSelectGame>(lib.get(), board->GetIniFile());
        lib->SetSelectDialog(select.get());
        board->SetWindows({.Library = lib.get(), .SelectGame = select.get()});
    }

    // Given the windows, the user confirms the dialog with nothing chosen.
    void OpenLibrary()
    {
        CreateWindows();
        select->BtnOK->click();
        ASSERT_EQ(select->result(), QDialog::Accepted);
        ASSERT_NE(lib->GetLibrary(), nullptr);
        // Laid out as on screen, so that clicks find the rows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lib.get()));
    }

    std::string IniPath() const { return programDir.filePath("velmora.ini").toStdString(); }
    void WriteIni(const std::string& text) const { wthorfix::WriteBytes(IniPath(), text); }
    std::string Ini() const
    {
        QFile f(QString::fromStdString(IniPath()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    std::string DataDir() const { return data.Path.string() + "/"; }

    static QStringList Texts(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    static QStringList Column(const QTreeWidget* list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    static QStringList Row(const QTreeWidget* list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c) texts << list->topLevelItem(row)->text(c);
        return texts;
    }
    static void Select(QListWidget* list, const QStringList& rows)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(rows.contains(list->item(i)->text()));
    }
};

} // namespace libwin
