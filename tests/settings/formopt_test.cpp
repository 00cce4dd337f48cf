#include "settings/formopt.h"
#include "tests/support/children.h"

#include "app/formboard.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "platform/sjisconv.h"
#include "tests/platform/fakedialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Given a main window and the options dialog on a fresh program folder, the dialog is shown, its
// controls are set as a user would, and OK or Cancel is pressed; the main window's state and the
// settings file are checked.
class FormOptTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TFormBoard> board;
    std::unique_ptr<TFormOpt> opt;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
        dialogs = std::make_unique<FakeDialogs>();
    }
    void TearDown() override
    {
        if (board) board->SetWindows({});
        opt.reset();
        board.reset();
        dialogs.reset();
        qunsetenv("VELMORA_PROGRAM_DIR");
    }
    void Start(const QByteArray& ini = {})
    {
        if (!ini.isEmpty()) {
            QFile file(dir.filePath("velmora.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        board = std::make_unique<TFormBoard>();
        opt = std::make_unique<TFormOpt>(board.get());
        board->SetWindows({.Options = opt.get()});
    }
    // Shows the dialog as the menu command does and returns when FormShow has run.
    void Show() { opt->show(); }
    QByteArray Ini() const
    {
        QFile file(dir.filePath("velmora.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QAbstractButton* Version(int item) const { return opt->RadioGroupVersionItems->button(item); }
    static QStringList Items(const QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        return items;
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    int32_t PanelBoardPixel() const { return board->BoardPanels().Pixel(28 + 30, 28 + 40); }
};

TEST_F(FormOptTest, ShowsTheMainWindowsValuesOnEveryShowing)
{
    Start();
    board->SetPlayerList({"Alice", "\x97\xE9\x96\xD8"});
    board->SetPlaceList({"", "Tokyo"});
    Show();
    EXPECT_EQ(opt->windowTitle(), QStringLiteral("オプション"));
    ASSERT_EQ(opt->PageControl1->count(), 3);
    EXPECT_EQ(opt->PageControl1->tabText(0), QStringLiteral("全般"));
    EXPECT_EQ(opt->PageControl1->tabText(1), QStringLiteral("アプレット"));
    EXPECT_EQ(opt->PageControl1->tabText(2), QStringLiteral("プレイヤ、場所"));
    // First start: 3.01, manual replay, the default waits, both move numbers.
    EXPECT_TRUE(Version(1)->isChecked());
    EXPECT_EQ(Version(1)->text(), "3.01");
    EXPECT_TRUE(opt->RadioByHand->isChecked());
    EXPECT_TRUE(opt->RadioShow->isEnabled());
    EXPECT_EQ(opt->EditSWait->text(), "1500");
    EXPECT_EQ(opt->EditEWait->text(), "2000");
    EXPECT_EQ(opt->EditPWait->text(), "1000");
    EXPECT_EQ(opt->EditTWait->text(), "100");
    EXPECT_EQ(opt->EditFWait->text(), "50");
    EXPECT_TRUE(opt->CheckLastMoveNumber->isChecked());
    EXPECT_TRUE(opt->CheckNextMoveNumber->isChecked());
    EXPECT_TRUE(opt->ChkGuide->isChecked());
    EXPECT_TRUE(opt->ChkAutoSaveData->isChecked());
    EXPECT_EQ(opt->BoardColorShown(), 0xFF9900);
    EXPECT_FALSE(opt->EditBoardColor->isEnabled());
    EXPECT_TRUE(opt->EditBoardColor->text().isEmpty());
    EXPECT_EQ(opt->EditBoardColor->palette().color(QPalette::Disabled, QPalette::Base),
              QColor(ColorRefToRgb(0xFF9900)));
    EXPECT_EQ(Items(opt->ListPlayer), (QStringList{"Alice", QStringLiteral("鈴木")}));
    EXPECT_EQ(Items(opt->ListTournament), (QStringList{"", "Tokyo"}));

    // Changes that were cancelled are gone at the next showing.
    opt->EditPlayer->setText("typed");
    opt->ListPlayer->clear();
    opt->ChkGuide->setChecked(false);
    opt->EditSWait->setText("1");
    opt->CancelBtn->click();
    EXPECT_FALSE(opt->isVisible());
    board->SetGuideOption(true);
    Show();
    EXPECT_EQ(Items(opt->ListPlayer).size(), 2);
    EXPECT_TRUE(opt->EditPlayer->text().isEmpty());
    EXPECT_TRUE(opt->ChkGuide->isChecked());
    EXPECT_EQ(opt->EditSWait->text(), "1500");
}

TEST_F(FormOptTest, Version20GreysTheRecordDisplayAndTheMoveNumbers)
{
    Start();
    Show();
    opt->PageControl1->setCurrentIndex(1);
    opt->RadioShow->setChecked(true);
    opt->CheckLastMoveNumber->setChecked(false);
    QTest::mouseClick(Version(0), Qt::LeftButton);
    EXPECT_TRUE(opt->RadioAuto->isChecked());
    EXPECT_FALSE(opt->RadioShow->isEnabled());
    EXPECT_FALSE(opt->CheckLastMoveNumber->isEnabled());
    EXPECT_FALSE(opt->CheckNextMoveNumber->isEnabled());
    EXPECT_TRUE(opt->RadioByHand->isEnabled());

    QTest::mouseClick(Version(1), Qt::LeftButton);
    EXPECT_TRUE(opt->RadioShow->isEnabled());
    EXPECT_TRUE(opt->CheckLastMoveNumber->isEnabled());
    EXPECT_FALSE(opt->CheckLastMoveNumber->isChecked()); // the checks stay as they were
    EXPECT_TRUE(opt->CheckNextMoveNumber->isChecked());
    EXPECT_TRUE(opt->RadioAuto->isChecked());
}

TEST_F(FormOptTest, VersionAndModeFromTheFileAreShownAsTheDialogCanHoldThem)
{
    const struct {
        const char* ini;
        int versionItem;
        QRadioButton* TFormOpt::*mode;
        int writtenVersion, writtenMode;
    } cases[] = {
        {"[Applet]\r\nVersion=0\r\nMode=2\r\n", 0, &TFormOpt::RadioByHand, 0, 1},
        {"[Applet]\r\nVersion=5\r\nMode=0\r\n", 0, &TFormOpt::RadioAuto, 0, 0},
        {"[Applet]\r\nVersion=1\r\nMode=2\r\n", 1, &TFormOpt::RadioShow, 1, 2},
        {"[Applet]\r\nVersion=1\r\nMode=9\r\n", 1, &TFormOpt::RadioByHand, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        TearDown();
        SetUp();
        Start(c.ini);
        Show();
        EXPECT_TRUE(Version(c.versionItem)->isChecked());
        EXPECT_EQ(opt->RadioShow->isEnabled(), c.versionItem == 1);
        EXPECT_TRUE((opt.get()->*c.mode)->isChecked());
        opt->OKBtn->click();
        EXPECT_EQ(board->GetAppletData().Version, c.writtenVersion);
        EXPECT_EQ(board->GetAppletData().Mode, c.writtenMode);
        EXPECT_TRUE(Ini().contains("Version=" + QByteArray::number(c.writtenVersion) + "\r\n"));
        EXPECT_TRUE(Ini().contains("Mode=" + QByteArray::number(c.writtenMode) + "\r\n"));
    }
}

TEST_F(FormOptTest, NumberBitsShowAsTheTwoChecksAndComeBackTheSame)
{
    const struct {
        int number;
        bool last, next;
        int written;
    } cases[] = {{0, false, false, 0}, {1, true, false, 1},   {2, false, true, 2},
                 {3, true, true, 3},   {-1, false, false, 0}, {6, false, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TearDown();
        SetUp();
        Start("[Applet]\r\nNumber=" + QByteArray::number(c.number) + "\r\n");
        Show();
        EXPECT_EQ(opt->CheckLastMoveNumber->isChecked(), c.last);
        EXPECT_EQ(opt->CheckNextMoveNumber->isChecked(), c.next);
        opt->OKBtn->click();
        EXPECT_EQ(board->GetAppletData().Number, c.written);
    }
}

TEST_F(FormOptTest, WaitsThatAreNoNumbersBecomeZeroAndTheRestAsTyped)
{
    Start();
    Show();
    opt->EditSWait->setText("-30");
    opt->EditEWait->setText("");
    opt->EditPWait->setText("abc");
    opt->EditTWait->setText(" 7 ");
    opt->EditFWait->setText("99999");
    opt->OKBtn->click();
    const TAppletData d = board->GetAppletData();
    EXPECT_EQ(d.SWait, -30);
    EXPECT_EQ(d.EWait, 0);
    EXPECT_EQ(d.PWait, 0);
    EXPECT_EQ(d.TWait, 7);
    EXPECT_EQ(d.FWait, 99999);
    EXPECT_EQ(opt->EditEWait->text(), "0");
    EXPECT_EQ(opt->EditPWait->text(), "0");
    EXPECT_EQ(opt->EditSWait->text(), "-30");
    EXPECT_TRUE(Ini().contains("PWait=0\r\n"));
    EXPECT_TRUE(Ini().contains("SWait=-30\r\n"));
}

TEST_F(FormOptTest, NameListsAddOnceDeleteTheSelectedAndComeBackOnOK)
{
    Start();
    board->SetPlayerList({"Alice", "Bob"});
    board->SetPlaceList({"Tokyo"});
    Child<QComboBox>(board.get(), "CBPlayer0")->setEditText("shown");
    Show();

    // A player name that differs only in letter case is refused and stays in the box.
    opt->EditPlayer->setText("ALICE");
    opt->BtnAddPlayer->click();
    EXPECT_EQ(Items(opt->ListPlayer), (QStringList{"Alice", "Bob"}));
    EXPECT_EQ(opt->EditPlayer->text(), "ALICE");
    opt->EditPlayer->setText(QStringLiteral("佐藤"));
    opt->BtnAddPlayer->click();
    EXPECT_EQ(Items(opt->ListPlayer), (QStringList{"Alice", "Bob", QStringLiteral("佐藤")}));
    EXPECT_TRUE(opt->EditPlayer->text().isEmpty());
    opt->BtnAddPlayer->click(); // empty: nothing
    EXPECT_EQ(opt->ListPlayer->count(), 3);

    // The place box is emptied whether or not the name went in.
    opt->EditTournament->setText("tokyo");
    opt->BtnAddTournament->click();
    EXPECT_EQ(Items(opt->ListTournament), QStringList{"Tokyo"});
    EXPECT_TRUE(opt->EditTournament->text().isEmpty());
    opt->EditTournament->setText("Osaka");
    opt->BtnAddTournament->click();
    EXPECT_EQ(Items(opt->ListTournament), (QStringList{"Tokyo", "Osaka"}));

    // Delete takes the selected entry only.
    opt->ListTournament->clearSelection();
    opt->ListTournament->setCurrentRow(-1);
    opt->BtnDeleteTournament->click();
    EXPECT_EQ(opt->ListTournament->count(), 2);
    opt->ListPlayer->setCurrentRow(1);
    opt->BtnDeletePlayer->click();
    EXPECT_EQ(Items(opt->ListPlayer), (QStringList{"Alice", QStringLiteral("佐藤")}));

    opt->OKBtn->click();
    EXPECT_EQ(Items(Child<QComboBox>(board.get(), "CBPlayer0")),
              (QStringList{"Alice", QStringLiteral("佐藤")}));
    EXPECT_EQ(Items(Child<QComboBox>(board.get(), "CBPlayer1")),
              (QStringList{"Alice", QStringLiteral("佐藤")}));
    EXPECT_EQ(Items(Child<QComboBox>(board.get(), "CBPlace")), (QStringList{"Tokyo", "Osaka"}));
    EXPECT_EQ(Child<QComboBox>(board.get(), "CBPlayer0")->currentText(), "shown");
}

TEST_F(FormOptTest, OKGivesEntriesNobodyTouchedBackWithTheirBytes)
{
    Start();
    // UTF-8, a lone lead byte and bytes that are no text: shown mangled, kept as they were.
    const std::vector<std::string> players = {"\xE5\xB1\xB1", "\x81", "\xFD\xFE\xFF", "Bob"};
    board->SetPlayerList(players);
    board->SetPlaceList({"\xA0\xE0", ""});
    Show();
    opt->EditPlayer->setText(QStringLiteral("鈴木"));
    opt->BtnAddPlayer->click();
    opt->OKBtn->click();
    std::vector<std::string> expected = players;
    expected.push_back("\x97\xE9\x96\xD8");
    EXPECT_EQ(board->GetPlayerList(), expected);
    EXPECT_EQ(board->GetPlaceList(), (std::vector<std::string>{"\xA0\xE0", ""}));
}

TEST_F(FormOptTest, NameEditsRefuseMoreThan63BytesAndUnencodableText)
{
    Start();
    Show();
    for (QLineEdit* edit : {opt->EditPlayer, opt->EditTournament}) {
        for (int i = 0; i < 40; ++i) edit->insert(QStringLiteral("あ"));
        EXPECT_EQ(edit->text().size(), 31) << edit->objectName().toStdString(); // 62 bytes
        edit->insert("a");
        edit->insert("b");
        EXPECT_EQ(ToSjis(edit->text()).size(), 63u);
        edit->clear();
        edit->insert(QString::fromUtf8("😀"));
        EXPECT_TRUE(edit->text().isEmpty());
    }
}

TEST_F(FormOptTest, DeletingEveryPlayerLeavesEmptyListsAndTheShownTexts)
{
    Start();
    board->SetPlayerList({"Alice"});
    Child<QComboBox>(board.get(), "CBPlayer1")->setEditText("Bob");
    Show();
    opt->ListPlayer->setCurrentRow(0);
    opt->BtnDeletePlayer->click();
    opt->OKBtn->click();
    EXPECT_EQ(Child<QComboBox>(board.get(), "CBPlayer0")->count(), 0);
    EXPECT_EQ(Child<QComboBox>(board.get(), "CBPlayer1")->count(), 0);
    EXPECT_EQ(Child<QComboBox>(board.get(), "CBPlayer1")->currentText(), "Bob");
}

TEST_F(FormOptTest, ColourDialogOffersDefaultAndCurrentAndRemembersItsLastChoice)
{
    Start("[Option]\r\nBoardColor=1193046\r\n"); // 0x123456
    Show();
    dialogs->ExpectColorDialog(0x00AA00);
    opt->BtnBoardColor->click();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].InitialColour, 0u); // black the first time
    EXPECT_EQ(dialogs->Calls()[0].Custom[0], 0xFF9900u);
    EXPECT_EQ(dialogs->Calls()[0].Custom[1], 0x123456u);
    EXPECT_EQ(opt->BoardColorShown(), 0x00AA00);
    EXPECT_EQ(board->GetEngine().GetBoardColor(), 0x123456); // nothing before OK

    dialogs->ExpectColorDialog(std::nullopt);
    opt->BtnBoardColor->click();
    EXPECT_EQ(dialogs->Calls()[1].InitialColour, 0x00AA00u);
    EXPECT_EQ(opt->BoardColorShown(), 0x00AA00);

    opt->OKBtn->click();
    EXPECT_EQ(board->GetEngine().GetBoardColor(), 0x00AA00);
    EXPECT_EQ(PanelBoardPixel(), 0x00AA00); // the panels are drawn again in it
    // The board colour is the main window's to write, at close.
    EXPECT_FALSE(Ini().contains("BoardColor=43520"));

    // Cancel drops a chosen colour.
    Show();
    dialogs->ExpectColorDialog(0x0000FF);
    opt->BtnBoardColor->click();
    opt->CancelBtn->click();
    EXPECT_EQ(board->GetEngine().GetBoardColor(), 0x00AA00);
}

TEST_F(FormOptTest, OKHandsBackTheOptionsAndRewritesTheAppletSection)
{
    Start("[Applet]\r\nBDColor=123abc\r\n");
    Show();
    opt->ChkGuide->setChecked(false);
    opt->ChkAutoSaveData->setChecked(false);
    opt->RadioAuto->setChecked(true);
    opt->CheckNextMoveNumber->setChecked(false);
    board->BoardPanels().SetSize(1, 1); // OK draws the panels again even without a new colour
    opt->OKBtn->click();
    EXPECT_FALSE(opt->isVisible());
    EXPECT_FALSE(board->GetEngine().GetGuide());
    EXPECT_FALSE(board->findChild<QAction*>("MnuGuide")->isChecked());
    EXPECT_FALSE(board->GetAutoSave());
    EXPECT_EQ(board->GetAppletData().Mode, 0);
    EXPECT_EQ(board->GetAppletData().Number, 1);
    EXPECT_EQ(board->GetAppletData().BDColor, "123abc");
    EXPECT_EQ(PanelBoardPixel(), 0xFF9900);

    // Every key is written; the colour text that was there stays in its place with its value.
    const QByteArray first = Ini();
    EXPECT_TRUE(first.contains("BDColor=123abc\r\n"));
    const QList<QByteArray> keys = {"Version=1",      "Mode=0",        "SWait=1500", "EWait=2000",
                                    "PWait=1000",     "TWait=100",     "FWait=50",   "Number=1",
                                    "BGColor=ffc800", "AHColor=0000ff"};
    qsizetype at = first.indexOf("[Applet]");
    ASSERT_GE(at, 0);
    for (const QByteArray& key : keys) {
        const qsizetype next = first.indexOf(key, at);
        EXPECT_GT(next, at) << key.toStdString() << "\n" << first.toStdString();
        at = next;
    }
    EXPECT_FALSE(first.contains("Guide=")); // the main window writes "Option" at close

    // Confirming again without changes leaves the file as it is.
    Show();
    opt->OKBtn->click();
    EXPECT_EQ(Ini(), first);
}

TEST_F(FormOptTest, CancelAndEscapeHandNothingBackAndWriteNothing)
{
    Start();
    for (bool escape : {false, true}) {
        Show();
        opt->ChkGuide->setChecked(false);
        opt->EditTWait->setText("5");
        opt->ListTournament->clear();
        if (escape)
            QTest::keyClick(opt.get(), Qt::Key_Escape);
        else
            opt->CancelBtn->click();
        EXPECT_FALSE(opt->isVisible());
        EXPECT_TRUE(board->GetEngine().GetGuide());
        EXPECT_EQ(board->GetAppletData().TWait, 100);
        EXPECT_EQ(Child<QComboBox>(board.get(), "CBPlace")->count(), 1);
        EXPECT_TRUE(Ini().isEmpty());
    }
}

TEST_F(FormOptTest, MenuCommandShowsTheDialogModallyAndRedrawsAfter)
{
    Start();
    board->show();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = opt->isVisible() && opt->isModal();
        opt->ChkGuide->setChecked(false);
        opt->OKBtn->click();
    });
    board->findChild<QAction*>("MnuOption")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(board->GetEngine().GetGuide());
}

} // namespace

// The analysis' empties limit: shown from the main window, held to 1 .. 30, handed back on OK
// only, and written with the other options when the main window closes.
TEST_F(FormOptTest, AnalysisEmptiesLimit)
{
    Start("[Option]\r\nAnalysisEmpties=18\r\n");
    Show();
    EXPECT_EQ(opt->LblAnalysisEmpties->text(), QStringLiteral("解析する空きマス数："));
    EXPECT_EQ(opt->EditAnalysisEmpties->value(), 18);
    EXPECT_EQ(opt->EditAnalysisEmpties->minimum(), 1);
    EXPECT_EQ(opt->EditAnalysisEmpties->maximum(), 30);
    opt->EditAnalysisEmpties->setValue(40);
    EXPECT_EQ(opt->EditAnalysisEmpties->value(), 30);
    opt->EditAnalysisEmpties->setValue(12);
    opt->CancelBtn->click();
    EXPECT_EQ(board->GetAnalysisEmpties(), 18);

    Show();
    EXPECT_EQ(opt->EditAnalysisEmpties->value(), 18);
    opt->EditAnalysisEmpties->setValue(12);
    opt->OKBtn->click();
    EXPECT_EQ(board->GetAnalysisEmpties(), 12);
    EXPECT_FALSE(Ini().contains("AnalysisEmpties=12"));
    board->SaveAtClose();
    EXPECT_TRUE(Ini().contains("AnalysisEmpties=12\r\n"));
}

TEST_F(FormOptTest, AnalysisDepthAndMistakeThreshold)
{
    // Given the settings file's values, the dialog shows them; OK hands them to the window,
    // which writes them at close.
    Start("[Option]\r\nAnalysisDepth=9\r\nMistakeLoss=3\r\n");
    Show();
    EXPECT_EQ(opt->LblAnalysisDepth->text(), QStringLiteral("解析の深さ："));
    EXPECT_EQ(opt->EditAnalysisDepth->value(), 9);
    EXPECT_EQ(opt->EditAnalysisDepth->minimum(), 1);
    EXPECT_EQ(opt->EditAnalysisDepth->maximum(), 30);
    EXPECT_EQ(opt->EditMistakeLoss->value(), 3);
    opt->EditAnalysisDepth->setValue(14);
    opt->EditMistakeLoss->setValue(6);
    opt->OKBtn->click();
    EXPECT_EQ(board->GetAnalysisDepth(), 14);
    EXPECT_EQ(board->GetMistakeLoss(), 6);
    board->SaveAtClose();
    EXPECT_TRUE(Ini().contains("AnalysisDepth=14\r\n"));
    EXPECT_TRUE(Ini().contains("MistakeLoss=6\r\n"));
}
