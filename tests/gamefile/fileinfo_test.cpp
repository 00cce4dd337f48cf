#include "gamefile/fileinfo.h"

#include "engine/gameboard.h"
#include "gamefile/gamerecord.h"
#include "tests/engine/board_fixtures.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using fixtures::TempFolder;
using fixtures::WriteBytes;

namespace {

// Shift-JIS names whose trail bytes look like ASCII: "アイ" and "ッツ".
const std::string AiKatakana = "\x83\x41\x83\x43";
const std::string TsuKatakana = "\x83\x62\x83\x63";

std::string GameBytes(int variant, int setup, const std::vector<std::string>& moves,
                      const GameHeaderTexts& texts = {})
{
    TGameBoard board;
    board.NewGame(variant, setup);
    for (const std::string& m : moves) EXPECT_GT(fixtures::Play(board, m), 0) << m;
    return BuildGameFile(board, texts);
}

// The game file's fields as a test writes them out, for files the engine could not produce.
GameRecordFile RecordWithSquares(int boardType, std::vector<uint8_t> first)
{
    GameRecordFile record;
    record.BoardType = boardType;
    record.Squares.assign(gamefile::MoveSlotsOf(boardType), gamefile::NoMove);
    std::copy(first.begin(), first.end(), record.Squares.begin());
    return record;
}

std::map<std::string, GameFileSummary> ByName(const std::vector<GameFileSummary>& rows)
{
    std::map<std::string, GameFileSummary> byName;
    for (const GameFileSummary& row : rows) byName[row.FileName] = row;
    return byName;
}

} // namespace

TEST(FileInfoMoves, FirstSixteenMovesAsUpperCaseColumnAndOneRowCharacter)
{
    struct Case {
        const char* what;
        int boardType;
        std::vector<uint8_t> squares;
        std::string text;
    };
    const std::vector<uint8_t> many = {37, 43, 34, 29, 18, 44, 19, 26, 45, 20,
                                       38, 21, 30, 12, 39, 51, 52, 53, 54};
    const Case cases[] = {
        {"white's moves upper case", 0, {37, 43, 255}, "F5D6"},
        {"row 10 is 0", 1, {99, 90, 9, 255}, "J0A0J1"},
        {"Octo uses the 10-wide grid", 2, {45, 44, 255}, "F5E5"},
        {"no moves", 0, {255, 37}, ""},
        {"corners, no end mark", 0, {0, 7, 56, 63}, "A1H1A8H8"},
        {"sixteen moves at most", 0, many, "F5D6C5F4C3E6D3C4F6E3G5F3G4E2H5D7"},
        {"square beyond the grid", 0, {37, 64, 79, 254, 43, 255}, "F5??????D6"},
        {"square beyond the 10 x 10 grid", 1, {100, 255}, "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FirstMovesText(c.boardType, c.squares), c.text);
    }
    EXPECT_EQ(FirstMovesText(0, many).size(), 2u * fileinfo::ListedMoves);
}

TEST(FileInfoTexts, NamesOfBoardsSetupsAndTheScore)
{
    EXPECT_EQ(BoardTypeName(0), "スタンダード");
    EXPECT_EQ(BoardTypeName(1), "パーフェクト");
    EXPECT_EQ(BoardTypeName(2), "オクト");
    EXPECT_EQ(BoardTypeName(3), "");
    EXPECT_EQ(BoardTypeName(-1), "");
    EXPECT_EQ(StartSetupName(0), "クロス");
    EXPECT_EQ(StartSetupName(1), "パラレル");
    EXPECT_EQ(StartSetupName(2), "オリジナル");
    EXPECT_EQ(StartSetupName(-1), "その他");
    EXPECT_EQ(StartSetupName(7), "その他");
    EXPECT_EQ(ScoreText(36, 28), "36-28");
    EXPECT_EQ(ScoreText(0, 0), "0-0");
}

TEST(FileInfoNames, GameFilesMatchTheExtensionInAnyCase)
{
    for (const char* name : {"a.vgr", "A.VGR", "game.Vgr", ".vgr", "x.y.vgr"})
        EXPECT_TRUE(IsGameFileName(name)) << name;
    for (const char* name : {"a.vgr~", "a.vgrx", "vgr", "a_vgr", "a.txt", "", "a.vg"})
        EXPECT_FALSE(IsGameFileName(name)) << name;
}

// Given a folder with one file of each kind, the scan lists exactly the games the main window can
// open, each with its header and first moves.
TEST(FileInfoScan, ListsEveryReadableGameFileOfTheFolder)
{
    TempFolder folder;
    const GameHeaderTexts texts{"2001/05/12", "Tokyo", AiKatakana, TsuKatakana};
    WriteBytes(folder / "std.vgr", GameBytes(0, 0, {"F5", "d6", "C3"}, texts));
    WriteBytes(folder / "PERFECT.VGR", GameBytes(1, 1, {}));
    WriteBytes(folder / "octo.Vgr", GameBytes(2, 2, {"E5", "f5", "F6", "e6"}));
    WriteBytes(folder / "日本語の棋譜.vgr", GameBytes(0, 0, {"F5"}));

    // A game from an edited position: the start board lies between header and moves.
    TGameBoard edited;
    edited.LoadBoard(0,
                     fixtures::Cells("........"
                                     "........"
                                     "........"
                                     "...OX..."
                                     "...XXX.."
                                     "........"
                                     "........"
                                     "........")
                         .data(),
                     2);
    ASSERT_GT(fixtures::Play(edited, "f6"), 0);
    WriteBytes(folder / "given.vgr", BuildGameFile(edited, {}));

    // A game mirrored after it was played is listed with the mirrored squares.
    TGameBoard mirrored;
    mirrored.NewGame(0, 0);
    for (const char* m : {"F5", "f6", "E6"}) ASSERT_GT(fixtures::Play(mirrored, m), 0);
    mirrored.Transform(1);
    const std::string mirroredMoves = mirrored.GetMoveString();
    WriteBytes(folder / "mirrored.vgr", BuildGameFile(mirrored, {}));

    // Files that get no row.
    const std::string good = GameBytes(0, 0, {"F5"});
    WriteBytes(folder / "short.vgr", good.substr(0, good.size() - 1));
    WriteBytes(folder / "header.vgr", good.substr(0, gamefile::HeaderSize - 1));
    std::string magic = good;
    magic[7] = '_';
    WriteBytes(folder / "magic.vgr", magic);
    GameRecordFile unknownBoard = RecordWithSquares(0, {});
    unknownBoard.BoardType = 3;
    WriteBytes(folder / "board3.vgr", EncodeGameFile(unknownBoard) + std::string(2000, '\0'));
    WriteBytes(folder / "notes.txt", good);
    WriteBytes(folder / "game.vgr~", good);
    fs::create_directory(folder / "folder.vgr");

    const auto rows = ByName(ScanGameFolder(folder.Path));
    std::vector<std::string> names;
    for (const auto& [name, row] : rows) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"PERFECT.VGR", "given.vgr", "mirrored.vgr",
                                               "octo.Vgr", "std.vgr", "日本語の棋譜.vgr"}));

    const GameFileSummary std = rows.at("std.vgr");
    EXPECT_EQ(std.Moves, "F5D6C3");
    EXPECT_EQ(std.Texts, texts);
    EXPECT_EQ(ScoreText(std.BlackCount, std.WhiteCount), "5-2");
    EXPECT_EQ(std.BoardType, 0);
    EXPECT_EQ(std.StartSetup, 0);

    const GameFileSummary perfect = rows.at("PERFECT.VGR");
    EXPECT_EQ(perfect.Moves, "");
    EXPECT_EQ(perfect.BoardType, 1);
    EXPECT_EQ(perfect.StartSetup, 1);
    EXPECT_EQ(ScoreText(perfect.BlackCount, perfect.WhiteCount), "2-2");

    const GameFileSummary octo = rows.at("octo.Vgr");
    EXPECT_EQ(octo.Moves, "E5F5F6E6");
    EXPECT_EQ(octo.BoardType, 2);
    EXPECT_EQ(octo.StartSetup, 2);

    const GameFileSummary given = rows.at("given.vgr");
    EXPECT_EQ(given.StartSetup, gamefile::GivenPosition);
    EXPECT_EQ(given.Moves, "F6");

    std::string upper = mirroredMoves;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(rows.at("mirrored.vgr").Moves, upper);
    EXPECT_NE(upper, "F5F6E6");
}

