#include "platform/qtdialogs.h"
#include "platform/sjisconv.h"
#include "tests/platform/qt_printers.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Plays the user of the next modal dialog: act runs on it once it is shown. A dialog that act
// leaves open is rejected after a while, so a failing test ends instead of waiting for a person.
class ModalUser {
public:
    explicit ModalUser(std::function<void(QWidget*)> act)
    {
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                ADD_FAILURE() << "no dialog was shown";
                return;
            }
            act(modal);
        });
        Safety.setSingleShot(true);
        QObject::connect(&Safety, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "dialog left open";
                dialog->reject();
            }
        });
        Safety.start(SafetyMilliseconds);
    }

private:
    static constexpr int SafetyMilliseconds = 10000;
    QTimer Safety;
};

// What the user's OK does; the file dialogs keep accept() to themselves.
void Confirm(QDialog* dialog)
{
    dialog->accept();
}

QAbstractButton* ButtonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

class QtFileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-dialogs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }
    void Touch(const std::string& name) const { std::ofstream(Folder / name) << "x"; }

    fs::path Folder;
};

FileDialogOptions GameFileDialog(const std::string& folder)
{
    FileDialogOptions options;
    options.Filter = QStringLiteral("棋譜ﾌｧｲﾙ(*.vgr)|*.vgr|全てのﾌｧｲﾙ(*.*)|*.*");
    options.DefaultExt = "vgr";
    options.InitialDir = folder;
    return options;
}

} // namespace

TEST(QtDialogs, WindowsFilterBecomesQtNameFilters)
{
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("HTMLﾌｧｲﾙ(*.html;*.htm)|*.html;*.htm")),
              QStringList{QStringLiteral("HTMLﾌｧｲﾙ(*.html;*.htm) (*.html *.htm)")});
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("a|*.a|b|*.b|dangling")),
              (QStringList{QStringLiteral("a (*.a)"), QStringLiteral("b (*.b)")}));
    EXPECT_TRUE(ToQtNameFilters(QString()).isEmpty());
}

TEST(QtDialogs, MessageBoxShowsTextCaptionIconAndJapaneseButtons)
{
    QWidget owner;
    ModalUser user([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), &owner);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Velmora"));
        EXPECT_EQ(box->text(), QStringLiteral("<b>a.vgr\n上書きしますか？"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        ASSERT_EQ(box->buttons().size(), 2);
        ASSERT_NE(ButtonWithText(box, QStringLiteral("はい(&Y)")), nullptr);
        ButtonWithText(box, QStringLiteral("いいえ(&N)"))->click();
    });
    EXPECT_EQ(QtDialogs().MessageBox(QStringLiteral("<b>a.vgr\n上書きしますか？"),
                                     QStringLiteral("Velmora"), MsgIcon::Warning, MsgButtons::YesNo,
                                     &owner),
              MsgResult::No);
}

TEST(QtDialogs, MessageBoxClosedWithoutAButtonAnswersLikeCancel)
{
    for (const auto& [buttons, expected] :
         {std::pair{MsgButtons::YesNoCancel, MsgResult::Cancel},
          std::pair{MsgButtons::YesNo, MsgResult::No}, std::pair{MsgButtons::Ok, MsgResult::Ok}}) {
        ModalUser user([](QWidget* modal) { modal->close(); });
        EXPECT_EQ(QtDialogs().MessageBox(QStringLiteral("?"), QString(), MsgIcon::NoIcon, buttons,
                                         nullptr),
                  expected);
    }
}

TEST_F(QtFileDialogs, FileDialogOffersTheFilterAndFolderAndAddsTheDefaultExtension)
{
    FileDialogOptions options = GameFileDialog(Folder.string());
    options.FilterIndex = 2;
    CheckedFileDialog dialog(options, QFileDialog::AcceptSave, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(dialog.directory().absolutePath(), FromNativePath(Folder.string()));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("全てのﾌｧｲﾙ(*.*)")); // the second
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->itemText(0), QStringLiteral("棋譜ﾌｧｲﾙ(*.vgr)")); // as the user knows it

    dialog.show();
    dialog.selectFile(QStringLiteral("game"));
    Confirm(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenPath(), PathOf("game.vgr"));
}

