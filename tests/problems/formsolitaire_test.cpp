#include "tests/problems/problem_windows.h"

#include "platform/profile.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

using probfix::Group;

// Stored games: each problem a different random game, told apart by its year.
TProblemRecord GameProblem(int year, uint32_t seed = 1)
{
    return TProblemRecord::FromGame({year, 0, 0, 1}, 0, probfix::RandomGame(seed, 0), 1, 1);
}

TProblemSet SetWith(std::initializer_list<std::pair<int, int>> groups)
{
    TProblemSet set;
    set.TournamentNames = {"Cup"};
    set.PlayerNames = {"Kuro", "Shiro"};
    for (const auto& [empties, count] : groups)
        for (int i = 0; i < count; ++i)
            Group(set, empties).push_back(GameProblem(1000 * empties + i + 1, i + 1));
    return set;
}

class ProblemWindowTest : public ProblemWindowsTest {
protected:
    QStringList EmptiesChoices() const
    {
        QStringList items;
        for (int i = 0; i < sol->CBEmpty->count(); ++i) items << sol->CBEmpty->itemText(i);
        return items;
    }
    int ShownYear() const { return sol->GetProblem().Year(); }
    void Choose(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }
};

TEST_F(ProblemWindowTest, ButtonsFollowTheWindowsState)
{
    CreateWindows();
    EXPECT_FALSE(sol->BtnNew->isEnabled());
    EXPECT_FALSE(sol->BtnStart->isEnabled());
    EXPECT_FALSE(sol->BtnAnswer->isEnabled());
    EXPECT_FALSE(sol->BtnHistory->isEnabled());
    EXPECT_TRUE(sol->BtnLoad->isEnabled());

    WriteProblems(SetWith({{8, 2}}), ProblemFile());
    ASSERT_TRUE(sol->LoadProblemFile(true));
    EXPECT_TRUE(sol->BtnNew->isEnabled());
    EXPECT_FALSE(sol->BtnStart->isEnabled());

    sol->BtnNew->click();
    EXPECT_TRUE(sol->BtnStart->isEnabled());
    EXPECT_TRUE(sol->BtnAnswer->isEnabled());
    EXPECT_TRUE(sol->BtnHistory->isEnabled()); // the problem stores its game
    EXPECT_EQ(sol->BtnAnswer->text(), QStringLiteral("解答"));

    // Loading again returns to "loaded": the next problem in order is the group's first.
    ASSERT_TRUE(sol->LoadProblemFile(true));
    EXPECT_FALSE(sol->BtnStart->isEnabled());
    EXPECT_FALSE(sol->BtnAnswer->isEnabled());
    EXPECT_EQ(sol->GetCurrentProblem(), -1);
}

