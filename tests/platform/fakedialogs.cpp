#include "tests/platform/fakedialogs.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

bool Offers(MsgButtons buttons, MsgResult answer)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return answer == MsgResult::Ok;
    case MsgButtons::OkCancel:
        return answer == MsgResult::Ok || answer == MsgResult::Cancel;
    case MsgButtons::YesNo:
        return answer == MsgResult::Yes || answer == MsgResult::No;
    case MsgButtons::YesNoCancel:
        return answer != MsgResult::Ok;
    }
    return false;
}

// The real dialog's rule: a name whose part after the last "/" has no "." gets the extension.
std::string WithDefaultExtension(const std::string& name, const std::string& extension)
{
    const std::size_t slash = name.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (extension.empty() || name.find('.', nameStart) != std::string::npos) return name;
    return name + "." + extension;
}

FakeDialogs::Call NewCall(FakeDialogs::Kind kind, QWidget* owner)
{
    FakeDialogs::Call call;
    call.Prompt = kind;
    call.Owner = owner;
    return call;
}

std::string Describe(const FakeDialogs::Call& call)
{
    std::string text = KindName(call.Prompt);
    text +=
        " caption \"" + call.Caption.toStdString() + "\" text \"" + call.Text.toStdString() + "\"";
    return text;
}

} // namespace

const char* KindName(FakeDialogs::Kind kind)
{
    switch (kind) {
    case FakeDialogs::Kind::MessageBox:
        return "MessageBox";
    case FakeDialogs::Kind::OpenFile:
        return "OpenFile";
    case FakeDialogs::Kind::SaveFile:
        return "SaveFile";
    case FakeDialogs::Kind::InputBox:
        return "InputBox";
    case FakeDialogs::Kind::ColorDialog:
        return "ColorDialog";
    case FakeDialogs::Kind::BrowseFolder:
        return "BrowseFolder";
    }
    return "?";
}

FakeDialogs::FakeDialogs() : Previous(SetAppDialogs(this)) {}

FakeDialogs::~FakeDialogs()
{
    SetAppDialogs(Previous);
    for (const Expectation& e : Expected) {
        ADD_FAILURE() << "expected " << KindName(e.Prompt) << " was never shown"
                      << (e.Text ? " (text \"" + e.Text->toStdString() + "\")" : std::string());
    }
}

void FakeDialogs::ExpectMessageBox(MsgResult answer, std::optional<QString> text)
{
    Expected.push_back({Kind::MessageBox, std::move(text), answer, {}, {}, {}});
}

void FakeDialogs::ExpectOpenFile(std::vector<std::string> names)
{
    Expected.push_back({Kind::OpenFile, {}, MsgResult::Ok, std::move(names), {}, {}});
}

void FakeDialogs::ExpectSaveFile(std::vector<std::string> names)
{
    Expected.push_back({Kind::SaveFile, {}, MsgResult::Ok, std::move(names), {}, {}});
}

void FakeDialogs::ExpectInputBox(std::optional<std::string> answer)
{
    Expected.push_back({Kind::InputBox, {}, MsgResult::Ok, {}, std::move(answer), {}});
}

void FakeDialogs::ExpectColorDialog(std::optional<std::uint32_t> answer)
{
    Expected.push_back({Kind::ColorDialog, {}, MsgResult::Ok, {}, {}, answer});
}

void FakeDialogs::ExpectBrowseFolder(std::optional<std::string> answer)
{
    Expected.push_back({Kind::BrowseFolder, {}, MsgResult::Ok, {}, std::move(answer), {}});
}

// Records the call and hands out the expectation it answers, or nothing (after a failure) when it
// was not the prompt expected next.
std::optional<FakeDialogs::Expectation> FakeDialogs::Take(const Call& call)
{
    Recorded.push_back(call);
    if (Expected.empty() || Expected.front().Prompt != call.Prompt) {
        ADD_FAILURE() << "unexpected " << Describe(call)
                      << (Expected.empty()
                              ? std::string(", no prompt was expected")
                              : std::string(", expected ") + KindName(Expected.front().Prompt));
        return std::nullopt;
    }
    Expectation e = std::move(Expected.front());
    Expected.pop_front();
    if (e.Text && *e.Text != call.Text) {
        ADD_FAILURE() << "unexpected " << Describe(call) << ", expected text \""
                      << e.Text->toStdString() << "\"";
        return std::nullopt;
    }
    return e;
}

MsgResult FakeDialogs::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                                  MsgButtons buttons, QWidget* owner)
{
    Call call = NewCall(Kind::MessageBox, owner);
    call.Text = text;
    call.Caption = caption;
    call.Icon = icon;
    call.Buttons = buttons;
    const std::optional<Expectation> e = Take(call);
    if (!e) return DismissedResult(buttons);
    if (!Offers(buttons, e->Answer)) {
        ADD_FAILURE() << "scripted answer is no button of " << Describe(call);
        return DismissedResult(buttons);
    }
    return e->Answer;
}

std::optional<std::string> FakeDialogs::RunFileDialog(Call call, const FileDialogOptions& options)
{
    call.Caption = options.Title;
    call.File = options;
    const std::optional<Expectation> e = Take(call);
    if (!e) return std::nullopt;
    // The close check may ask questions of its own, which land behind this call in Recorded.
    const std::size_t index = Recorded.size() - 1;
    for (const std::string& typed : e->Names) {
        const std::string path = WithDefaultExtension(typed, options.DefaultExt);
        if (!options.CanClose || options.CanClose(path)) return path;
        Recorded[index].Refused.push_back(path);
    }
    return std::nullopt;
}

std::optional<std::string> FakeDialogs::OpenFile(const FileDialogOptions& options, QWidget* owner)
{
    return RunFileDialog(NewCall(Kind::OpenFile, owner), options);
}

std::optional<std::string> FakeDialogs::SaveFile(const FileDialogOptions& options, QWidget* owner)
{
    return RunFileDialog(NewCall(Kind::SaveFile, owner), options);
}

std::optional<std::string> FakeDialogs::InputBox(const QString& caption, const QString& prompt,
                                                 const std::string& defaultText, QWidget* owner)
{
    Call call = NewCall(Kind::InputBox, owner);
    call.Text = prompt;
    call.Caption = caption;
    call.Initial = defaultText;
    const std::optional<Expectation> e = Take(call);
    return e ? e->TextAnswer : std::nullopt;
}

std::optional<std::uint32_t> FakeDialogs::ColorDialog(std::uint32_t initial, CustomColours& custom,
                                                      QWidget* owner)
{
    Call call = NewCall(Kind::ColorDialog, owner);
    call.InitialColour = initial;
    call.Custom = custom;
    const std::optional<Expectation> e = Take(call);
    return e ? e->ColourAnswer : std::nullopt;
}

std::optional<std::string> FakeDialogs::BrowseFolder(const QString& caption,
                                                     const std::string& initial, QWidget* owner)
{
    Call call = NewCall(Kind::BrowseFolder, owner);
    call.Caption = caption;
    call.Initial = initial;
    const std::optional<Expectation> e = Take(call);
    return e ? e->TextAnswer : std::nullopt;
}
