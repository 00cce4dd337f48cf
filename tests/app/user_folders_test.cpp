#include "app/formboard.h"
#include "engine/gameboard.h"
#include "gamefile/formfileinfo.h"
#include "library/formselect.h"
#include "platform/system.h"
#include "problems/formsolitaire.h"
#include "settings/formopt.h"
#include "settings/settings.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/children.h"
#include "tests/support/unprivileged.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const ShippedFiles[] = {"readme.txt", "velapl.dat", "vprob.db"};

// Sets an environment variable for one test and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : Name(name)
    {
        if (const char* old = std::getenv(name)) Saved = old;
        Set(value);
    }
    ~ScopedVariable() { Set(Saved); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) const
    {
        if (value) {
            setenv(Name, value->c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }
    const char* Name;
    std::optional<std::string> Saved;
};

// Every entry below a folder, hidden ones too, with a digest of each file's bytes and its mode.
std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest = QByteArray::number(static_cast<int>(file.permissions()));
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            digest += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries[QDir(folder).relativeFilePath(path)] = digest;
    }
    return entries;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Given: a program folder holding the shipped files, a home folder and a configuration folder
// that does not exist yet, named by HOME and XDG_CONFIG_HOME.
class UserFoldersTest : public testing::Test {
protected:
    QTemporaryDir root;
    QString Program, Home, Config;
    std::optional<ScopedVariable> ProgramVariable, HomeVariable, ConfigVariable;
    std::unique_ptr<FakeDialogs> dialogs;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        Program = root.filePath("program");
        Home = root.filePath("home");
        Config = root.filePath("home/config");
        ASSERT_TRUE(QDir().mkpath(Program));
        ASSERT_TRUE(QDir().mkpath(Home));
        for (const char* name : ShippedFiles)
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/") + name, Program + "/" + name));
        ProgramVariable.emplace("VELMORA_PROGRAM_DIR", Program.toStdString());
        HomeVariable.emplace("HOME", Home.toStdString());
        ConfigVariable.emplace("XDG_CONFIG_HOME", Config.toStdString());
        dialogs = std::make_unique<FakeDialogs>();
    }
    void TearDown() override
    {
        dialogs.reset();
        chmod(Program.toLocal8Bit().constData(), 0755); // so the temporary folder can go
    }

    // The program folder as an installation leaves it: read-only to its users.
    void MakeProgramFolderReadOnly() const
    {
        for (const char* name : ShippedFiles)
            ASSERT_EQ(chmod((Program + "/" + name).toLocal8Bit().constData(), 0444), 0);
        ASSERT_EQ(chmod(Program.toLocal8Bit().constData(), 0555), 0);
    }
    QString UserFolder() const { return Config + "/velmora"; }
};

// The windows in the program's order of creation, as one run of the program has them.
struct ProgramRun {
    std::unique_ptr<TFormBoard> board;
    std::unique_ptr<TFormFileInfo> info;
    std::unique_ptr<TFormOpt> opt;
    std::unique_ptr<TFormSelectGame> select;
    std::unique_ptr<TFormSol> sol;

