#include "library/wthornames.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>

namespace {

// The C library's converters serve as the independent reference for both code pages.
std::optional<std::string> Convert(const char* from, const char* to, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = text, out(16 * text.size() + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string Byte(int b)
{
    return std::string(1, static_cast<char>(b));
}

} // namespace

TEST(WthorNames, AccentedLettersLoseTheirAccentsInShiftJis)
{
    const struct {
        std::string name, sjis;
    } cases[] = {
        {"Pr\xe9qualif de P\xe9renchies", "Prequalif de Perenchies"},
        {"Troph\xe9"
         "e de l'\xc9t\xe9",
         "Trophee de l'Ete"},
        {"M\xe8re \xc0 Ni\xf1o \xc7"
         "a",
         "Mere A Nino Ca"},
        {"\xc6sop \xdf \x8c"
         "uvre",
         "AEsop ss OEuvre"},
        {"No accents 123 ???", "No accents 123 ???"},
        {"5\xb0 \xd7 2", "5\x81\x8B \x81\x7E 2"}, // degree and times exist in Shift-JIS
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WthorNameToSjis(c.name), c.sjis) << c.name;
}

TEST(WthorNames, EveryByteBecomesWholeShiftJisCharacters)
{
    const auto cp932Name = Convert("UTF-8", "CP932", "a");
    ASSERT_TRUE(cp932Name) << "the C library has no CP932 converter";
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string sjis = WthorNameToSjis(Byte(b));
        ASSERT_FALSE(sjis.empty()) << b;
        // The result reads back as CP932 whole: no lone lead byte to swallow the next character.
        const auto back = Convert("CP932", "UTF-8", sjis + "x");
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(back->back(), 'x') << b;
        sjis::ForEachChar(sjis, [&](size_t pos, size_t len) {
            if (len == 1) {
                EXPECT_LT(static_cast<unsigned char>(sjis[pos]), 0x80) << b;
            }
        });

        // Where CP932 has the character itself (as a double-byte character), that is what we give.
        const auto utf8 = Convert("WINDOWS-1252", "UTF-8", Byte(b));
        const auto reference = utf8 ? Convert("UTF-8", "CP932", *utf8) : std::nullopt;
        // Otherwise the stand-in is plain ASCII.
        if (reference && reference->size() == 2) {
            EXPECT_EQ(sjis, *reference) << b;
        } else {
            for (char ch : sjis) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << b;
        }
    }
}

TEST(WthorNames, Utf8ShowsTheNameAsStored)
{
    EXPECT_EQ(WthorNameToUtf8("Pr\xe9qualif"), "Pr\xc3\xa9qualif");
    for (int b = 0x01; b <= 0xFF; ++b) {
        const auto reference = Convert("WINDOWS-1252", "UTF-8", Byte(b));
        // Bytes the code page leaves undefined show the replacement character.
        EXPECT_EQ(WthorNameToUtf8(Byte(b)), reference ? *reference : "\xEF\xBF\xBD") << b;
    }
}
