// The session's operations that live beside their file formats: game files, pasted texts,
// library games and problems, all without a window.
#include "engine/gameboard.h"
#include "gamefile/gamerecord.h"
#include "gamefile/sessionfiles.h"
#include "library/gamelibrary.h"
#include "library/sessiongames.h"
#include "problems/problemfile.h"
#include "problems/problemsetup.h"
#include "session/gamesession.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using fixtures::Sq;

namespace {

std::vector<std::string> Lines(const TGameSession& s)
{
    std::vector<std::string> lines;
    for (int i = 0; i < s.LineCount(); ++i) lines.push_back(s.LineText(i));
    return lines;
}

void Play(TGameSession& s, std::initializer_list<const char*> labels)
{
    for (const char* m : labels) ASSERT_TRUE(s.PlayUserMove(Sq(m))) << m;
}

class SessionFilesTest : public testing::Test {
protected:
    std::filesystem::path dir;
    TGameSession s;

    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("velmora-session-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

TEST_F(SessionFilesTest, ASavedGameLoadsBackWithItsHeaderAsTheCurrentFile)
{
    Play(s, {"F5", "d6", "C3"});
    s.GoStart(); // the whole record is saved, whatever is shown
    const TGameHeader header{"2001/05/12", "\x93\x8c\x8b\x9e", "Alice", "Bob"}; // 東京
    s.SetHeaderFromUser(header);
    ASSERT_TRUE(SaveGameFile(s, Path("g.vgr")));
    EXPECT_EQ(s.CurrentFile(), Path("g.vgr"));

    TGameSession loaded;
    loaded.BeginEdit(); // a load leaves edit mode
    ASSERT_TRUE(LoadGameFile(loaded, Path("g.vgr")));
    EXPECT_EQ(loaded.Mode(), TSessionMode::Normal);
    EXPECT_EQ(loaded.Header(), header);
    EXPECT_EQ(loaded.CurrentFile(), Path("g.vgr"));
    EXPECT_EQ(Lines(loaded), (std::vector<std::string>{"開始", " 1: F5", " 2: d6", " 3: C3"}));
    EXPECT_EQ(loaded.SelectedLine(), 3);
    EXPECT_EQ(loaded.Engine().GetCurrent(), 3);
}

TEST_F(SessionFilesTest, AFileThatCannotBeUsedChangesNothing)
{
    Play(s, {"F5"});
    s.SetCurrentFile("/kept.vgr");
    std::ofstream(Path("short.vgr")) << "Velmora 1.00";
    struct Case {
        const char* what;
        std::string path;
    };
    for (const Case& c : {Case{"missing", Path("none.vgr")}, Case{"too short", Path("short.vgr")},
                          Case{"a folder", dir.string()}}) {
        EXPECT_FALSE(LoadGameFile(s, c.path)) << c.what;
        EXPECT_EQ(s.Engine().GetMoveCount(), 1) << c.what;
        EXPECT_EQ(s.CurrentFile(), "/kept.vgr") << c.what;
    }
    EXPECT_FALSE(SaveGameFile(s, Path("no/such/folder/g.vgr")));
    EXPECT_EQ(s.CurrentFile(), "/kept.vgr");
}

TEST_F(SessionFilesTest, PastedTextsStartNewGamesWithoutAFile)
{
    const std::string board =
        std::string(27, '-') + "OX" + std::string(6, '-') + "XO" + std::string(27, '-') + " X;";
    struct Case {
        std::string text;
        bool boardLine;
        int moves;
        bool header;
        const char* black;
    };
    for (const Case& c : {
             Case{board, true, 0, false, ""},
             Case{"1. F5 d6 2. C3", false, 3, false, ""},
             // "先手:Alice    後手:Bob" in Shift-JIS, as the clipboard hands it over.
             Case{"\x90\xe6\x8e\xe8:Alice    \x8c\xe3\x8e\xe8:Bob\r\nF5d6", false, 2, true,
                  "Alice"},
             Case{"no moves here", false, 0, false, ""},
             Case{"", false, 0, false, ""},
         }) {
        s.NewGame(0, 0);
        Play(s, {"F5", "d6", "C3", "d3"});
        s.SetCurrentFile("/old.vgr");
        const TPasted pasted = PasteText(s, c.text);
        EXPECT_EQ(pasted.BoardLine, c.boardLine) << c.text;
        EXPECT_EQ(pasted.Moves.HeaderFound, c.header) << c.text;
        if (c.header) EXPECT_EQ(pasted.Moves.BlackName, c.black);
        // Text without moves keeps the record, yet the game is shown anew, without a file.
        const int expected = c.moves == 0 && !c.boardLine ? 4 : c.moves;
        EXPECT_EQ(s.Engine().GetMoveCount(), expected) << c.text;
        EXPECT_EQ(s.SelectedLine(), s.LineCount() - 1) << c.text;
        EXPECT_TRUE(s.CurrentFile().empty()) << c.text;
    }
    // Not in edit mode.
    s.BeginEdit();
    EXPECT_FALSE(PasteText(s, board).BoardLine);
    EXPECT_EQ(s.Mode(), TSessionMode::BoardEdit);
}

TEST(SessionLibraryGame, ALibraryGameIsANewGameWithItsNames)
{
    TGameSession s;
    s.SetCurrentFile("/old.vgr");
    s.BeginEdit();
    LibraryGame game{};
    game.Tournament = 1;
    game.BlackPlayer = 0;
    game.WhitePlayer = 1;
    game.Year = 2001;
    std::fill(std::begin(game.Moves), std::end(game.Moves), uint8_t(255));
    game.Moves[0] = uint8_t(Sq("F5"));
    game.Moves[1] = uint8_t(Sq("D6"));
    game.Moves[2] = uint8_t(Sq("A1")); // refused: skipped
    game.Moves[3] = uint8_t(Sq("C3"));
    const std::vector<TNameEntry> tournaments{{"Open"}, {"Coupe"}}, players{{"Zoe"}, {"Bob"}};
    ShowLibraryGame(s, game, tournaments, players, 0);
    EXPECT_EQ(s.Mode(), TSessionMode::Normal);
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"開始", " 1: F5", " 2: d6", " 3: C3"}));
    EXPECT_EQ(s.Header(), (TGameHeader{"2001", "Coupe", "Zoe", "Bob"}));
    EXPECT_TRUE(s.CurrentFile().empty());
}