TEST(FileInfoScan, ScoreIsTheHeadersAndSixteenMovesAreShownOfALongGame)
{
    TempFolder folder;
    GameRecordFile record = RecordWithSquares(1, {});
    for (int i = 0; i < 40; ++i) record.Squares[i] = static_cast<uint8_t>(i);
    record.Squares[15] = 99;
    record.BlackCount = 10;
    record.WhiteCount = 54;
    WriteBytes(folder / "long.vgr", EncodeGameFile(record));

    GameFileSummary row;
    ASSERT_TRUE(ReadGameFileSummary(folder / "long.vgr", row));
    EXPECT_EQ(row.Moves, "A1B1C1D1E1F1G1H1I1J1A2B2C2D2E2J0");
    EXPECT_EQ(ScoreText(row.BlackCount, row.WhiteCount), "10-54");

    GameFileSummary untouched;
    untouched.FileName = "keep";
    EXPECT_FALSE(ReadGameFileSummary(folder / "missing.vgr", untouched));
    EXPECT_EQ(untouched.FileName, "keep");
}

TEST(FileInfoScan, MissingOrEmptyFolderGivesNoRows)
{
    TempFolder folder;
    EXPECT_TRUE(ScanGameFolder(folder.Path).empty());
    EXPECT_TRUE(ScanGameFolder(folder / "none").empty());
    WriteBytes(folder / "plain", "x");
    EXPECT_TRUE(ScanGameFolder(folder / "plain").empty()); // a file, not a folder
}

TEST(FolderTree, SubfoldersNearestFolderAndJoining)
{
    TempFolder folder;
    fs::create_directory(folder / "b");
    fs::create_directory(folder / "a");
    fs::create_directory(folder / ".hidden");
    WriteBytes(folder / "file.vgr", "x");
    std::vector<std::string> names = SubFolderNames(folder.Path);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SubFolderNames(folder / "none").empty());

    const std::string base = folder.Path.string();
    EXPECT_EQ(NearestExistingFolder(base), base);
    EXPECT_EQ(NearestExistingFolder(base + "/"), base);
    EXPECT_EQ(NearestExistingFolder(base + "/a/gone/deeper"), base + "/a");
    EXPECT_EQ(NearestExistingFolder(base + "/file.vgr"), base);
    EXPECT_EQ(NearestExistingFolder("/"), "/");

    EXPECT_EQ(PathInFolder("/", "tmp"), "/tmp");
    EXPECT_EQ(PathInFolder("/tmp", "a.vgr"), "/tmp/a.vgr");
    EXPECT_EQ(PathInFolder("/tmp/", "a.vgr"), "/tmp/a.vgr");
}
