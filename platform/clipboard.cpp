#include "platform/clipboard.h"

#include "platform/sjisconv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Lf = QStringLiteral("\n");

} // namespace

std::optional<std::string> ClipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    QString text = data->text();
    text.replace(CrLf, Lf); // whichever form another program used, every break ends up as CR LF
    text.replace(Lf, CrLf);
    return ToSjis(text);
}

void SetClipboardText(const std::string& text)
{
    QString plain = FromSjis(text);
    plain.replace(CrLf, Lf);
    QGuiApplication::clipboard()->setText(plain);
}
