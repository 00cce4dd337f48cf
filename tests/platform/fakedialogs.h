#pragma once

#include "platform/dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// Dialogs for tests: plays the answers a test scripted, in order, and records every prompt.
//
//     FakeDialogs dialogs;                       // installed as AppDialogs() until destroyed
//     dialogs.ExpectSaveFile({dir + "/game"});   // the user types "game"
//     dialogs.ExpectMessageBox(MsgResult::Yes);  // ... and agrees to overwrite
//     form.ActSaveAsExecute();
//     EXPECT_EQ(dialogs.Calls()[1].Icon, MsgIcon::Warning);
//
// A prompt that does not come as the next expected one fails the test (a nonfatal failure) and
// is answered as if the user cancelled it; an expected prompt that never came fails the test when
// the fake is destroyed. A file dialog tries the scripted names one after the other, each with the
// default extension added as the real dialog adds it, until the close check accepts one; when it
// accepts none the user is taken to have cancelled.
class FakeDialogs : public Dialogs {
public:
    enum class Kind { MessageBox, OpenFile, SaveFile, InputBox, ColorDialog, BrowseFolder };

    struct Call {
        Kind Prompt = Kind::MessageBox;
        QString Text;    // message box text, input box prompt
        QString Caption; // caption, file dialog title, folder browser caption
        MsgIcon Icon = MsgIcon::NoIcon;
        MsgButtons Buttons = MsgButtons::Ok;
        FileDialogOptions File;
        std::string Initial; // input box default text, folder browser's initial folder
        std::uint32_t InitialColour = 0;
        CustomColours Custom{};
        QWidget* Owner = nullptr;
        std::vector<std::string> Refused; // names the close check kept the file dialog open for
    };

    FakeDialogs();
    ~FakeDialogs() override;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    // text, when given, must be the message's text exactly.
    void ExpectMessageBox(MsgResult answer, std::optional<QString> text = std::nullopt);
    void ExpectOpenFile(std::vector<std::string> names);
    void ExpectSaveFile(std::vector<std::string> names);
    void ExpectInputBox(std::optional<std::string> answer);
    void ExpectColorDialog(std::optional<std::uint32_t> answer);
    void ExpectBrowseFolder(std::optional<std::string> answer);

    bool AllExpectedCalled() const { return Expected.empty(); }
    const std::vector<Call>& Calls() const { return Recorded; }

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

private:
    struct Expectation {
        Kind Prompt;
        std::optional<QString> Text;
        MsgResult Answer = MsgResult::Ok;
        std::vector<std::string> Names;
        std::optional<std::string> TextAnswer;
        std::optional<std::uint32_t> ColourAnswer;
    };

    std::optional<Expectation> Take(const Call& call);
    std::optional<std::string> RunFileDialog(Call call, const FileDialogOptions& options);

    std::deque<Expectation> Expected;
    std::vector<Call> Recorded;
    Dialogs* Previous;
};

// A name for test messages: "MessageBox", "SaveFile", ...
const char* KindName(FakeDialogs::Kind kind);
