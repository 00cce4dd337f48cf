#include "about/aboutbox.h"
#include "analysis/formreview.h"
#include "app/application.h"
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "platform/language.h"
#include "platform/system.h"
#include "settings/formopt.h"
#include "settings/settings.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/children.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

QWidget* TopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// Remembers the documents the help command asks the desktop to open.
class RecordingSystem : public SystemServices {
public:
    RecordingSystem() : Previous(SetAppSystem(this)) {}
    ~RecordingSystem() override { SetAppSystem(Previous); }
    bool ShellOpen(const std::string& path) override
    {
        Opened.push_back(path);
        return true;
    }
    std::vector<std::string> Opened;

private:
    SystemServices* Previous;
};

// Given the program started in the language chosen, on a fresh program folder.
class LanguageTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TApplication> program;

    void Start(Language language)
    {
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
        // The shipped problems, for the problem window to pose one.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELMORA_QM_DIR "/vprob.db"), dir.filePath("vprob.db")));
        ASSERT_TRUE(UseLanguage(language, VELMORA_QM_DIR));
        dialogs = std::make_unique<FakeDialogs>();
        program = std::make_unique<TApplication>();
    }
    void TearDown() override
    {
        program.reset();
        dialogs.reset();
        UseLanguage(Language::Japanese, VELMORA_QM_DIR);
        qunsetenv("VELMORA_PROGRAM_DIR");
    }
    TFormBoard& Board() { return program->MainWindow(); }
    template <class W> W* Window(const char* name)
    {
        auto* w = qobject_cast<W*>(TopLevel(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(LanguageTest, EveryWindowSpeaksEnglishWhenEnglishIsChosen)
{
    Start(Language::English);
    EXPECT_EQ(CurrentLanguage(), Language::English);

    // The main window: menus, actions, the header labels and the move list.
    TFormBoard* f = &Board();
    EXPECT_EQ(Child<QMenu>(f, "Mnu_File")->title(), QStringLiteral("&File"));
    EXPECT_EQ(Child<QMenu>(f, "MnuShow")->title(), QStringLiteral("&View"));
    EXPECT_EQ(Child<QAction>(f, "ActGoBack")->text(), QStringLiteral("&Back One Move"));
    EXPECT_EQ(Child<QAction>(f, "Mnu_CopyBoard")->text(), QStringLiteral("Copy P&osition"));
    EXPECT_EQ(Child<QLabel>(f, "Label3")->text(), QStringLiteral("Date"));
    EXPECT_EQ(Child<QListWidget>(f, "ListMoves")->item(0)->text(), QStringLiteral("Start"));

    // The options, with the language row showing each language under its own name.
    auto* opt = Window<TFormOpt>("FormOpt");
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(opt->LblLanguage->text(), QStringLiteral("Language:"));
    EXPECT_EQ(opt->CBLanguage->itemText(0), QStringLiteral("日本語"));
    EXPECT_EQ(opt->CBLanguage->itemText(1), QStringLiteral("English"));
    EXPECT_EQ(opt->LblLanguageNote->text(), QStringLiteral("(used from the next start)"));
    EXPECT_EQ(Child<QLabel>(opt, "LblAnalysisDepth")->text(), QStringLiteral("Search depth:"));

    // The start of a game against the program, a dialog open while its command runs.
    QString playTitle;
    QTimer::singleShot(0, [&] {
        if (QWidget* start = TopLevel("FormPlayStart")) {
            playTitle = start->windowTitle();
            start->close();
        }
    });
    Child<QAction>(f, "MnuPlay")->trigger();
    EXPECT_EQ(playTitle, QStringLiteral("New Game Against the Program"));

    QWidget* lib = Window<QWidget>("FormLib");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Database"));
    EXPECT_EQ(Child<QMenu>(lib, "MnuGame")->title(), QStringLiteral("&Game"));
    auto* moves = Child<QTreeWidget>(lib, "ListViewMove");
    EXPECT_EQ(moves->headerItem()->text(1), QStringLiteral("Games"));

    QWidget* select = Window<QWidget>("FormSelectGame");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->windowTitle(), QStringLiteral("Select Games"));
    EXPECT_EQ(Child<QPushButton>(select, "BtnCancel")->text(), QStringLiteral("Cancel"));

    QWidget* info = Window<QWidget>("FormFileInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowTitle(), QStringLiteral("File Information"));
    EXPECT_EQ(Child<QTreeWidget>(info, "ListViewInfo")->headerItem()->text(8),
              QStringLiteral("Start setup"));

    QWidget* about = Window<QWidget>("AboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Velmora"));

    // The review of a game without moves.
    Child<QAction>(f, "MnuReview")->trigger();
    auto* review = f->findChild<TFormReview*>("FormReview");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->windowTitle(), QStringLiteral("Game Review"));
    EXPECT_EQ(review->ListReview->headerItem()->text(6), QStringLiteral("Loss"));
    EXPECT_EQ(review->LabelReview->text(), QStringLiteral("There are no moves to review"));
    review->close();

    // The problem window, and the task line of the problem it poses: one whole text.
    QWidget* problems = Window<QWidget>("FormSol");
    ASSERT_NE(problems, nullptr);
    EXPECT_EQ(problems->windowTitle(), QStringLiteral("Endgame Problems"));
    EXPECT_EQ(Child<QPushButton>(problems, "BtnAnswer")->text(), QStringLiteral("Answer"));
    problems->show();
    Child<QPushButton>(problems, "BtnNew")->click();
    const QString task = Child<QLabel>(f, "LabelSolitaire")->text();
    EXPECT_TRUE(
        task.contains(QRegularExpression(QStringLiteral("^(Black|White) to move and (win|draw)$"))))
        << task.toStdString();
    problems->close();
}

TEST_F(LanguageTest, JapaneseStaysTheDefaultAndTheTextsAsBefore)
{
    Start(LanguageOfSetting(settings::DisplayLanguage.Read(std::string())));
    EXPECT_EQ(CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(Child<QMenu>(&Board(), "Mnu_File")->title(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(Child<QListWidget>(&Board(), "ListMoves")->item(0)->text(), QStringLiteral("開始"));
    auto* opt = Window<TFormOpt>("FormOpt");
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->LblLanguage->text(), QStringLiteral("表示言語："));
}

TEST_F(LanguageTest, TheOptionsKeepTheLanguageForTheNextStart)
{
    Start(Language::Japanese);
    auto* opt = Window<TFormOpt>("FormOpt");
    ASSERT_NE(opt, nullptr);
    const std::string ini = Board().GetIniFile();
    opt->FormShow();
    EXPECT_EQ(opt->CBLanguage->currentIndex(), 0);
    opt->CBLanguage->setCurrentIndex(1);
    opt->OKBtnClick();
    EXPECT_EQ(settings::DisplayLanguage.Read(ini), 1);
    // This run keeps its language; the next start reads the new one.
    EXPECT_EQ(CurrentLanguage(), Language::Japanese);
    opt->FormShow();
    EXPECT_EQ(opt->CBLanguage->currentIndex(), 1);
    // Cancel drops a change.
    opt->CBLanguage->setCurrentIndex(0);
    opt->CancelBtnClick();
    EXPECT_EQ(settings::DisplayLanguage.Read(ini), 1);
}

TEST_F(LanguageTest, TheHelpOpensTheReadmeOfTheLanguage)
{
    RecordingSystem system;
    Start(Language::Japanese);
    OpenHelp();
    ASSERT_TRUE(UseLanguage(Language::English, VELMORA_QM_DIR));
    OpenHelp();
    EXPECT_EQ(system.Opened,
              (std::vector<std::string>{dir.path().toStdString() + "/readme.txt",
                                        dir.path().toStdString() + "/readme_en.txt"}));
}

TEST(LanguageSetting, AMissingTranslationLeavesTheWindowsJapanese)
{
    QTemporaryDir empty;
    EXPECT_FALSE(UseLanguage(Language::English, empty.path().toStdString()));
    EXPECT_EQ(CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(QCoreApplication::translate("TFormBoard", "開始"), QStringLiteral("開始"));
    ASSERT_TRUE(UseLanguage(Language::English, VELMORA_QM_DIR));
    EXPECT_EQ(QCoreApplication::translate("TFormBoard", "開始"), QStringLiteral("Start"));
    ASSERT_TRUE(UseLanguage(Language::Japanese, VELMORA_QM_DIR));
    EXPECT_EQ(QCoreApplication::translate("TFormBoard", "開始"), QStringLiteral("開始"));
}

} // namespace
