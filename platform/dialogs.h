#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Every prompt a window shows goes through Dialogs: the message box, the open and save file
// dialogs, the one-line input box, the colour dialog and the folder browser. Windows never create
// Qt dialogs themselves; they call AppDialogs(), which the program leaves at the Qt implementation
// and a test replaces with its scripted fake, so a handler can be driven without a person.
//
// What crosses the interface is chosen so that a handler converts nothing:
//  - texts the window writes itself (message, caption, title, prompt, filter) are QString, since
//    they are literals of the source or made for display;
//  - paths are std::string in the file system's encoding, as the model code opens them;
//  - the input box's default and answer are Shift-JIS bytes like every other text the program
//    keeps, and the box refuses what Shift-JIS cannot hold;
//  - colours are Windows colour values 0x00BBGGRR.
// owner is the window the prompt belongs to; while another modal dialog is open (a file dialog
// whose close check asks a question) the prompt belongs to that dialog instead, so that it is on
// top and answerable.

enum class MsgIcon { NoIcon, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// What a message box closed without a button (Escape, the window's close box) answers: Cancel
// where there is one, else No where there is one, else Ok.
constexpr MsgResult DismissedResult(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        return MsgResult::Cancel;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::Ok:
        break;
    }
    return MsgResult::Ok;
}

struct FileDialogOptions {
    QString Title; // empty: the dialog's usual title ("開く", "名前を付けて保存")
    // Pairs of description and patterns, all joined by "|": "棋譜ﾌｧｲﾙ(*.vgr)|*.vgr"; several
    // patterns of one entry are separated by ";".
    QString Filter;
    int FilterIndex = 1;    // the entry chosen at first, from 1
    std::string DefaultExt; // without the dot; added to a chosen name whose name part has no "."
    std::string InitialDir; // empty: the current folder
    std::string FileName;   // the name offered at first
    bool OverwritePrompt = false; // the dialog's own question before choosing an existing file
    // Asked when the user confirms a name, with the path as it would be returned (the default
    // extension added); false keeps the dialog open for another choice.
    std::function<bool(const std::string& path)> CanClose;
};

inline constexpr int CustomColourCount = 16;
using CustomColours = std::array<std::uint32_t, CustomColourCount>;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The button pressed, or DismissedResult(buttons).
    virtual MsgResult MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                                 MsgButtons buttons, QWidget* owner) = 0;

    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogOptions& options,
                                                QWidget* owner) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogOptions& options,
                                                QWidget* owner) = 0;

    // The text typed (Shift-JIS), or nothing when the user cancelled.
    virtual std::optional<std::string> InputBox(const QString& caption, const QString& prompt,
                                                const std::string& defaultText, QWidget* owner) = 0;

    // The chosen colour, or nothing when the user cancelled. custom holds the dialog's custom
    // colours; it comes back with whatever the user changed among them, even after a cancel.
    virtual std::optional<std::uint32_t> ColorDialog(std::uint32_t initial, CustomColours& custom,
                                                     QWidget* owner) = 0;

    // The chosen folder without a trailing separator, or nothing when the user cancelled.
    virtual std::optional<std::string> BrowseFolder(const QString& caption,
                                                    const std::string& initial, QWidget* owner) = 0;
};

// The dialogs windows use: the Qt ones unless something else was set.
Dialogs& AppDialogs();

// Makes dialogs the ones windows use (nullptr: the Qt ones again) and returns the previous setting.
Dialogs* SetAppDialogs(Dialogs* dialogs);
