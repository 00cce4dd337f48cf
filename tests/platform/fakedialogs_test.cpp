#include "tests/platform/fakedialogs.h"
#include "tests/platform/qt_printers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

const QString Caption = QStringLiteral("Velmora");
const QString Overwrite = QStringLiteral("\nこのファイルは既に存在します。\n上書きしますか？");

FileDialogOptions GameFileDialog()
{
    FileDialogOptions options;
    options.Filter = QStringLiteral("棋譜ﾌｧｲﾙ(*.vgr)|*.vgr");
    options.DefaultExt = "vgr";
    options.InitialDir = "/games";
    return options;
}

} // namespace

TEST(FakeDialogs, PlaysTheScriptedAnswersInOrderAndRecordsEachPrompt)
{
    FakeDialogs dialogs;
    ASSERT_EQ(&AppDialogs(), &dialogs);
    dialogs.ExpectMessageBox(MsgResult::No, QStringLiteral("上書きしますか？"));
    dialogs.ExpectInputBox(std::string("12"));
    dialogs.ExpectColorDialog(0x00FF9900u);
    dialogs.ExpectBrowseFolder(std::nullopt);

    EXPECT_EQ(AppDialogs().MessageBox(QStringLiteral("上書きしますか？"), Caption, MsgIcon::Warning,
                                      MsgButtons::YesNo, nullptr),
              MsgResult::No);
    EXPECT_EQ(AppDialogs().InputBox(QString(), QStringLiteral("問題番号"), "", nullptr), "12");
    CustomColours custom{};
    custom[1] = 0x123456;
    EXPECT_EQ(AppDialogs().ColorDialog(0, custom, nullptr), 0x00FF9900u);
    EXPECT_EQ(AppDialogs().BrowseFolder(QString(), "/data", nullptr), std::nullopt);
    EXPECT_TRUE(dialogs.AllExpectedCalled());

    const auto& calls = dialogs.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Prompt, FakeDialogs::Kind::MessageBox);
    EXPECT_EQ(calls[0].Caption, Caption);
    EXPECT_EQ(calls[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(calls[0].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(calls[1].Text, QStringLiteral("問題番号"));
    EXPECT_EQ(calls[2].Custom[1], 0x123456u);
    EXPECT_EQ(calls[3].Initial, "/data");
}

TEST(FakeDialogs, RemovingTheFakeGivesThePreviousDialogsBack)
{
    Dialogs* before = &AppDialogs();
    {
        FakeDialogs outer;
        {
            FakeDialogs inner;
            EXPECT_EQ(&AppDialogs(), &inner);
        }
        EXPECT_EQ(&AppDialogs(), &outer);
    }
    EXPECT_EQ(&AppDialogs(), before);
}

TEST(FakeDialogs, AnUnexpectedPromptFailsTheTestAndIsCancelled)
{
    FakeDialogs dialogs;
    MsgResult answer = MsgResult::Yes;
    EXPECT_NONFATAL_FAILURE(answer = AppDialogs().MessageBox(QStringLiteral("保存しますか？"),
                                                             Caption, MsgIcon::Question,
                                                             MsgButtons::YesNoCancel, nullptr),
                            "unexpected MessageBox");
    EXPECT_EQ(answer, MsgResult::Cancel);

    std::optional<std::string> path = "x";
    EXPECT_NONFATAL_FAILURE(path = AppDialogs().OpenFile(GameFileDialog(), nullptr),
                            "no prompt was expected");
    EXPECT_EQ(path, std::nullopt);
    EXPECT_EQ(dialogs.Calls().size(), 2u);
}

TEST(FakeDialogs, APromptOfAnotherKindOrTextThanExpectedFails)
{
    FakeDialogs dialogs;
    dialogs.ExpectSaveFile({"/games/a.vgr"});
    EXPECT_NONFATAL_FAILURE(AppDialogs().OpenFile(GameFileDialog(), nullptr), "expected SaveFile");
    // The expected prompt is still there for the call that should have come.
    EXPECT_EQ(AppDialogs().SaveFile(GameFileDialog(), nullptr), "/games/a.vgr");

    dialogs.ExpectMessageBox(MsgResult::Ok, QStringLiteral("ファイルにアクセスできません"));
    MsgResult answer = MsgResult::Ok;
    EXPECT_NONFATAL_FAILURE(answer = AppDialogs().MessageBox(QStringLiteral("別の文"), Caption,
                                                             MsgIcon::Warning, MsgButtons::OkCancel,
                                                             nullptr),
                            "expected text");
    EXPECT_EQ(answer, MsgResult::Cancel);
}

TEST(FakeDialogs, AnAnswerThatIsNoButtonOfTheBoxFails)
{
    FakeDialogs dialogs;
    dialogs.ExpectMessageBox(MsgResult::Yes);
    MsgResult answer = MsgResult::Yes;
    EXPECT_NONFATAL_FAILURE(answer =
                                AppDialogs().MessageBox(QStringLiteral("正解！"), Caption,
                                                        MsgIcon::NoIcon, MsgButtons::Ok, nullptr),
                            "no button");
    EXPECT_EQ(answer, MsgResult::Ok);
}

TEST(FakeDialogs, AnExpectedPromptThatNeverCameFails)
{
    EXPECT_NONFATAL_FAILURE(
        {
            FakeDialogs dialogs;
            dialogs.ExpectInputBox(std::string("3"));
        },
        "InputBox was never shown");
}

TEST(FakeDialogs, FileDialogAsksTheCloseCheckForEachNameWithTheDefaultExtension)
{
    FakeDialogs dialogs;
    // The close check refuses the first name by itself and asks about the others.
    dialogs.ExpectSaveFile({"/games/missing.vgr", "/games/old", "/games.d/new", "/games/x"});
    dialogs.ExpectMessageBox(MsgResult::No, QStringLiteral("/games/old.vgr") + Overwrite);
    dialogs.ExpectMessageBox(MsgResult::Yes, QStringLiteral("/games.d/new.vgr") + Overwrite);

    std::vector<std::string> checked;
    FileDialogOptions options = GameFileDialog();
    options.CanClose = [&](const std::string& path) {
        checked.push_back(path);
        if (path == "/games/missing.vgr") return false;
        return AppDialogs().MessageBox(QString::fromStdString(path) + Overwrite, Caption,
                                       MsgIcon::Warning, MsgButtons::YesNo,
                                       nullptr) != MsgResult::No;
    };
    EXPECT_EQ(AppDialogs().SaveFile(options, nullptr), "/games.d/new.vgr");
    EXPECT_EQ(checked, (std::vector<std::string>{"/games/missing.vgr", "/games/old.vgr",
                                                 "/games.d/new.vgr"}));

    const auto& calls = dialogs.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Prompt, FakeDialogs::Kind::SaveFile);
    EXPECT_EQ(calls[0].File.InitialDir, "/games");
    EXPECT_EQ(calls[0].File.DefaultExt, "vgr");
    EXPECT_EQ(calls[0].Refused, (std::vector<std::string>{"/games/missing.vgr", "/games/old.vgr"}));
    EXPECT_EQ(calls[1].Prompt, FakeDialogs::Kind::MessageBox);
    EXPECT_EQ(calls[2].Prompt, FakeDialogs::Kind::MessageBox);
}

TEST(FakeDialogs, FileDialogWhoseNamesAreAllRefusedIsCancelled)
{
    FakeDialogs dialogs;
    dialogs.ExpectOpenFile({"/games/a", "/games/b.vgr"});
    dialogs.ExpectOpenFile({});
    FileDialogOptions options = GameFileDialog();
    options.CanClose = [](const std::string&) { return false; };
    EXPECT_EQ(AppDialogs().OpenFile(options, nullptr), std::nullopt);
    EXPECT_EQ(dialogs.Calls()[0].Refused,
              (std::vector<std::string>{"/games/a.vgr", "/games/b.vgr"}));
    EXPECT_EQ(AppDialogs().OpenFile(options, nullptr), std::nullopt); // the user cancelled
}
