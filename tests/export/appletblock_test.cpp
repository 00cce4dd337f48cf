#include "export/appletblock.h"

#include "engine/gameboard.h"
#include "gamefile/datafiles.h"
#include "tests/engine/board_fixtures.h"
#include "tests/export/game_fixtures.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

// The settings as a first start reads them.
TAppletData Defaults()
{
    TAppletData d;
    d.Version = 1;
    d.Mode = 1;
    d.SWait = 1500;
    d.EWait = 2000;
    d.PWait = 1000;
    d.TWait = 100;
    d.FWait = 50;
    d.Number = 3;
    d.BDColor = "00e000";
    d.BGColor = "ffc800";
    d.AHColor = "0000ff";
    return d;
}

TAppletData With(int version, int mode)
{
    TAppletData d = Defaults();
    d.Version = version;
    d.Mode = mode;
    return d;
}

void PlayOpening(TGameBoard& game)
{
    game.NewGame(0, 0);
    for (const char* m : {"F5", "d6", "C3"}) ASSERT_GT(fixtures::Play(game, m), 0) << m;
}

const Lines OpeningPicture = {
    R"(<PARAM NAME="Line1" VALUE="|  |  |  |  |  |  |  |  |">)",
    R"(<PARAM NAME="Line2" VALUE="|  |  |  |  |  |  |  |  |">)",
    R"(<PARAM NAME="Line3" VALUE="|  |  | 3|  |  |  |  |  |">)",
    R"(<PARAM NAME="Line4" VALUE="|  |  |  |()|##|  |  |  |">)",
    R"(<PARAM NAME="Line5" VALUE="|  |  |  |##|()| 1|  |  |">)",
    R"(<PARAM NAME="Line6" VALUE="|  |  |  | 2|  |  |  |  |">)",
    R"(<PARAM NAME="Line7" VALUE="|  |  |  |  |  |  |  |  |">)",
    R"(<PARAM NAME="Line8" VALUE="|  |  |  |  |  |  |  |  |">)",
};

