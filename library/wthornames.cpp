#include "library/wthornames.h"

#include <array>
#include <cstdint>

namespace {

// One Windows-1252 byte from 0x80 up: its Unicode character (0 where the code page leaves the
// byte undefined) and what it becomes in Shift-JIS.
struct TUpperByte {
    char32_t CodePoint;
    const char* Sjis;
};

constexpr unsigned char FirstUpperByte = 0x80;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Shift-JIS double-byte forms are written out as bytes; everything else falls back to ASCII.
// clang-format off
constexpr std::array<TUpperByte, 128> UpperBytes = {{
    {0x20AC, "EUR"},       {0, "?"},              {0x201A, ","},         {0x0192, "f"},
    {0x201E, "\""},        {0x2026, "\x81\x63"},  {0x2020, "\x81\xF5"},  {0x2021, "\x81\xF6"},
    {0x02C6, "^"},         {0x2030, "\x81\xF1"},  {0x0160, "S"},         {0x2039, "<"},
    {0x0152, "OE"},        {0, "?"},              {0x017D, "Z"},         {0, "?"},
    {0, "?"},              {0x2018, "\x81\x65"},  {0x2019, "\x81\x66"},  {0x201C, "\x81\x67"},
    {0x201D, "\x81\x68"},  {0x2022, "*"},         {0x2013, "-"},         {0x2014, "\x81\x5C"},
    {0x02DC, "~"},         {0x2122, "TM"},        {0x0161, "s"},         {0x203A, ">"},
    {0x0153, "oe"},        {0, "?"},              {0x017E, "z"},         {0x0178, "Y"},
    {0x00A0, " "},         {0x00A1, "!"},         {0x00A2, "\x81\x91"},  {0x00A3, "\x81\x92"},
    {0x00A4, "?"},         {0x00A5, "Y"},         {0x00A6, "|"},         {0x00A7, "\x81\x98"},
    {0x00A8, "\x81\x4E"},  {0x00A9, "(C)"},       {0x00AA, "a"},         {0x00AB, "<<"},
    {0x00AC, "\x81\xCA"},  {0x00AD, "-"},         {0x00AE, "(R)"},       {0x00AF, "-"},
    {0x00B0, "\x81\x8B"},  {0x00B1, "\x81\x7D"},  {0x00B2, "2"},         {0x00B3, "3"},
    {0x00B4, "\x81\x4C"},  {0x00B5, "u"},         {0x00B6, "\x81\xF7"},  {0x00B7, "."},
    {0x00B8, ","},         {0x00B9, "1"},         {0x00BA, "o"},         {0x00BB, ">>"},
    {0x00BC, "1/4"},       {0x00BD, "1/2"},       {0x00BE, "3/4"},       {0x00BF, "?"},
    {0x00C0, "A"},         {0x00C1, "A"},         {0x00C2, "A"},         {0x00C3, "A"},
    {0x00C4, "A"},         {0x00C5, "A"},         {0x00C6, "AE"},        {0x00C7, "C"},
    {0x00C8, "E"},         {0x00C9, "E"},         {0x00CA, "E"},         {0x00CB, "E"},
    {0x00CC, "I"},         {0x00CD, "I"},         {0x00CE, "I"},         {0x00CF, "I"},
    {0x00D0, "D"},         {0x00D1, "N"},         {0x00D2, "O"},         {0x00D3, "O"},
    {0x00D4, "O"},         {0x00D5, "O"},         {0x00D6, "O"},         {0x00D7, "\x81\x7E"},
    {0x00D8, "O"},         {0x00D9, "U"},         {0x00DA, "U"},         {0x00DB, "U"},
    {0x00DC, "U"},         {0x00DD, "Y"},         {0x00DE, "TH"},        {0x00DF, "ss"},
    {0x00E0, "a"},         {0x00E1, "a"},         {0x00E2, "a"},         {0x00E3, "a"},
    {0x00E4, "a"},         {0x00E5, "a"},         {0x00E6, "ae"},        {0x00E7, "c"},
    {0x00E8, "e"},         {0x00E9, "e"},         {0x00EA, "e"},         {0x00EB, "e"},
    {0x00EC, "i"},         {0x00ED, "i"},         {0x00EE, "i"},         {0x00EF, "i"},
    {0x00F0, "d"},         {0x00F1, "n"},         {0x00F2, "o"},         {0x00F3, "o"},
    {0x00F4, "o"},         {0x00F5, "o"},         {0x00F6, "o"},         {0x00F7, "\x81\x80"},
    {0x00F8, "o"},         {0x00F9, "u"},         {0x00FA, "u"},         {0x00FB, "u"},
    {0x00FC, "u"},         {0x00FD, "y"},         {0x00FE, "th"},        {0x00FF, "y"},
}};
// clang-format on

const TUpperByte& UpperByte(unsigned char b)
{
    return UpperBytes[b - FirstUpperByte];
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Windows-1252 holds nothing beyond the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string WthorNameToSjis(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < FirstUpperByte)
            out += ch;
        else
            out += UpperByte(b).Sjis;
    }
    return out;
}

std::string WthorNameToUtf8(std::string_view name)
{
    std::string out;
    out.reserve(name.size() * 2);
    for (char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < FirstUpperByte) {
            out += ch;
        } else {
            const char32_t c = UpperByte(b).CodePoint;
            AppendUtf8(out, c != 0 ? c : ReplacementCharacter);
        }
    }
    return out;
}