TEST_F(QtFileDialogs, CloseCheckKeepsTheFileDialogOpenAndItsQuestionsBelongToIt)
{
    Touch("old.vgr");
    FileDialogOptions options = GameFileDialog(Folder.string());
    QPointer<QWidget> fileDialog;
    std::vector<std::string> asked;
    options.CanClose = [&](const std::string& path) {
        asked.push_back(path);
        if (!fs::exists(path)) return true;
        ModalUser user([&](QWidget* modal) {
            EXPECT_EQ(modal->parentWidget(), fileDialog.data()); // on top of the file dialog
            ButtonWithText(qobject_cast<QMessageBox*>(modal), QStringLiteral("いいえ(&N)"))
                ->click();
        });
        QWidget mainWindow;
        return QtDialogs().MessageBox(QStringLiteral("上書きしますか？"), QString(),
                                      MsgIcon::Warning, MsgButtons::YesNo,
                                      &mainWindow) != MsgResult::No;
    };
    ModalUser user([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        fileDialog = dialog;
        dialog->selectFile(QStringLiteral("old"));
        Confirm(dialog);
        EXPECT_TRUE(dialog->isVisible()); // told No, it stays for another choice
        dialog->selectFile(QStringLiteral("new"));
        Confirm(dialog);
    });
    EXPECT_EQ(QtDialogs().SaveFile(options, nullptr), PathOf("new.vgr"));
    EXPECT_EQ(asked, (std::vector<std::string>{PathOf("old.vgr"), PathOf("new.vgr")}));
}

TEST_F(QtFileDialogs, FileDialogReturnsTheNameTheCloseCheckAccepted)
{
    Touch("game.vgr");
    FileDialogOptions options = GameFileDialog(Folder.string());
    options.CanClose = [](const std::string& path) { return fs::exists(path); };
    ModalUser user([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("開く"));
        dialog->selectFile(QStringLiteral("absent"));
        Confirm(dialog);
        EXPECT_TRUE(dialog->isVisible()); // refused without a word
        dialog->selectFile(QStringLiteral("game"));
        Confirm(dialog);
    });
    EXPECT_EQ(QtDialogs().OpenFile(options, nullptr), PathOf("game.vgr"));
}

TEST(QtDialogs, InputBoxTakesAndGivesShiftJisAndRefusesWhatItCannotHold)
{
    ModalUser user([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QString());
        auto* edit = modal->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("開始"));
        ASSERT_NE(edit->validator(), nullptr);
        QString emoji = QString::fromUtf8("😀");
        int pos = 0;
        EXPECT_EQ(edit->validator()->validate(emoji, pos), QValidator::Invalid);
        QString tooLong(256, u'x');
        EXPECT_EQ(edit->validator()->validate(tooLong, pos), QValidator::Invalid);
        edit->setText(QStringLiteral("パス"));
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(QtDialogs().InputBox(QString(), QStringLiteral("問題番号を選んでください。（1-5)"),
                                   "\x8A\x4A\x8E\x6E", nullptr),
              "\x83\x70\x83\x58");

    ModalUser canceller([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(QtDialogs().InputBox(QString(), QStringLiteral("?"), "", nullptr), std::nullopt);
}

TEST(QtDialogs, ColourDialogUsesWindowsColourValuesAndTheCustomColours)
{
    CustomColours custom{};
    custom.fill(0x00FFFFFF);
    custom[0] = 0x00FF9900; // blue 0xFF, green 0x99, red 0x00
    custom[1] = 0x00123456;
    ModalUser user([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(QColorDialog::customColor(0), QColor(0x00, 0x99, 0xFF));
        EXPECT_EQ(QColorDialog::customColor(1), QColor(0x56, 0x34, 0x12));
        QColorDialog::setCustomColor(2, QColor(1, 2, 3)); // the user adds a custom colour
        dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        Confirm(dialog);
    });
    EXPECT_EQ(QtDialogs().ColorDialog(0x00302010, custom, nullptr), 0x00EFCDABu);
    EXPECT_EQ(custom[0], 0x00FF9900u);
    EXPECT_EQ(custom[2], 0x00030201u);

    ModalUser canceller([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(QtDialogs().ColorDialog(0, custom, nullptr), std::nullopt);
}

TEST_F(QtFileDialogs, FolderBrowserGivesTheChosenFolderWithoutTrailingSeparator)
{
    fs::create_directory(Folder / "wthor");
    ModalUser user([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("フォルダの参照"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->selectFile(FromNativePath(PathOf("wthor")));
        Confirm(dialog);
    });
    EXPECT_EQ(QtDialogs().BrowseFolder(QString(), Folder.string(), nullptr), PathOf("wthor"));

    ModalUser canceller([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(QtDialogs().BrowseFolder(QString(), Folder.string(), nullptr), std::nullopt);
}

TEST(QtDialogs, WindowsUseTheQtDialogsUntilOthersAreSet)
{
    EXPECT_NE(dynamic_cast<QtDialogs*>(&AppDialogs()), nullptr);
    QtDialogs other;
    Dialogs* previous = SetAppDialogs(&other);
    EXPECT_EQ(&AppDialogs(), &other);
    EXPECT_EQ(SetAppDialogs(previous), &other);
}