TEST_F(ProblemWindowTest, EveryBadFileHasItsMessageAndTheLoadedFileStays)
{
    OpenWith(SetWith({{8, 2}}));
    sol->BtnNew->click();
    const int64_t shown = sol->GetCurrentProblem();
    std::string good;
    ASSERT_TRUE(ProblemFileBytes(SetWith({{8, 2}}), good));
    struct Case {
        std::string bytes;
        QString message;
    };
    auto patched = [&](size_t at, char value) {
        std::string b = good;
        b[at] = value;
        return b;
    };
    const Case cases[] = {
        {patched(6, 1), QStringLiteral("10x10盤の問題には対応していません")},
        {patched(6, 2), QStringLiteral("オクト盤の問題には対応していません")},
        {patched(6, 5), QStringLiteral("対応していない盤の種類です")},
        {patched(7, 1), QStringLiteral("このゲームタイプには対応していません")},
        {good.substr(0, good.size() - 10), QStringLiteral("不正なデータファイルです")},
        {patched(18, 1), QStringLiteral("不正なデータファイルです")}, // a problem more than stored
    };
    for (const Case& c : cases) {
        QFile out(QString::fromStdString(Path("other.db")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        out.close();
        dialogs->ExpectOpenFile({Path("other.db")});
        dialogs->ExpectMessageBox(MsgResult::Ok, c.message);
        sol->BtnLoad->click();
        ASSERT_FALSE(dialogs->Calls().empty());
        EXPECT_EQ(dialogs->Calls().back().Icon, MsgIcon::Warning);
        EXPECT_EQ(dialogs->Calls().back().Caption, "Velmora");
        EXPECT_EQ(sol->GetProblemPath(), ProblemFile()) << c.message.toStdString();
        EXPECT_EQ(sol->GetCurrentProblem(), shown);
        EXPECT_EQ(EmptiesChoices(), QStringList{"8"});
        EXPECT_TRUE(sol->BtnStart->isEnabled());
    }
    dialogs->ExpectOpenFile({Path("missing.db")});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("データファイルを開けません"));
    sol->BtnLoad->click();
    // The file in use still serves problems.
    sol->BtnNew->click();
    EXPECT_EQ(ShownYear(), 8002);
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(ProblemWindowTest, LoadOffersTheFilesFolderAndFilter)
{
    OpenWith(SetWith({{8, 1}}));
    WriteProblems(SetWith({{5, 1}}), Path("more.db"));
    dialogs->ExpectOpenFile({Path("more.db")});
    sol->BtnLoad->click();
    const FileDialogOptions& o = dialogs->Calls()[0].File;
    EXPECT_EQ(o.InitialDir, dir.path().toStdString());
    EXPECT_EQ(o.Filter, QStringLiteral("問題ﾌｧｲﾙ(*.db)|*.db|全てのﾌｧｲﾙ(*.*)|*.*"));
    EXPECT_EQ(o.DefaultExt, "db");
    EXPECT_EQ(sol->GetProblemPath(), Path("more.db"));
    EXPECT_EQ(EmptiesChoices(), QStringList{"5"});
}

TEST_F(ProblemWindowTest, AnotherFileLoadedClearsTheProblemNumber)
{
    OpenWith(SetWith({{8, 3}}));
    sol->BtnNew->click();
    sol->BtnNew->click();
    EXPECT_EQ(sol->LabelNumber->text(), "2");

    // A refused file changes nothing, the number included.
    QFile broken(QString::fromStdString(Path("broken.db")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("short");
    broken.close();
    dialogs->ExpectOpenFile({Path("broken.db")});
    dialogs->ExpectMessageBox(MsgResult::Ok);
    sol->BtnLoad->click();
    EXPECT_EQ(sol->LabelNumber->text(), "2");

    WriteProblems(SetWith({{8, 2}, {9, 1}}), Path("other.db"));
    dialogs->ExpectOpenFile({Path("other.db")});
    sol->BtnLoad->click();
    EXPECT_EQ(sol->GetProblemPath(), Path("other.db"));
    EXPECT_EQ(sol->LabelNumber->text(), "");
    sol->BtnNew->click();
    EXPECT_EQ(sol->LabelNumber->text(), "1");
}

TEST_F(ProblemWindowTest, ShowingTheWindowLoadsTheRememberedFileSilently)
{
    // A bad file: no message (the fake fails on any prompt) and nothing loaded.
    QFile bad(QString::fromStdString(ProblemFile()));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("short");
    bad.close();
    CreateWindows();
    sol->show();
    EXPECT_FALSE(sol->IsLoaded());
    EXPECT_FALSE(sol->BtnNew->isEnabled());
    sol->hide();

    WriteProblems(SetWith({{8, 1}}), ProblemFile());
    sol->show();
    EXPECT_TRUE(sol->IsLoaded());
    EXPECT_TRUE(sol->BtnNew->isEnabled());
}

TEST_F(ProblemWindowTest, EmptiesListTheGroupsAndPreferTheSetting)
{
    OpenWith(SetWith({{6, 1}, {10, 1}}));
    EXPECT_EQ(EmptiesChoices(), (QStringList{"6", "10"}));
    EXPECT_EQ(sol->CBEmpty->currentText(), "6"); // no problems with 8 empties

    WriteProblems(SetWith({{6, 1}, {8, 1}, {10, 1}}), ProblemFile());
    ASSERT_TRUE(sol->LoadProblemFile(true));
    EXPECT_EQ(sol->CBEmpty->currentText(), "8");
}

TEST_F(ProblemWindowTest, InOrderStartsAtTheFirstAndWrapsAround)
{
    OpenWith(SetWith({{8, 3}, {9, 1}}));
    std::vector<int> years;
    QStringList numbers;
    for (int i = 0; i < 4; ++i) {
        sol->BtnNew->click();
        years.push_back(ShownYear());
        numbers << sol->LabelNumber->text();
    }
    EXPECT_EQ(years, (std::vector<int>{8001, 8002, 8003, 8001}));
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "1"}));
    // Another group starts at its own first problem.
    Choose(sol->CBEmpty, "9");
    sol->BtnNew->click();
    EXPECT_EQ(ShownYear(), 9001);
}

TEST_F(ProblemWindowTest, RandomNeverRepeatsTheCurrentProblemUnlessItIsAlone)
{
    OpenWith(SetWith({{8, 3}, {9, 1}}));
    Choose(sol->CBSelect, QStringLiteral("ランダム"));
    // Outside the group: rand mod 3 picks from all three.
    system.Randoms = {4, 0, 1, 1};
    sol->BtnNew->click();
    EXPECT_EQ(ShownYear(), 8002);
    // Inside it: rand mod 2 picks among the two others, skipping the current one.
    sol->BtnNew->click();
    EXPECT_EQ(ShownYear(), 8001);
    sol->BtnNew->click();
    EXPECT_EQ(ShownYear(), 8003);
    sol->BtnNew->click();
    EXPECT_EQ(ShownYear(), 8002);

    Choose(sol->CBEmpty, "9");
    system.Randoms = {7, 3, 5};
    for (int i = 0; i < 3; ++i) {
        sol->BtnNew->click();
        EXPECT_EQ(ShownYear(), 9001);
    }
}

TEST_F(ProblemWindowTest, ChosenNumbersAreKeptInTheGroup)
{
    OpenWith(SetWith({{8, 3}}));
    Choose(sol->CBSelect, QStringLiteral("選択"));
    struct Case {
        std::string typed;
        int year;
    };
    const Case cases[] = {{"2", 8002}, {"0", 8001},  {"-5", 8001}, {"abc", 8001},
                          {"", 8001},  {"99", 8003}, {"3", 8003}};
    for (const Case& c : cases) {
        dialogs->ExpectInputBox(c.typed);
        sol->BtnNew->click();
        EXPECT_EQ(ShownYear(), c.year) << c.typed;
    }
    const auto& ask = dialogs->Calls()[0];
    EXPECT_EQ(ask.Prompt, FakeDialogs::Kind::InputBox);
    EXPECT_EQ(ask.Text, QStringLiteral("問題番号を選んでください。（1-3)"));
    EXPECT_EQ(ask.Caption, "");
    EXPECT_EQ(ask.Initial, "");

    // Cancel changes nothing.
    const int64_t before = sol->GetCurrentProblem();
    f->StartNewGame(0, 0);
    dialogs->ExpectInputBox(std::nullopt);
    sol->BtnNew->click();
    EXPECT_EQ(sol->GetCurrentProblem(), before);
    EXPECT_FALSE(f->InProblemMode());
    EXPECT_EQ(sol->LabelNumber->text(), "3");
}

TEST_F(ProblemWindowTest, RecordsWithoutAGoalColourAreNeverChosen)
{
    // 8 empties: good, bad, good, bad; 9 empties: bad only.
    TProblemSet set = SetWith({{8, 4}, {9, 1}});
    for (TProblemRecord* bad : {&Group(set, 8)[1], &Group(set, 8)[3], &Group(set, 9)[0]})
        bad->Bytes[9] = bad == &Group(set, 8)[1] ? 0 : 7;
    OpenWith(set);
    EXPECT_EQ(EmptiesChoices(), QStringList{"8"});
    const auto shown = [&] {
        sol->BtnNew->click();
        EXPECT_TRUE(sol->GetProblem().IsPlayable());
        return std::make_pair(ShownYear(), sol->LabelNumber->text());
    };

    for (const auto& expected :
         {std::make_pair(8001, QString("1")), std::make_pair(8003, QString("3")),
          std::make_pair(8001, QString("1"))})
        EXPECT_EQ(shown(), expected);

    Choose(sol->CBSelect, QStringLiteral("ランダム"));
    f->StartNewGame(0, 0);
    sol->LoadProblemFile(true); // outside the group again
    system.Randoms = {1, 0, 0};
    EXPECT_EQ(shown().first, 8003); // rand mod 2 among the two playable ones
    EXPECT_EQ(shown().first, 8001); // the other one
    EXPECT_EQ(shown().first, 8003);

    // A number that names a bad record takes the next playable one, going round at the end.
    Choose(sol->CBSelect, QStringLiteral("選択"));
    for (const auto& [typed, year] :
         {std::make_pair("2", 8003), std::make_pair("4", 8001), std::make_pair("3", 8003)}) {
        dialogs->ExpectInputBox(std::string(typed));
        EXPECT_EQ(shown().first, year) << typed;
    }
    EXPECT_EQ(dialogs->Calls().back().Text, QStringLiteral("問題番号を選んでください。（1-4)"));

    // A file of bad records only is refused, and the one in use stays.
    TProblemSet dead = SetWith({{8, 2}});
    for (TProblemRecord& r : Group(dead, 8)) r.Bytes[9] = 3;
    WriteProblems(dead, Path("dead.db"));
    dialogs->ExpectOpenFile({Path("dead.db")});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("不正なデータファイルです"));
    sol->BtnLoad->click();
    EXPECT_EQ(sol->GetProblemPath(), ProblemFile());
    EXPECT_EQ(EmptiesChoices(), QStringList{"8"});
    EXPECT_TRUE(dialogs->AllExpectedCalled());
}

