#include "platform/sjisconv.h"

#include "platform/sjis.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace {

constexpr const char* CodePageName = "CP932";
constexpr char Unencodable = '?';
constexpr char16_t ConverterSubstitute = u'\x1A';
constexpr char16_t AsciiEnd = 0x80;

// Stateless, so that a lone lead byte at the end is not held back for a next call that never
// comes.
constexpr auto ConverterFlags = QStringConverter::Flag::Stateless;

// Characters that CP932 lacks but shows under another code point; Japanese input on other systems
// gives the first of each pair.
constexpr std::pair<char16_t, char16_t> Cp932Equivalents[] = {
    {u'\u301C', u'\uFF5E'}, // wave dash -> full-width tilde
    {u'\u2016', u'\u2225'}, // double vertical line -> parallel to
    {u'\u2212', u'\uFF0D'}, // minus sign -> full-width hyphen-minus
    {u'\u00A2', u'\uFFE0'}, // cent sign
    {u'\u00A3', u'\uFFE1'}, // pound sign
    {u'\u00AC', u'\uFFE2'}, // not sign
    {u'\u00A6', u'\uFFE4'}, // broken bar
    {u'\u2014', u'\u2015'}, // em dash -> horizontal bar
};

QString WithCp932Equivalents(QString text)
{
    for (QChar& c : text) {
        for (const auto& [other, cp932] : Cp932Equivalents) {
            if (c.unicode() == other) c = QChar(cp932);
        }
    }
    return text;
}

bool IsTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The converter maps one character of one or two bytes (none of them ASCII); anything it cannot
// take as one character is shown as the replacement character. Its own mark for a broken
// sequence is the control character SUB, which no character of this range decodes to.
QChar DecodeNonAscii(QStringDecoder& decoder, std::string_view bytes)
{
    const QString one =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (one.size() != 1 || one[0] == QChar(ConverterSubstitute)) return QChar::ReplacementCharacter;
    return one[0];
}

// Encodes text character by character and hands each character's bytes to out; a character
// CP932 cannot hold gives Unencodable and makes the result false.
template <class Out> bool EncodeEach(const QString& text, Out&& out)
{
    bool complete = true;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const char16_t unit = text[i].unicode();
        if (unit < AsciiEnd) {
            const char ascii = static_cast<char>(unit);
            out(std::string_view(&ascii, 1));
        } else {
            // A converter of its own for each character: once Qt's ICU converter has met a
            // character it lacks, it cannot be reset or moved without losing its error count.
            QStringEncoder encoder(CodePageName, ConverterFlags);
            const QByteArray bytes = encoder.encode(QStringView(text).mid(i, len));
            if (bytes.isEmpty() || encoder.hasError()) {
                out(std::string_view(&Unencodable, 1));
                complete = false;
            } else {
                out(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            }
        }
        i += len;
    }
    return complete;
}

} // namespace

QString FromSjis(std::string_view bytes)
{
    QStringDecoder decoder(CodePageName, ConverterFlags);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    const auto addSingle = [&](char c) {
        // ASCII is itself in CP932; the converter would move some control characters.
        const auto b = static_cast<unsigned char>(c);
        text += b < AsciiEnd ? QChar(b) : DecodeNonAscii(decoder, std::string_view(&c, 1));
    };
    sjis::ForEachChar(bytes, [&](std::size_t pos, std::size_t len) {
        if (len == 1) {
            addSingle(bytes[pos]);
        } else if (IsTrailByte(static_cast<unsigned char>(bytes[pos + 1]))) {
            text += DecodeNonAscii(decoder, bytes.substr(pos, len));
        } else {
            // A lead byte before a byte that cannot follow it: the lead alone is broken.
            text += QChar::ReplacementCharacter;
            addSingle(bytes[pos + 1]);
        }
    });
    return text;
}

std::string ToSjis(const QString& text)
{
    std::string out;
    EncodeEach(WithCp932Equivalents(text), [&](std::string_view bytes) { out += bytes; });
    return out;
}

bool SjisCanEncode(const QString& text)
{
    return EncodeEach(WithCp932Equivalents(text), [](std::string_view) {});
}

QValidator::State SjisValidator::validate(QString& input, int&) const
{
    if (!SjisCanEncode(input)) return Invalid;
    if (MaxBytes > 0 && ToSjis(input).size() > MaxBytes) return Invalid;
    return Acceptable;
}

QVariant KeptBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string EntryBytes(const QString& text, const QVariant& kept)
{
    if (kept.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = kept.toByteArray();
        const std::string_view original(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (FromSjis(original) == text) return std::string(original);
    }
    return ToSjis(text);
}

QString FromNativePath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToNativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
