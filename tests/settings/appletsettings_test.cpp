#include "settings/appletsettings.h"
#include "settings/optionlists.h"
#include "settings/settings.h"

#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

TEST(AppletSettings, WritesEveryKeyInOrderAndRereadsTheSame)
{
    TempFolder folder;
    const std::string ini = (folder / "velmora.ini").string();
    WriteBytes(ini, "[Option]\r\nGuide=0\r\n");
    const TAppletData data{0, 2, -5, 0, 1000, 100, 50, 1, "00e000", "ffc800", "0000ff"};
    ASSERT_TRUE(WriteAppletData(ini, data));
    const std::string text = ReadBytes(ini);
    EXPECT_NE(text.find("[Option]\r\nGuide=0\r\n"), std::string::npos); // the rest stays
    const std::vector<std::string> keys = {
        "Version=0", "Mode=2",   "SWait=-5",       "EWait=0",        "PWait=1000",    "TWait=100",
        "FWait=50",  "Number=1", "BDColor=00e000", "BGColor=ffc800", "AHColor=0000ff"};
    std::size_t at = text.find("[Applet]");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& key : keys) {
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    EXPECT_EQ(settings::AppletSWait.Read(ini), -5);
    EXPECT_EQ(settings::AppletBGColor.Read(ini), "ffc800");

    // A second write of the same values leaves the file as it was.
    ASSERT_TRUE(WriteAppletData(ini, data));
    EXPECT_EQ(ReadBytes(ini), text);
}

TEST(AppletSettings, UnwritableFileIsReportedAndLeftAlone)
{
    TempFolder folder;
    EXPECT_FALSE(WriteAppletData((folder / "none" / "velmora.ini").string(), TAppletData{}));
}

TEST(AppletSettings, WaitTextsAreWholeNumbers)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"1500", 1500}, {"0", 0},     {"-20", -20},       {"+7", 7},
        {" 42 ", 42},   {"\t3", 3},   {"007", 7},         {"2147483647", 2147483647},
        {"", {}},       {"   ", {}},  {"abc", {}},        {"12a", {}},
        {"1 2", {}},    {"1.5", {}},  {"+-1", {}},        {"-", {}},
        {"+", {}},      {"0x10", {}}, {"2147483648", {}}, {"\x82\x4f", {}}, // full-width 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(AppletSettings, NumberBitsChooseTheMoveNumbers)
{
    const struct {
        int number;
        bool last, next;
    } cases[] = {
        {0, false, false}, {1, true, false}, {2, false, true},   {3, true, true},
        {4, false, false}, {7, true, true},  {-1, false, false}, {-3, false, false},
    };
    for (const auto& c : cases) {
        const TMoveNumberChoice choice = MoveNumberChoice(c.number);
        EXPECT_EQ(choice.LastMove, c.last) << c.number;
        EXPECT_EQ(choice.NextMove, c.next) << c.number;
    }
    for (int number = 0; number < 4; ++number)
        EXPECT_EQ(NumberOfChoice(MoveNumberChoice(number)), number);
}

TEST(OptionLists, NamesAreAddedOnceRegardlessOfLatinCase)
{
    const std::vector<std::string> names = {"Tanaka", "", "\x93\x63\x92\x86", "\x83\x41"};
    const struct {
        const char* name;
        bool added;
    } cases[] = {
        {"Tanaka", false},  {"TANAKA", false},
        {"tanaka", false},  {"\x93\x63\x92\x86", false}, // the same Shift-JIS name
        {"Suzuki", true},   {"Tanaka ", true},
        {"", false},        // never the empty name, even though the list holds it
        {"\x83\x61", true}, // differs from "\x83\x41" only in a trail byte that looks like a/A
    };
    for (const auto& c : cases) EXPECT_EQ(CanAddName(names, c.name), c.added) << c.name;
    EXPECT_TRUE(CanAddName({}, "x"));
}

} // namespace