TEST_F(ProblemWindowTest, NoSelectionMethodIsTold)
{
    OpenWith(SetWith({{8, 1}}));
    sol->CBSelect->setCurrentIndex(-1);
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("選択方法が選択されていません。"));
    sol->BtnNew->click();
    EXPECT_EQ(dialogs->Calls()[0].Icon, MsgIcon::NoIcon);
    EXPECT_EQ(dialogs->Calls()[0].Buttons, MsgButtons::Ok);
    EXPECT_FALSE(f->InProblemMode());
}

TEST_F(ProblemWindowTest, AProblemStoredAsAPositionLeavesTheGameViewOff)
{
    TProblemSet set = SetWith({{8, 1}});
    const auto fixture = probfix::FindJudgeFixture(8, false, false);
    ASSERT_TRUE(fixture);
    Group(set, 8).push_back(
        TProblemRecord::FromPosition({2020, 0, 0, 0}, fixture->Cells.data(), fixture->User, 1));
    OpenWith(set);
    sol->BtnNew->click();
    EXPECT_TRUE(sol->BtnHistory->isEnabled());
    sol->BtnNew->click();
    EXPECT_TRUE(sol->GetProblem().StoresPosition());
    EXPECT_FALSE(sol->BtnHistory->isEnabled());
}

