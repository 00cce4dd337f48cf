#include "platform/qtdialogs.h"

#include "platform/sjisconv.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

Dialogs* InstalledDialogs = nullptr;

const QString OkCaption = QStringLiteral("OK");
QString CancelCaption()
{
    return QCoreApplication::translate("QtDialogs", "キャンセル");
}

QString YesCaption()
{
    return QCoreApplication::translate("QtDialogs", "はい(&Y)");
}

QString NoCaption()
{
    return QCoreApplication::translate("QtDialogs", "いいえ(&N)");
}

QString OpenTitle()
{
    return QCoreApplication::translate("QtDialogs", "開く");
}

QString SaveTitle()
{
    return QCoreApplication::translate("QtDialogs", "名前を付けて保存");
}

QString ColourTitle()
{
    return QCoreApplication::translate("QtDialogs", "色の設定");
}

QString FolderTitle()
{
    return QCoreApplication::translate("QtDialogs", "フォルダの参照");
}

// The platform's input box takes at most this many bytes.
constexpr std::size_t InputBoxMaxBytes = 255;

QWidget* ParentFor(QWidget* owner)
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return owner;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonChoice {
    QMessageBox::StandardButton Button;
    MsgResult Result;
    QString Caption;
};

std::vector<ButtonChoice> ButtonsOf(MsgButtons buttons)
{
    const ButtonChoice ok{QMessageBox::Ok, MsgResult::Ok, OkCaption};
    const ButtonChoice cancel{QMessageBox::Cancel, MsgResult::Cancel, CancelCaption()};
    const ButtonChoice yes{QMessageBox::Yes, MsgResult::Yes, YesCaption()};
    const ButtonChoice no{QMessageBox::No, MsgResult::No, NoCaption()};
    switch (buttons) {
    case MsgButtons::OkCancel:
        return {ok, cancel};
    case MsgButtons::YesNo:
        return {yes, no};
    case MsgButtons::YesNoCancel:
        return {yes, no, cancel};
    case MsgButtons::Ok:
        break;
    }
    return {ok};
}

std::optional<std::string> RunFileDialog(const FileDialogOptions& options,
                                         QFileDialog::AcceptMode mode, QWidget* owner)
{
    CheckedFileDialog dialog(options, mode, ParentFor(owner));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenPath();
}

QColor ToQColor(std::uint32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

std::uint32_t ToColourValue(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

Dialogs& AppDialogs()
{
    static QtDialogs qtDialogs;
    return InstalledDialogs ? *InstalledDialogs : qtDialogs;
}

Dialogs* SetAppDialogs(Dialogs* dialogs)
{
    return std::exchange(InstalledDialogs, dialogs);
}

QStringList ToQtNameFilters(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

CheckedFileDialog::CheckedFileDialog(const FileDialogOptions& options, AcceptMode mode,
                                     QWidget* parent)
    : QFileDialog(parent), CanClose(options.CanClose)
{
    setOption(DontUseNativeDialog);
    setOption(HideNameFilterDetails);
    setOption(DontConfirmOverwrite, !options.OverwritePrompt);
    setAcceptMode(mode);
    setFileMode(AnyFile); // whether a name may be chosen is the close check's to say
    setWindowTitle(!options.Title.isEmpty() ? options.Title
                   : mode == AcceptOpen     ? OpenTitle()
                                            : SaveTitle());
    const QStringList filters = ToQtNameFilters(options.Filter);
    if (!filters.isEmpty()) {
        setNameFilters(filters);
        selectNameFilter(filters.value(options.FilterIndex - 1, filters.first()));
    }
    setDefaultSuffix(QString::fromStdString(options.DefaultExt));
    if (!options.InitialDir.empty()) setDirectory(FromNativePath(options.InitialDir));
    if (!options.FileName.empty()) selectFile(FromNativePath(options.FileName));
}

std::string CheckedFileDialog::ChosenPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? std::string() : ToNativePath(files.first());
}

void CheckedFileDialog::accept()
{
    // selectedFiles() already carries the default extension, so the check sees the final name.
    const QStringList files = selectedFiles();
    if (CanClose && !files.isEmpty() && !QFileInfo(files.first()).isDir() &&
        !CanClose(ToNativePath(files.first()))) {
        return;
    }
    QFileDialog::accept();
}

MsgResult QtDialogs::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                                MsgButtons buttons, QWidget* owner)
{
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, ParentFor(owner));
    box.setTextFormat(Qt::PlainText); // a file name with "<" in it is no markup
    const std::vector<ButtonChoice> choices = ButtonsOf(buttons);
    for (const ButtonChoice& choice : choices) {
        box.addButton(choice.Button)->setText(choice.Caption);
    }
    box.setDefaultButton(choices.front().Button);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const ButtonChoice& choice : choices) {
        if (clicked != nullptr && clicked == box.button(choice.Button)) return choice.Result;
    }
    return DismissedResult(buttons);
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogOptions& options, QWidget* owner)
{
    return RunFileDialog(options, QFileDialog::AcceptOpen, owner);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogOptions& options, QWidget* owner)
{
    return RunFileDialog(options, QFileDialog::AcceptSave, owner);
}

std::optional<std::string> QtDialogs::InputBox(const QString& caption, const QString& prompt,
                                               const std::string& defaultText, QWidget* owner)
{
    QDialog dialog(ParentFor(owner));
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(FromSjis(defaultText), &dialog);
    edit->setValidator(new SjisValidator(InputBoxMaxBytes, edit));
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(OkCaption);
    buttons->button(QDialogButtonBox::Cancel)->setText(CancelCaption());
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ToSjis(edit->text());
}

std::optional<std::uint32_t> QtDialogs::ColorDialog(std::uint32_t initial, CustomColours& custom,
                                                    QWidget* owner)
{
    for (int i = 0; i < CustomColourCount; ++i) {
        QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<std::size_t>(i)]));
    }
    QColorDialog dialog(ToQColor(initial), ParentFor(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(ColourTitle());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < CustomColourCount; ++i) {
        custom[static_cast<std::size_t>(i)] = ToColourValue(QColorDialog::customColor(i));
    }
    if (!chosen) return std::nullopt;
    return ToColourValue(dialog.selectedColor());
}

std::optional<std::string> QtDialogs::BrowseFolder(const QString& caption,
                                                   const std::string& initial, QWidget* owner)
{
    const QString folder = QFileDialog::getExistingDirectory(
        ParentFor(owner), caption.isEmpty() ? FolderTitle() : caption, FromNativePath(initial),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty()) return std::nullopt;
    return WithoutTrailingSeparator(ToNativePath(folder));
}
