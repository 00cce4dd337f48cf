#include "platform/sjisconv.h"
#include "tests/platform/qt_printers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(SjisConversion, RoundTripsJapaneseTextsWithTheirCp932Bytes)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"開始", "\x8A\x4A\x8E\x6E"},
        {"パス", "\x83\x70\x83\x58"},
        {"ＭＳ ゴシック", "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E"},
        {"棋譜ﾌｧｲﾙ(*.vgr)", "\x8A\xFB\x95\x88\xCC\xA7\xB2\xD9(*.vgr)"}, // half-width kana
        {"ｶﾞｰﾄﾞ", "\xB6\xDE\xB0\xC4\xDE"},
        {"C:\\ソフト\\表.vgr", "C:\\\x83\x5C\x83\x74\x83\x67\\\x95\x5C.vgr"}, // trail byte 0x5C
        {"～①ⅰ∥－￢", "\x81\x60\x87\x40\xFA\x40\x81\x61\x81\x7C\x81\xCA"},    // Windows' own forms
        {"a~b", "a~b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToSjis(U(c.text)), c.bytes) << c.text;
        EXPECT_EQ(FromSjis(c.bytes), U(c.text)) << c.text;
        EXPECT_TRUE(SjisCanEncode(U(c.text))) << c.text;
    }
}

TEST(SjisConversion, CharactersShiftJisCannotHoldAreRefusedOrBecomeQuestionMarks)
{
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"a😀b", "a?b"},
        {"é", "?"},
        {"한글", "??"},
        {"開😀始", "\x8A\x4A?\x8E\x6E"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(SjisCanEncode(U(c.text))) << c.text;
        EXPECT_EQ(ToSjis(U(c.text)), c.bytes) << c.text;
    }
}

TEST(SjisConversion, OtherSystemsFormsOfJapaneseSignsBecomeTheCp932Ones)
{
    // Wave dash, double vertical line, minus, cent, pound, not sign, broken bar, em dash.
    const QString typed = U("\u301C\u2016\u2212\u00A2\u00A3\u00AC\u00A6\u2014");
    EXPECT_TRUE(SjisCanEncode(typed));
    EXPECT_EQ(ToSjis(typed), "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\xFA\x55\x81\x5C");
}

TEST(SjisConversion, BrokenBytesShowAsReplacementsAndNothingIsDropped)
{
    EXPECT_EQ(FromSjis("ab\x83"), U("ab\uFFFD"));              // a lead byte without its trail byte
    EXPECT_EQ(FromSjis("\x85\x40z"), U("\uFFFDz"));            // an unassigned double-byte code
    EXPECT_EQ(FromSjis("\x83\x20x\xA0"), U("\uFFFD x\uFFFD")); // a trail byte that cannot be one
    EXPECT_EQ(FromSjis("\x83\x0A"), U("\uFFFD\n"));
    EXPECT_EQ(FromSjis("\x85\x40\x8A\x4A\xFF\x8E\x6E"), U("\uFFFD開\uFFFD始")); // and go on
}

TEST(SjisConversion, ControlCharactersStayThemselves)
{
    // ICU's converter for this code page swaps SUB, FS and DEL; the platform's does not.
    const std::string controls("\x1A\x1C\x7F\t\r\n\0", 7);
    const QString text = FromSjis(controls);
    ASSERT_EQ(text.size(), 7);
    EXPECT_EQ(text, U("\u001A\u001C\u007F\t\r\n") + QChar(0));
    EXPECT_EQ(ToSjis(text), controls);
}

TEST(SjisConversion, ValidatorRefusesWhatCannotBeStored)
{
    SjisValidator unlimited;
    SjisValidator fourBytes(4);
    int pos = 0;
    const struct {
        const char* text;
        QValidator::State unlimited;
        QValidator::State fourBytes;
    } cases[] = {
        {"開始", QValidator::Acceptable, QValidator::Acceptable},
        {"開始a", QValidator::Acceptable, QValidator::Invalid},
        {"ﾌｧｲﾙ", QValidator::Acceptable, QValidator::Acceptable}, // one byte each
        {"😀", QValidator::Invalid, QValidator::Invalid},
        {"", QValidator::Acceptable, QValidator::Acceptable},
    };
    for (const auto& c : cases) {
        QString text = U(c.text);
        EXPECT_EQ(unlimited.validate(text, pos), c.unlimited) << c.text;
        EXPECT_EQ(fourBytes.validate(text, pos), c.fourBytes) << c.text;
    }
}

TEST(SjisConversion, FileNamesKeepTheFileSystemsEncoding)
{
    const std::string utf8Path = "/home/user/\xE6\xA3\x8B\xE8\xAD\x9C.vgr"; // "棋譜" in UTF-8
    EXPECT_EQ(FromNativePath(utf8Path), U("/home/user/棋譜.vgr"));
    EXPECT_EQ(ToNativePath(U("/home/user/棋譜.vgr")), utf8Path);
}