TEST_F(ProblemWindowTest, SettingsAreWrittenAtCloseOnlyOnceAFileWasLoaded)
{
    const std::string ini = Path("velmora.ini");
    CreateWindows();
    sol->close();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ini)));

    WriteProblems(SetWith({{6, 1}, {9, 2}}), Path("mine.db"));
    dialogs->ExpectOpenFile({Path("mine.db")});
    sol->BtnLoad->click();
    Choose(sol->CBEmpty, "9");
    Choose(sol->CBSelect, QStringLiteral("選択"));
    sol->close();
    EXPECT_EQ(settings::SolFile.Read(ini), Path("mine.db"));
    EXPECT_EQ(settings::SolEmpty.Read(ini), 9);
    EXPECT_EQ(settings::SolSelect.Read(ini), 2);

    // The next run starts with them.
    board->SetWindows({});
    sol = std::make_unique<TFormSol>(f, &f->GetSession());
    board->SetWindows({.Problems = sol.get()});
    EXPECT_EQ(sol->CBSelect->currentIndex(), 2);
    ASSERT_TRUE(sol->LoadProblemFile(true));
    EXPECT_EQ(sol->GetProblemPath(), Path("mine.db"));
    EXPECT_EQ(sol->CBEmpty->currentText(), "9");
}

TEST_F(ProblemWindowTest, ASelectionSettingOutOfRangeReadsAsInOrder)
{
    settings::SolSelect.Write(Path("velmora.ini"), 7);
    CreateWindows();
    EXPECT_EQ(sol->CBSelect->currentIndex(), 0);
}

} // namespace
