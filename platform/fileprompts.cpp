#include "platform/fileprompts.h"

#include "platform/dialogs.h"
#include "platform/sjisconv.h"

#include <filesystem>

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void Warn(QWidget* owner, const QString& text)
{
    AppDialogs().MessageBox(text, QStringLiteral("Velmora"), MsgIcon::Warning, MsgButtons::Ok,
                            owner);
}

} // namespace

bool ConfirmOverwrite(const std::string& chosen, const std::string& defaultExt, QWidget* owner)
{
    std::string path = chosen;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos && !defaultExt.empty()) path += "." + defaultExt;
    if (!FileExists(path)) return true;
    const QString text =
        FromNativePath(path) + QStringLiteral("\nこのファイルは既に存在します。\n上書きしますか？");
    return AppDialogs().MessageBox(text, QStringLiteral("Velmora"), MsgIcon::Warning,
                                   MsgButtons::YesNo, owner) != MsgResult::No;
}

void WarnUnreadableGame(QWidget* owner)
{
    Warn(owner, QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
}

void WarnUnwritable(QWidget* owner)
{
    Warn(owner, QStringLiteral("ファイルにアクセスできません"));
}