TEST(SessionProblem, AProblemOfTheFileIsSetUpFromItsGameOrItsPosition)
{
    TNameTable players(TNameTable::PlayerWidth), tournaments(TNameTable::TournamentWidth);
    auto put = [](TNameTable& t, const std::string& name) {
        std::string field = name;
        field.resize(t.GetWidth(), '\0');
        t.Bytes.insert(t.Bytes.end(), field.begin(), field.end());
    };
    put(players, "Ann");
    put(players, "Ben");
    put(tournaments, "Open");
    TProblemHeader header;
    const TProblemRecord::TSource source{1995, 0, 1, 0};

    // A stored game: F5 d6 C3 d3 C4, played until 57 squares are empty (three moves).
    const TProblemRecord fromGame = TProblemRecord::FromGame(
        source, 0, {Sq("F5"), Sq("D6"), Sq("C3"), Sq("D3"), Sq("C4")}, 2, 0);
    EXPECT_EQ(StoredSquares(fromGame).size(), 5u);
    TGameSession s;
    s.SetUpProblem(ProblemSetUpOf(header, fromGame, 57, players, tournaments));
    EXPECT_EQ(s.Header(), (TGameHeader{"1995", "Open", "Ben", "Ann"}));
    EXPECT_EQ(s.UserColour(), 2);
    EXPECT_EQ(s.TaskText(), "白先引き分け");
    EXPECT_EQ(s.Engine().GetMoveCount(), 0);
    EXPECT_EQ(s.Engine().SideToMove(), 2);
    EXPECT_EQ(s.Engine().CellAt(0, 2, 2), 1); // C3 played
    EXPECT_EQ(s.Engine().CellAt(0, 3, 2), 0); // d3 not yet

    // A stored position, with the goal colour to move.
    std::array<int32_t, 64> cells{};
    cells[Sq("D4")] = cells[Sq("E5")] = 2;
    cells[Sq("E4")] = cells[Sq("D5")] = cells[Sq("C4")] = 1;
    const TProblemRecord fromPosition = TProblemRecord::FromPosition(source, cells.data(), 1, 1);
    s.SetUpProblem(ProblemSetUpOf(header, fromPosition, 0, players, tournaments));
    EXPECT_EQ(s.TaskText(), "黒先黒勝ち");
    EXPECT_EQ(s.Engine().SideToMove(), 1);
    EXPECT_EQ(s.Engine().CellAt(0, 2, 3), 1);
    EXPECT_EQ(s.Mode(), TSessionMode::FreePlay); // 59 empties: beyond the search
}

} // namespace
