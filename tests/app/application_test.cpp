#include "app/application.h"

#include "app/formboard.h"
#include "engine/gameboard.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/children.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QWidget* TopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// Given the program as it starts: every window made by the application object, on a fresh
// program folder with scripted dialogs.
class ApplicationTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TApplication> program;

    void SetUp() override
    {
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
        dialogs = std::make_unique<FakeDialogs>();
        program = std::make_unique<TApplication>();
    }
    void TearDown() override
    {
        program.reset();
        dialogs.reset();
        qunsetenv("VELMORA_PROGRAM_DIR");
    }
    TFormBoard& Board() { return program->MainWindow(); }
};

TEST_F(ApplicationTest, TheMainWindowShowsTheProgramsSession)
{
    EXPECT_EQ(&Board().GetSession(), &program->Session());
    EXPECT_EQ(&Board().GetEngine(), &program->Session().Engine());
    program->Session().NewGame(1, 0);
    EXPECT_EQ(Board().GetEngine().GetWidth(), 10);
}

TEST_F(ApplicationTest, TheMenuCommandsOpenTheWindowsTheApplicationMade)
{
    for (const char* window : {"FormFileInfo", "FormSol", "FormLib", "FormOpt", "FormSelectGame"})
        ASSERT_NE(TopLevel(window), nullptr) << window;
    struct Case {
        const char* item;
        const char* window;
    };
    for (const Case c : {Case{"MnuShowFileInfo", "FormFileInfo"}, Case{"MnuSolitare", "FormSol"}}) {
        Child<QAction>(&Board(), c.item)->trigger();
        EXPECT_TRUE(TopLevel(c.window)->isVisible()) << c.item;
        TopLevel(c.window)->close();
    }
    // The modal dialogs: each is open while its menu command runs.
    for (const Case c : {Case{"MnuOption", "FormOpt"}, Case{"MnuDatabase", "FormSelectGame"},
                         Case{"Mnu_About", "AboutBox"}}) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = TopLevel(c.window);
            shown = w && w->isVisible();
            if (w) w->close();
        });
        Child<QAction>(&Board(), c.item)->trigger();
        EXPECT_TRUE(shown) << c.item;
    }
}

TEST_F(ApplicationTest, ClosingTheMainWindowClosesTheWindowsItOpened)
{
    QWidget* problems = TopLevel("FormSol");
    ASSERT_NE(problems, nullptr);
    Child<QAction>(&Board(), "MnuSolitare")->trigger();
    ASSERT_TRUE(problems->isVisible());
    Board().close();
    EXPECT_FALSE(problems->isVisible());
}

} // namespace
