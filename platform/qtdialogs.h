#pragma once

#include "platform/dialogs.h"

#include <QFileDialog>
#include <QStringList>

// The Dialogs of the running program, on Qt's own dialogs. The file dialogs are Qt's widget
// dialogs rather than the desktop's, because only those let the close check refuse a name while
// the dialog stays open. Button captions and default titles are the ones a Japanese Windows shows.
class QtDialogs : public Dialogs {
public:
    MsgResult MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons, QWidget* owner) override;
    std::optional<std::string> OpenFile(const FileDialogOptions& options, QWidget* owner) override;
    std::optional<std::string> SaveFile(const FileDialogOptions& options, QWidget* owner) override;
    std::optional<std::string> InputBox(const QString& caption, const QString& prompt,
                                        const std::string& defaultText, QWidget* owner) override;
    std::optional<std::uint32_t> ColorDialog(std::uint32_t initial, CustomColours& custom,
                                             QWidget* owner) override;
    std::optional<std::string> BrowseFolder(const QString& caption, const std::string& initial,
                                            QWidget* owner) override;
};

// A file dialog that asks the close check before it lets a chosen name go. A folder name is not
// asked about: confirming it opens the folder, as it always does.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(const FileDialogOptions& options, AcceptMode mode, QWidget* parent);

    // The path chosen, once the dialog was accepted.
    std::string ChosenPath() const;

protected:
    void accept() override;

private:
    std::function<bool(const std::string& path)> CanClose;
};

// Qt's name filters for a Windows filter string: "棋譜ﾌｧｲﾙ(*.vgr)|*.vgr" becomes
// "棋譜ﾌｧｲﾙ(*.vgr) (*.vgr)", of which the dialog shows the description alone. A description
// without its patterns at the end is left out, as the platform does.
QStringList ToQtNameFilters(const QString& windowsFilter);