Lines Concat(Lines head, const Lines& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The lines between the APPLET line and the picture.
Lines Parameters(const Lines& block)
{
    return Lines(block.begin() + 1, block.end() - 9);
}

TEST(AppletBlock, DefaultSettingsGiveTheManualReplayElement)
{
    TGameBoard game;
    PlayOpening(game);
    const Lines expected = Concat(
        {
            "<APPLET CODE=Quoril.class WIDTH=298 HEIGHT=310>",
            R"(<PARAM NAME="Mode" VALUE="1">)",
            R"(<PARAM NAME="TWait" VALUE="100">)",
            R"(<PARAM NAME="FWait" VALUE="50">)",
            R"(<PARAM NAME="Color" VALUE="B">)",
            R"(<PARAM NAME="Number" VALUE="3">)",
        },
        Concat(OpeningPicture, {"</APPLET>"}));
    EXPECT_EQ(BuildAppletBlock(game, Defaults()), expected);
    // Stepping back changes nothing: the whole record goes in.
    game.GoStart();
    EXPECT_EQ(BuildAppletBlock(game, Defaults()), expected);
    EXPECT_EQ(AppletBlockText(game, Defaults()), JoinLines(expected));
}

TEST(AppletBlock, Version20AutomaticReplayElement)
{
    TGameBoard game;
    PlayOpening(game);
    const Lines expected = Concat(
        {
            R"(<APPLET CODE="Quoril.class" WIDTH="266" HEIGHT="296">)",
            R"(<PARAM NAME="Mode" VALUE="0">)",
            R"(<PARAM NAME="SWait" VALUE="1500">)",
            R"(<PARAM NAME="EWait" VALUE="2000">)",
            R"(<PARAM NAME="PWait" VALUE="1000">)",
            R"(<PARAM NAME="TWait" VALUE="100">)",
            R"(<PARAM NAME="FWait" VALUE="50">)",
        },
        Concat(OpeningPicture, {"</APPLET>"}));
    EXPECT_EQ(BuildAppletBlock(game, With(0, 0)), expected);
}

TEST(AppletBlock, ParametersFollowVersionAndMode)
{
    const std::string v20 = R"(<APPLET CODE="Quoril.class" WIDTH="266" HEIGHT="296">)";
    const std::string v301 = "<APPLET CODE=Quoril.class WIDTH=298 HEIGHT=310>";
    const Lines waits = {
        R"(<PARAM NAME="SWait" VALUE="11">)", R"(<PARAM NAME="EWait" VALUE="-22">)",
        R"(<PARAM NAME="PWait" VALUE="33">)", R"(<PARAM NAME="TWait" VALUE="44">)",
        R"(<PARAM NAME="FWait" VALUE="0">)",
    };
    const auto mode = [](int m) {
        return R"(<PARAM NAME="Mode" VALUE=")" + std::to_string(m) + "\">";
    };
    const struct {
        int version, mode;
        std::string appletLine;
        Lines parameters;
    } cases[] = {
        // The 2.0 element has the six parameters whatever the mode, and never Color or Number.
        {0, 0, v20, Concat({mode(0)}, waits)},
        {0, 1, v20, Concat({mode(1)}, waits)},
        {0, 2, v20, Concat({mode(2)}, waits)},
        // A version only a hand-edited file can hold gets the element the dialog shows: 2.0.
        {5, 1, v20, Concat({mode(1)}, waits)},
        {-1, 2, v20, Concat({mode(2)}, waits)},
        {1, 0, v301,
         Concat({mode(0)}, Concat(waits, {R"(<PARAM NAME="Color" VALUE="B">)",
                                          R"(<PARAM NAME="Number" VALUE="2">)"}))},
        {1,
         1,
         v301,
         {mode(1), R"(<PARAM NAME="TWait" VALUE="44">)", R"(<PARAM NAME="FWait" VALUE="0">)",
          R"(<PARAM NAME="Color" VALUE="B">)", R"(<PARAM NAME="Number" VALUE="2">)"}},
        // The record display takes the colour as a number and no waits.
        {1, 2, v301, {mode(2), R"(<PARAM NAME="Color" VALUE="1">)"}},
        {1, 3, v301, {mode(3)}},
        {1, -1, v301, {mode(-1)}},
    };
    TGameBoard game;
    PlayOpening(game);
    for (const auto& c : cases) {
        TAppletData d = With(c.version, c.mode);
        d.SWait = 11;
        d.EWait = -22; // handed on as held: no range belongs to the waits
        d.PWait = 33;
        d.TWait = 44;
        d.FWait = 0;
        d.Number = 2;
        const Lines block = BuildAppletBlock(game, d);
        ASSERT_EQ(block.size(), c.parameters.size() + 10) << c.version << " " << c.mode;
        EXPECT_EQ(block.front(), c.appletLine) << c.version << " " << c.mode;
        EXPECT_EQ(Parameters(block), c.parameters) << c.version << " " << c.mode;
        EXPECT_EQ(Lines(block.end() - 9, block.end() - 1), OpeningPicture);
        EXPECT_EQ(block.back(), "</APPLET>");
    }
}

TEST(AppletBlock, EditedStartWithWhiteToMove)
{
    // A corner fight: white to move, the start discs stay in the picture even when turned later.
    const auto cells = fixtures::Cells("XO...... "
                                       "OO...... "
                                       "........ "
                                       "...OX... "
                                       "...XO... "
                                       "........ "
                                       "........ "
                                       "........ ");
    TGameBoard game;
    game.LoadBoard(0, cells.data(), 2);
    ASSERT_EQ(game.SideToMoveAt(0), 2);
    for (const char* m : {"f4", "F5", "c6"}) ASSERT_GT(fixtures::Play(game, m), 0) << m;

    const Lines picture = BoardLines(game);
    EXPECT_EQ(picture, (Lines{
                           "|##|()|  |  |  |  |  |  |",
                           "|()|()|  |  |  |  |  |  |",
                           "|  |  |  |  |  |  |  |  |",
                           "|  |  |  |()|##| 1|  |  |",
                           "|  |  |  |##|()| 2|  |  |",
                           "|  |  | 3|  |  |  |  |  |",
                           "|  |  |  |  |  |  |  |  |",
                           "|  |  |  |  |  |  |  |  |",
                       }));
    EXPECT_EQ(Parameters(BuildAppletBlock(game, Defaults()))[3],
              R"(<PARAM NAME="Color" VALUE="W">)");
    EXPECT_EQ(Parameters(BuildAppletBlock(game, With(1, 2))),
              (Lines{R"(<PARAM NAME="Mode" VALUE="2">)", R"(<PARAM NAME="Color" VALUE="2">)"}));
}