    ProgramRun()
    {
        board = std::make_unique<TFormBoard>();
        info = std::make_unique<TFormFileInfo>(board.get());
        opt = std::make_unique<TFormOpt>(board.get());
        select = std::make_unique<TFormSelectGame>(nullptr, board->GetIniFile());
        sol = std::make_unique<TFormSol>(board.get(), &board->GetSession());
        board->SetWindows({.FileInfo = info.get(),
                           .SelectGame = select.get(),
                           .Problems = sol.get(),
                           .Options = opt.get()});
    }
    ~ProgramRun()
    {
        sol.reset();
        select.reset();
        opt.reset();
        info.reset();
        board.reset();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // What closing the program writes: the problem window's settings, then the main window's.
    void Close() const
    {
        sol->close();
        board->close();
    }
};

TEST_F(UserFoldersTest, TheFoldersFollowWhetherTheProgramFolderCanBeWritten)
{
    VELMORA_RUN_UNPRIVILEGED();
    struct Case {
        const char* what;
        bool readOnly;
        const char* configHome;  // nullptr: unset
        bool inRoot;             // configHome names a folder of the temporary root
        QString user, documents; // relative to the temporary root
    };
    const std::vector<Case> cases = {
        {"writable", false, "home/config", true, "program", "program"},
        {"read-only", true, "home/config", true, "home/config/velmora", "home"},
        {"read-only, no XDG_CONFIG_HOME", true, nullptr, false, "home/.config/velmora", "home"},
        {"read-only, empty XDG_CONFIG_HOME", true, "", false, "home/.config/velmora", "home"},
        {"read-only, relative XDG_CONFIG_HOME", true, "home/config", false, "home/.config/velmora",
         "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir here;
        ASSERT_TRUE(here.isValid());
        ASSERT_TRUE(QDir(here.path()).mkpath("program"));
        ASSERT_TRUE(QDir(here.path()).mkpath("home"));
        const QString program = here.filePath("program");
        ScopedVariable programVariable("VELMORA_PROGRAM_DIR", program.toStdString());
        ScopedVariable homeVariable("HOME", here.filePath("home").toStdString());
        std::optional<std::string> configHome;
        if (c.configHome) configHome = c.configHome;
        if (c.inRoot) configHome = here.filePath(c.configHome).toStdString();
        ScopedVariable configVariable("XDG_CONFIG_HOME", configHome);
        if (c.readOnly) {
            ASSERT_EQ(chmod(program.toLocal8Bit().constData(), 0555), 0);
        }

        const ProgramFolders folders = SystemServices().Folders();
        chmod(program.toLocal8Bit().constData(), 0755);

        EXPECT_EQ(folders.Program, program.toStdString());
        EXPECT_EQ(folders.User, here.filePath(c.user).toStdString());
        EXPECT_EQ(folders.Documents, here.filePath(c.documents).toStdString());
        EXPECT_EQ(folders.Shared(), c.readOnly);
        // Created at once, for this user alone; never when the program folder serves.
        struct stat user {};
        ASSERT_EQ(stat(folders.User.c_str(), &user), 0);
        EXPECT_TRUE(S_ISDIR(user.st_mode));
        if (c.readOnly) {
            EXPECT_EQ(user.st_mode & 0777, 0700u);
        } else {
            EXPECT_FALSE(QFileInfo::exists(here.filePath("home/config")));
            EXPECT_FALSE(QFileInfo::exists(here.filePath("home/.config")));
        }
        // The attempt that decided it leaves nothing behind.
        EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

TEST_F(UserFoldersTest, AUsersOwnTemplateComesBeforeTheShippedOne)
{
    VELMORA_RUN_UNPRIVILEGED();
    MakeProgramFolderReadOnly();
    const ProgramFolders before = SystemServices().Folders();
    EXPECT_EQ(before.PreferredFile("velapl.dat"), (Program + "/velapl.dat").toStdString());

    Write(UserFolder() + "/velapl.dat", "<p>mine</p>\n<appletcode>\n");
    const ProgramFolders after = SystemServices().Folders();
    EXPECT_EQ(after.PreferredFile("velapl.dat"), (UserFolder() + "/velapl.dat").toStdString());
    // Only the template is taken from there; the problem file stays the shipped one.
    Write(UserFolder() + "/vprob.db", "not a problem file");
    ProgramRun run;
    EXPECT_EQ(run.sol->GetProblemPath(), (Program + "/vprob.db").toStdString());

    // The export fills the user's page.
    dialogs->ExpectSaveFile({(Home + "/page").toStdString()});
    Child<QAction>(run.board.get(), "MnuApplet")->trigger();
    const QByteArray page = Read(Home + "/page.html");
    EXPECT_TRUE(page.startsWith("<p>mine</p>\r\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("Quoril.class")) << page.toStdString();
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(UserFoldersTest, AReadOnlyInstallationKeepsEveryUsersSettingsAndListsInTheirOwnFolder)
{
    VELMORA_RUN_UNPRIVILEGED();
    MakeProgramFolderReadOnly();
    const auto installed = Snapshot(Program);
    const std::string home = Home.toStdString();
    const std::string games = (Home + "/games").toStdString();
    {
        ProgramRun run;
        // Every dialog starts in the home folder, where games can be saved.
        for (const std::string* folder :
             {&run.board->DialogFolders().Save, &run.board->DialogFolders().Load,
              &run.board->DialogFolders().Applet, &run.board->DialogFolders().Bitmap})
            EXPECT_EQ(*folder, home);
        EXPECT_EQ(run.info->GetDirectory(), home);
        EXPECT_EQ(run.sol->GetProblemPath(), (Program + "/vprob.db").toStdString());

        run.board->findChild<QAction*>("MnuGuide")->trigger();
        run.board->SetPlayerList({"Alice", "Bob"});
        run.board->SetPlaceList({"Tokyo"});
        run.board->DialogFolders().Load = games;
        run.opt->show();
        run.opt->EditSWait->setText("1234");
        run.opt->ChkAutoSaveData->setChecked(false);
        run.opt->OKBtn->click();
        ASSERT_TRUE(run.sol->LoadProblemFile(false));
        run.sol->CBSelect->setCurrentIndex(1);
        run.Close();
    }
    EXPECT_EQ(Snapshot(Program), installed);
    const QString ini = UserFolder() + "/velmora.ini";
    EXPECT_EQ(Read(UserFolder() + "/velply.dat"), "Alice\r\nBob\r\n");
    EXPECT_EQ(Read(UserFolder() + "/veltrn.dat"), "Tokyo\r\n");
    EXPECT_TRUE(Read(ini).contains("SaveDir=" + Home.toUtf8())) << Read(ini).toStdString();

    // The next start has them all.
    {
        ProgramRun run;
        EXPECT_EQ(run.board->GetIniFile(), ini.toStdString());
        EXPECT_FALSE(run.board->GetEngine().GetGuide());
        EXPECT_FALSE(run.board->GetAutoSave());
        EXPECT_EQ(run.board->GetAppletData().SWait, 1234);
        EXPECT_EQ(run.board->GetPlayerList(), (std::vector<std::string>{"Alice", "Bob"}));
        EXPECT_EQ(run.board->GetPlaceList(), std::vector<std::string>{"Tokyo"});
        EXPECT_EQ(run.board->DialogFolders().Load, games);
        EXPECT_EQ(run.board->DialogFolders().Save, home);
        EXPECT_EQ(run.sol->CBSelect->currentIndex(), 1);
        run.Close();
    }
    EXPECT_EQ(Snapshot(Program), installed);
}

TEST_F(UserFoldersTest, WindowsOpenedWithoutTheMainWindowAskTheSameRule)
{
    VELMORA_RUN_UNPRIVILEGED();
    MakeProgramFolderReadOnly();
    const QString data = Home + "/wthor/";
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    Write(UserFolder() + "/velmora.ini",
          "[Database]\r\nDataDir=" + data.toUtf8() + "\r\n[Solitaire]\r\nSelect=2\r\n");

    TFormSelectGame select;
    EXPECT_EQ(select.GetDataDir(), data.toStdString());
    TFormSol sol;
    EXPECT_EQ(sol.CBSelect->currentIndex(), 2);
    TFormFileInfo info;
    EXPECT_EQ(info.GetDirectory(), Home.toStdString());
}

TEST_F(UserFoldersTest, AWritableProgramFolderKeepsEverythingAsBefore)
{
    VELMORA_RUN_UNPRIVILEGED();
    {
        ProgramRun run;
        EXPECT_EQ(run.board->DialogFolders().Save, Program.toStdString());
        run.board->SetPlayerList({"Alice"});
        run.Close();
    }
    EXPECT_EQ(Read(Program + "/velply.dat"), "Alice\r\n");
    EXPECT_TRUE(QFileInfo::exists(Program + "/velmora.ini"));
    EXPECT_FALSE(QFileInfo::exists(Config));
    ProgramRun again;
    EXPECT_EQ(again.board->GetPlayerList(), std::vector<std::string>{"Alice"});
}

TEST_F(UserFoldersTest, RootWhoCanStillWriteThereKeepsTheProgramFolder)
{
    // The folder's mode forbids writing, but root's attempt succeeds: the mode alone decides
    // nothing.
    if (geteuid() != 0) GTEST_SKIP() << "only root writes into a folder of mode 0555";
    MakeProgramFolderReadOnly();
    const ProgramFolders folders = SystemServices().Folders();
    EXPECT_EQ(folders.User, Program.toStdString());
    EXPECT_FALSE(QFileInfo::exists(Config));
}

} // namespace
