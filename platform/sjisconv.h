#pragma once

#include <QString>
#include <QValidator>
#include <QVariant>

#include <cstddef>
#include <string>
#include <string_view>

// The one place where the program's Shift-JIS (code page 932) byte strings meet QString. Stored and
// exchanged texts stay Shift-JIS bytes; a window converts them with FromSjis only to show them,
// and with ToSjis where the user typed them. The conversion is Qt's ICU converter for "CP932", the
// Windows variant of Shift-JIS (0x5C is the backslash, 0x8160 the full-width tilde, the NEC and IBM
// extensions are there). ASCII bytes are taken as themselves without it, because that converter
// follows IBM's table in swapping the control characters 0x1A, 0x1C and 0x7F.
//
// File names are not Shift-JIS: a path in a std::string is in the file system's own encoding, so
// that the model code can open it as it stands; FromNativePath and ToNativePath convert those.

// Bytes that are no CP932 character show as U+FFFD; nothing is dropped.
QString FromSjis(std::string_view bytes);

// Characters that CP932 cannot hold become "?", as in the platform's own conversion. The Unicode
// forms that other systems use for the Japanese wave dash, minus, double bar, cent, pound, not and
// broken bar signs and the em dash are taken as the CP932 characters that show the same.
std::string ToSjis(const QString& text);

// Whether ToSjis keeps every character of text.
bool SjisCanEncode(const QString& text);

// Refuses, at the edit field, any text that CP932 cannot hold or that is longer than maxBytes
// bytes once converted (0: no limit), so a window never has to mangle what the user typed.
class SjisValidator : public QValidator {
public:
    explicit SjisValidator(std::size_t maxBytes = 0, QObject* parent = nullptr)
        : QValidator(parent), MaxBytes(maxBytes)
    {
    }
    State validate(QString& input, int& pos) const override;

private:
    std::size_t MaxBytes;
};

// List entries (the name lists' boxes and lists) keep the bytes they were made from under this
// role, so that an entry the user never touched goes back byte for byte, whatever those bytes are:
// text that is not Shift-JIS shows with replacement characters but is not rewritten by them.
inline constexpr int SjisBytesRole = Qt::UserRole + 32;
QVariant KeptBytes(std::string_view bytes);
// The bytes of an entry: those it was made from while its text is still the one they show, else
// (a new or edited entry) its text through ToSjis.
std::string EntryBytes(const QString& text, const QVariant& kept);

QString FromNativePath(const std::string& path);
std::string ToNativePath(const QString& path);
