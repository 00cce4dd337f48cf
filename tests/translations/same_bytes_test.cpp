#include "app/application.h"
#include "app/formboard.h"
#include "platform/language.h"
#include "platform/system.h"
#include "tests/engine/board_fixtures.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/children.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// What the program stores and exchanges does not depend on the windows' language: the same work
// done in Japanese and in English leaves the same bytes in the game file, the settings file, the
// name lists, the exported page and on the clipboard.

namespace {

// A fixed day, so that the date the header proposes is the same in both runs.
class FixedDay : public SystemServices {
public:
    FixedDay() : Previous(SetAppSystem(this)) {}
    ~FixedDay() override { SetAppSystem(Previous); }
    CalendarDate Today() override { return {2001, 5, 12, 6}; }

private:
    SystemServices* Previous;
};

using Outputs = std::map<std::string, QByteArray>;

// The work of a session: a game with players and a place, saved, copied three ways, exported as
// a page, and the program closed, which writes the settings and the name lists.
Outputs WorkIn(Language language, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    EXPECT_TRUE(UseLanguage(language, VELMORA_QM_DIR));
    Outputs out;
    {
        FixedDay day;
        FakeDialogs dialogs;
        TApplication program;
        TFormBoard* f = &program.MainWindow();
        for (const char* m : {"F5", "d6", "C3", "d3"}) fixtures::Play(f->GetEngine(), m);
        f->RebuildView();
        Child<QComboBox>(f, "CBPlayer0")->setEditText(QStringLiteral("黒田"));
        Child<QComboBox>(f, "CBPlayer1")->setEditText(QStringLiteral("Shiro"));
        Child<QComboBox>(f, "CBPlace")->setEditText(QStringLiteral("東京"));
        EXPECT_TRUE(f->SaveGame((folder + QStringLiteral("/game.vgr")).toStdString()));
        for (const char* item : {"Mnu_Copy", "Mnu_CopyBoard", "Mnu_CopyApplet"}) {
            QGuiApplication::clipboard()->clear();
            Child<QAction>(f, item)->trigger();
            out[std::string("clipboard ") + item] = QGuiApplication::clipboard()->text().toUtf8();
        }
        dialogs.ExpectSaveFile({(folder + QStringLiteral("/page")).toStdString()});
        Child<QAction>(f, "MnuApplet")->trigger();
        f->close();
    }
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        out[name.toStdString()] = file.readAll();
    }
    EXPECT_TRUE(UseLanguage(Language::Japanese, VELMORA_QM_DIR));
    return out;
}

} // namespace

TEST(SameBytesInEveryLanguage, GameFileSettingsListsPageAndClipboard)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One folder for both runs: the settings file names its folders.
    const QString folder = dir.filePath(QStringLiteral("program"));
    qputenv("VELMORA_PROGRAM_DIR", folder.toUtf8());
    const Outputs japanese = WorkIn(Language::Japanese, folder);
    const Outputs english = WorkIn(Language::English, folder);
    qunsetenv("VELMORA_PROGRAM_DIR");

    // Everything was there to compare.
    for (const char* name :
         {"game.vgr", "velmora.ini", "velply.dat", "veltrn.dat", "page.html", "clipboard Mnu_Copy",
          "clipboard Mnu_CopyBoard", "clipboard Mnu_CopyApplet"}) {
        ASSERT_TRUE(japanese.count(name)) << name;
        EXPECT_FALSE(japanese.at(name).isEmpty()) << name;
    }
    EXPECT_EQ(japanese.at("clipboard Mnu_Copy"), QByteArray("F5d6C3d3"));
    for (const auto& [name, bytes] : japanese) {
        ASSERT_TRUE(english.count(name)) << name << " missing in English";
        EXPECT_EQ(bytes, english.at(name)) << name << " differs in English";
    }
    EXPECT_EQ(japanese.size(), english.size());
}
