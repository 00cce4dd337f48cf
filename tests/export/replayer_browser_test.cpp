// The replayer that the shipped page template carries, run in headless Chromium on pages that the
// export writes: the page presses its own buttons through its test hook and reports what each
// board shows, which is compared with the engine's positions of the same game.
#include "engine/gameboard.h"
#include "export/appletblock.h"
#include "gamefile/datafiles.h"
#include "tests/engine/board_fixtures.h"
#include "tests/export/game_fixtures.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fixtures::TempFolder;
using Lines = std::vector<std::string>;

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One line of the page's trace: which board, the position it stands at, the side it shows to move
// ("B", "W", "-" when the game is over), its 64 squares ("X", "O", "."), and the numbers written
// on squares.
struct Shown {
    int Board = -1;
    int Position = -1;
    char Turn = '?';
    std::string Squares;
    std::map<int, int> Numbers;
};

std::vector<Shown> ParseTrace(const std::string& dom)
{
    const std::string open = "<pre id=\"velmora-test-trace\"";
    const std::size_t at = dom.find(open);
    if (at == std::string::npos) return {};
    const std::size_t begin = dom.find('>', at) + 1;
    const std::size_t end = dom.find("</pre>", begin);
    std::istringstream lines(dom.substr(begin, end - begin));
    std::vector<Shown> trace;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string board, position, turn, squares, numbers;
        fields >> board >> position >> turn >> squares >> numbers;
        if (turn.size() != 2) continue;
        Shown shown{
            std::stoi(board.substr(1)), std::stoi(position.substr(1)), turn[1], squares, {}};
        std::istringstream list(numbers == "-" ? "" : numbers);
        for (std::string item; std::getline(list, item, ',');) {
            const std::size_t eq = item.find('=');
            shown.Numbers[std::stoi(item.substr(0, eq))] = std::stoi(item.substr(eq + 1));
        }
        trace.push_back(shown);
    }
    return trace;
}

class ReplayerTest : public testing::Test {
protected:
    TempFolder folder;
    TGameBoard game;

    // Writes the game's page through the export and returns what the page reports after the
    // actions of hash ("velmora-test=f,f,b" or "velmora-test=watch"), with budgetMs of the page's
    // time (virtual, so long replays take no real time).
    std::vector<Shown> Run(const TAppletData& data, const std::string& hash, int budgetMs = 20000,
                           const std::filesystem::path& templ = VELMORA_TEMPLATE_FILE)
    {
        const auto page = folder / "game.html";
        EXPECT_TRUE(WriteAppletPage(page, templ, game, data));
        std::string command = "timeout 60 " + Quoted(VELMORA_CHROMIUM) +
                              " --headless --disable-gpu --disable-quic --no-first-run"
                              " --disable-background-networking --disable-component-update"
                              " --disable-sync --user-data-dir=" +
                              Quoted((folder / "profile").string()) +
                              " --virtual-time-budget=" + std::to_string(budgetMs);
        if (geteuid() == 0) command += " --no-sandbox";
        command += " --dump-dom " + Quoted("file://" + page.string() + "#" + hash) + " 2>/dev/null";
        std::string dom;
        if (FILE* out = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
                dom.append(buffer, n);
            pclose(out);
        }
        EXPECT_NE(dom.find("velmora-replayer"), std::string::npos) << "no replayer in:\n" << dom;
        return ParseTrace(dom);
    }

    std::string Squares(int n) const
    {
        std::string squares;
        for (int s = 0; s < 64; ++s) {
            const int v = game.CellAt(n, s % 8, s / 8);
            squares += v == 1 ? 'X' : v == 2 ? 'O' : '.';
        }
        return squares;
    }

    char Turn(int n) const
    {
        if (game.IsGameOverAt(n)) return '-';
        return game.SideToMoveAt(n) == 1 ? 'B' : 'W';
    }

    // The numbers at position n as "Number" asks: the last move's on its disc, the next one's on
    // its square.
    std::map<int, int> Numbers(int n, int bits) const
    {
        std::map<int, int> numbers;
        if ((bits & 1) && n > 0) numbers[game.MoveAt(n - 1)] = n;
        if ((bits & 2) && n < game.GetMoveCount()) numbers[game.MoveAt(n)] = n + 1;
        return numbers;
    }

    void ExpectPosition(const Shown& shown, int n, int bits) const
    {
        EXPECT_EQ(shown.Position, n);
        EXPECT_EQ(shown.Turn, Turn(n)) << "position " << n;
        EXPECT_EQ(shown.Squares, Squares(n)) << "position " << n;
        EXPECT_EQ(shown.Numbers, Numbers(n, bits)) << "position " << n;
    }