TEST(AppletBlock, NoMovesShowsOnlyTheStartDiscs)
{
    TGameBoard game;
    game.NewGame(0, 1); // Parallel
    const Lines picture = BoardLines(game);
    ASSERT_EQ(picture.size(), 8u);
    int black = 0, white = 0;
    for (const std::string& row : picture) {
        ASSERT_EQ(row.size(), 25u);
        for (int c = 0; c < 8; ++c) {
            const std::string cell = row.substr(1 + 3 * c, 2);
            black += cell == "##";
            white += cell == "()";
            EXPECT_TRUE(cell == "##" || cell == "()" || cell == "  ") << row;
        }
    }
    EXPECT_EQ(black, 2);
    EXPECT_EQ(white, 2);
}

// Reading the picture back gives the record: every move's number on its square, the tens digit
// blank below 10.
TEST(AppletBlock, WholeGameNumbersReadBackAsTheRecord)
{
    TGameBoard game;
    fixtures::PlayGameWithPass(game);
    ASSERT_TRUE(fixtures::HasPass(game));
    ASSERT_GT(game.GetMoveCount(), 50);
    const Lines picture = BoardLines(game);
    std::vector<int> numbers(64, 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const std::string cell = picture[r].substr(1 + 3 * c, 2);
            if (cell[1] >= '0' && cell[1] <= '9') {
                EXPECT_TRUE(cell[0] == ' ' ? cell[1] != '0' : cell[0] >= '1' && cell[0] <= '9')
                    << cell;
                numbers[r * 8 + c] = std::stoi(cell);
            }
        }
    for (int n = 0; n < game.GetMoveCount(); ++n) EXPECT_EQ(numbers[game.MoveAt(n)], n + 1) << n;
}

TEST(AppletPage, TemplateMarkersGetTheBlockAndEveryOtherLineStays)
{
    TempFolder folder;
    TGameBoard game;
    PlayOpening(game);
    const Lines block = BuildAppletBlock(game, Defaults());
    const auto templ = folder / AppletFileName;
    const auto page = folder / "page.html";
    // Shift-JIS text beside the markers, a marker between blanks in mixed case, one with text.
    WriteBytes(templ, "<HTML>\n<P>\x8a\xfb\x95\x88</P>\n \t<AppletCode> \n<APPLETCODE> x\n"
                      "<appletcode>\n</HTML>");
    ASSERT_TRUE(WriteAppletPage(page, templ, game, Defaults()));
    const std::string expected =
        JoinLines(Concat(Concat({"<HTML>", "<P>\x8a\xfb\x95\x88</P>"}, block),
                         Concat({"<APPLETCODE> x"}, Concat(block, {"</HTML>"}))));
    EXPECT_EQ(ReadBytes(page), expected);

    // No template: the default page; an empty template: an empty page.
    std::filesystem::remove(templ);
    ASSERT_TRUE(WriteAppletPage(page, templ, game, Defaults()));
    EXPECT_EQ(ReadBytes(page), JoinLines(Concat(Concat({"<HTML>"}, block), {"</HTML>"})));
    WriteBytes(templ, "");
    ASSERT_TRUE(WriteAppletPage(page, templ, game, Defaults()));
    EXPECT_EQ(ReadBytes(page), "");
}

TEST(AppletPage, UnwritablePageFails)
{
    TempFolder folder;
    TGameBoard game;
    EXPECT_FALSE(WriteAppletPage(folder / "missing" / "page.html", folder / AppletFileName, game,
                                 Defaults()));
    std::filesystem::create_directory(folder / "dir.html");
    EXPECT_FALSE(WriteAppletPage(folder / "dir.html", folder / AppletFileName, game, Defaults()));
}

TEST(AppletPage, ShippedTemplateIsShiftJisWithOneMarkerAndTheReplayer)
{
    Lines lines;
    ASSERT_TRUE(ReadTextLines(VELMORA_TEMPLATE_FILE, lines));
    int markers = 0;
    bool charset = false, script = false;
    for (const std::string& line : lines) {
        markers += IsTemplateMarker(line);
        charset = charset || line.find("charset=\"Shift_JIS\"") != std::string::npos;
        script = script || line.find("quoril.class") != std::string::npos;
        // Nothing may be fetched: no source, link, import or request anywhere in the page.
        for (const char* fetching :
             {"src=", "href=", "url(", "@import", "fetch(", "XMLHttpRequest"})
            EXPECT_EQ(line.find(fetching), std::string::npos) << line;
    }
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(charset);
    EXPECT_TRUE(script);
}

} // namespace
