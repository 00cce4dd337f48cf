#include "gamefile/datafiles.h"
#include "gamefile/gamerecord.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;
using Lines = std::vector<std::string>;

TEST(TextLines, EndAtCarriageReturnLineFeedOrThePair)
{
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"\x83\x41\x83\x61\r\n", {"\x83\x41\x83\x61"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinLines({}), "");
}

TEST(NameList, LineFeedFileIsReadAndWrittenBackWithPairs)
{
    TempFolder folder;
    const auto path = folder / PlayerFileName;
    const std::string longName(200, 'L'); // entries from the file are taken whole
    WriteBytes(path, "Tanaka\n\x97\xE9\x96\xD8\n\n" + longName);
    const Lines names = LoadNameList(path);
    EXPECT_EQ(names, (Lines{"Tanaka", "\x97\xE9\x96\xD8", "", longName}));
    ASSERT_TRUE(SaveNameList(path, names));
    EXPECT_EQ(ReadBytes(path), "Tanaka\r\n\x97\xE9\x96\xD8\r\n\r\n" + longName + "\r\n");
}

TEST(NameList, UnreadableFileGivesTheOneEmptyName)
{
    TempFolder folder;
    EXPECT_EQ(LoadNameList(folder / PlaceFileName), Lines{""});
    std::filesystem::create_directory(folder / PlayerFileName);
    EXPECT_EQ(LoadNameList(folder / PlayerFileName), Lines{""});

    // ...which the close writes back as one empty line, and that reads back the same.
    const auto place = folder / PlaceFileName;
    ASSERT_TRUE(SaveNameList(place, LoadNameList(place)));
    EXPECT_EQ(ReadBytes(place), "\r\n");
    EXPECT_EQ(LoadNameList(place), Lines{""});
    // An existing empty file is an empty list, not a failure.
    WriteBytes(place, "");
    EXPECT_EQ(LoadNameList(place), Lines{});
}

TEST(NameList, MovingToTheTopMatchesWithoutCaseAndKeepsTheListsSpelling)
{
    const struct {
        const char* name;
        Lines list;
        std::string text;
        Lines after;
        std::string shown;
    } cases[] = {
        {"found in other case",
         {"Ito", "Suzuki", "Sato"},
         "suzuki",
         {"Suzuki", "Ito", "Sato"},
         "Suzuki"},
        {"already first", {"Ito", "Sato"}, "ITO", {"Ito", "Sato"}, "Ito"},
        {"new name", {"Ito"}, "Kato", {"Kato", "Ito"}, "Kato"},
        {"empty text never added", {"Ito"}, "", {"Ito"}, ""},
        {"empty entry is still found", {"Ito", ""}, "", {"", "Ito"}, ""},
        // The trail bytes 0x41 and 0x61 of two different double-byte characters are not letters.
        {"double-byte characters are not folded",
         {"\x83\x41"},
         "\x83\x61",
         {"\x83\x61", "\x83\x41"},
         "\x83\x61"},
        {"a prefix is no match", {"Itoh"}, "Ito", {"Ito", "Itoh"}, "Ito"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines list = c.list;
        EXPECT_EQ(MoveNameToTop(list, c.text), c.shown);
        EXPECT_EQ(list, c.after);
    }
}

TEST(NameList, SavedNamesGoToTheTopPlaceThenBlackThenWhite)
{
    Lines places{"Osaka", "Tokyo"};
    Lines players{"Mori", "Abe"};
    GameHeaderTexts texts{"2024", "tokyo", "Kondo", "abe"};
    MoveSavedNamesToTop(places, players, texts);
    EXPECT_EQ(places, (Lines{"Tokyo", "Osaka"}));
    EXPECT_EQ(players, (Lines{"Abe", "Kondo", "Mori"}));
    EXPECT_EQ(texts, (GameHeaderTexts{"2024", "Tokyo", "Kondo", "Abe"}));

    // New names on both sides: white ends up first, then black; an empty place adds nothing.
    texts = {"", "", "Black", "White"};
    MoveSavedNamesToTop(places, players, texts);
    EXPECT_EQ(players, (Lines{"White", "Black", "Abe", "Kondo", "Mori"}));
    EXPECT_EQ(places, (Lines{"Tokyo", "Osaka"}));
}

TEST(AppletTemplate, MarkerIsTheWholeLineInAnyCaseBetweenBlanks)
{
    for (const char* line : {"<APPLETCODE>", "<appletcode>", "  <AppletCode>  ", "\t<APPLETCODE>\r",
                             "\x01<appletCODE>\x7F"})
        EXPECT_TRUE(IsTemplateMarker(line)) << line;
    for (const char* line : {"<APPLETCODE> here", "x<APPLETCODE>", "<APPLET CODE>", "",
                             "<APPLETCODE", "\x82<APPLETCODE>"})
        EXPECT_FALSE(IsTemplateMarker(line)) << line;
}

TEST(AppletTemplate, EveryMarkerGetsTheBlockAndOtherLinesStay)
{
    const Lines block{"<APPLET>", "</APPLET>"};
    EXPECT_EQ(
        FillAppletTemplate({"<html>", " <AppletCode> ", "<p>", "<APPLETCODE>", "</html>"}, block),
        (Lines{"<html>", "<APPLET>", "</APPLET>", "<p>", "<APPLET>", "</APPLET>", "</html>"}));
    EXPECT_EQ(FillAppletTemplate({"<html>", "<APPLETCODE> x"}, block),
              (Lines{"<html>", "<APPLETCODE> x"}));
    EXPECT_EQ(FillAppletTemplate({}, block), Lines{});
}

TEST(AppletTemplate, UnreadableTemplateGivesTheDefaultPage)
{
    TempFolder folder;
    const auto path = folder / AppletFileName;
    const Lines fallback{"<HTML>", "<APPLETCODE>", "</HTML>"};
    EXPECT_EQ(DefaultAppletTemplate(), fallback);
    EXPECT_EQ(LoadAppletTemplate(path), fallback);
    EXPECT_EQ(FillAppletTemplate(LoadAppletTemplate(path), {"code"}),
              (Lines{"<HTML>", "code", "</HTML>"}));

    WriteBytes(path, "<body>\r\n  <AppletCode>\t\r\n</body>\n");
    EXPECT_EQ(LoadAppletTemplate(path), (Lines{"<body>", "  <AppletCode>\t", "</body>"}));
    WriteBytes(path, "");
    EXPECT_EQ(LoadAppletTemplate(path), Lines{});
}
