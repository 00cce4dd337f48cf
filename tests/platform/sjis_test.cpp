#include "platform/sjis.h"

#include <gtest/gtest.h>

// "ア" is 0x83 0x41 in Shift-JIS: its trail byte is the byte of "A".
const std::string A_KATAKANA = "\x83\x41";

TEST(Sjis, TruncateNeverSplitsADoubleByteCharacter)
{
    const struct {
        std::string text;
        size_t max;
        std::string expected;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 10, "abc"},
        {"a" + A_KATAKANA, 2, "a"},
        {"a" + A_KATAKANA, 3, "a" + A_KATAKANA},
        {A_KATAKANA + A_KATAKANA, 3, A_KATAKANA},
        {"x\x83", 5, "x\x83"}, // a lead byte at the end stands alone
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sjis::Truncate(c.text, c.max), c.expected) << c.max;
}

TEST(Sjis, UpperCasingLeavesTrailBytesAlone)
{
    // "ャ" is 0x83 0x61: its trail byte is the byte of "a" and must not become "A".
    EXPECT_EQ(sjis::ToUpperAscii("f5\x83\x61" "d6"), "F5\x83\x61" "D6");
    int chars = 0;
    sjis::ForEachChar("a" + A_KATAKANA + "b", [&](size_t, size_t) { ++chars; });
    EXPECT_EQ(chars, 3);
}