    // Forward past the end, back past the start, then to the end, the start and one forward.
    void ExpectWalk(const TAppletData& data, int bits)
    {
        const int moves = game.GetMoveCount();
        std::string actions, separator;
        std::vector<int> expected = {0};
        auto add = [&](char action, int position) {
            actions += separator + action;
            separator = ",";
            expected.push_back(position);
        };
        for (int k = 1; k <= moves + 1; ++k) add('f', std::min(k, moves));
        for (int k = moves - 1; k >= -1; --k) add('b', std::max(k, 0));
        add('e', moves);
        add('s', 0);
        add('f', std::min(1, moves));

        const std::vector<Shown> trace = Run(data, "velmora-test=" + actions);
        ASSERT_EQ(trace.size(), expected.size());
        for (std::size_t i = 0; i < trace.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(trace[i].Board, 0);
            ExpectPosition(trace[i], expected[i], bits);
        }
    }
};

TAppletData Settings(int version, int mode, int number)
{
    TAppletData d;
    d.Version = version;
    d.Mode = mode;
    d.SWait = 100;
    d.EWait = 300;
    d.PWait = 100;
    d.TWait = 10;
    d.FWait = 10;
    d.Number = number;
    return d;
}

void PlayEditedWhiteFirst(TGameBoard& game)
{
    const auto cells = fixtures::Cells("........ "
                                       "........ "
                                       "..XO.... "
                                       "..XXO... "
                                       "..OXX... "
                                       "...O.... "
                                       "........ "
                                       "........ ");
    game.LoadBoard(0, cells.data(), 2);
    fixtures::PlayRandomMoves(game, 5, 20);
}

TEST_F(ReplayerTest, ManualReplayStepsThroughAGameWithAPass)
{
    fixtures::PlayGameWithPass(game);
    ASSERT_TRUE(fixtures::HasPass(game));
    ExpectWalk(Settings(1, 1, 3), 3);
}

TEST_F(ReplayerTest, EditedStartWithWhiteFirstAndEachNumberChoice)
{
    PlayEditedWhiteFirst(game);
    ASSERT_EQ(game.SideToMoveAt(0), 2);
    ASSERT_EQ(game.GetMoveCount(), 20);
    for (int bits : {0, 1, 2}) {
        SCOPED_TRACE("Number " + std::to_string(bits));
        ExpectWalk(Settings(1, 1, bits), bits);
    }
}

// The 2.0 element names no first colour: the replayer finds that white began because black's
// first recorded square is no move for black.
TEST_F(ReplayerTest, Version20PageWithoutColourFindsTheFirstMover)
{
    PlayEditedWhiteFirst(game);
    ExpectWalk(Settings(0, 1, 3), 0);
}

TEST_F(ReplayerTest, AutomaticReplayPlaysEveryPositionAndStartsAgain)
{
    fixtures::PlayGameWithPass(game);
    const int moves = game.GetMoveCount();
    const std::vector<Shown> trace = Run(Settings(1, 0, 1), "velmora-test=watch", 60000);
    // The positions as they settle, repeats of one position taken once.
    std::vector<Shown> settled;
    for (const Shown& s : trace)
        if (settled.empty() || settled.back().Position != s.Position) settled.push_back(s);
    ASSERT_GT(settled.size(), static_cast<std::size_t>(moves + 1));
    for (int n = 0; n <= moves; ++n) {
        SCOPED_TRACE("position " + std::to_string(n));
        ExpectPosition(settled[n], n, 1);
    }
    // After the final position has stood its time the replay begins again.
    ExpectPosition(settled[moves + 1], 0, 1);
}

TEST_F(ReplayerTest, RecordDisplayShowsTheStartAndEveryNumberOnEachMarkedPlace)
{
    game.NewGame(0, 1); // Parallel
    fixtures::PlayRandomMoves(game, 11, 30);
    // A template with two markers gets two boards.
    Lines lines;
    ASSERT_TRUE(ReadTextLines(VELMORA_TEMPLATE_FILE, lines));
    Lines twice;
    for (const std::string& line : lines) {
        twice.push_back(line);
        if (IsTemplateMarker(line)) twice.push_back(line);
    }
    const auto templ = folder / AppletFileName;
    ASSERT_TRUE(WriteTextLines(templ, twice));

    const std::vector<Shown> trace = Run(Settings(1, 2, 0), "velmora-test=", 5000, templ);
    std::map<int, int> all;
    for (int n = 0; n < game.GetMoveCount(); ++n) all[game.MoveAt(n)] = n + 1;
    ASSERT_GE(trace.size(), 2u);
    for (int board : {0, 1}) {
        EXPECT_EQ(trace[board].Board, board);
        EXPECT_EQ(trace[board].Turn, '-');
        EXPECT_EQ(trace[board].Squares, Squares(0));
        EXPECT_EQ(trace[board].Numbers, all);
    }
}

} // namespace
