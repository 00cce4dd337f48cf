#include "engine/gameboard.h"
#include "gamefile/gamerecord.h"
#include "tests/engine/board_fixtures.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using fixtures::Cells;
using fixtures::Play;
using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

namespace {

constexpr int Black = 1;
constexpr int White = 2;
constexpr std::size_t StartSetupOffset = 14;
constexpr std::size_t FirstTurnOffset = 16;
constexpr std::size_t BlackCountOffset = 274;

std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

std::string MoveRecord(uint8_t square) { return static_cast<char>(square) + Zeros(9); }

// The two-move example written out byte by byte, independent of the encoder.
std::string ExampleFile()
{
    std::string bytes = "Velmora 1.00";
    bytes += std::string("\0\0\0\0\1\0", 6);
    bytes += Zeros(4 * 64);
    bytes += std::string("\3\0\3\0", 4);
    bytes += MoveRecord(37) + MoveRecord(43);
    for (int i = 2; i < 64; ++i) bytes += MoveRecord(255);
    return bytes;
}

void PlayExample(TGameBoard& board)
{
    board.NewGame(0, 0);
    Play(board, "F5");
    Play(board, "d6");
}

int Int16At(const std::string& bytes, std::size_t at)
{
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The squares the side to move may take: during the four placement moves of the Original setup
// the free centre cells, else the moves that flip.
std::vector<int> PlayableSquares(const TGameBoard& board)
{
    std::vector<int> squares;
    const int w = board.GetWidth();
    if (board.GetSetup() == 2 && board.GetCurrent() < 4) {
        const int c = w / 2 - 1;
        for (int s : {c * w + c, c * w + c + 1, (c + 1) * w + c, (c + 1) * w + c + 1})
            if (board.CellAt(board.GetCurrent(), s % w, s / w) == 0) squares.push_back(s);
        return squares;
    }
    for (int s = 0; s < w * board.GetHeight(); ++s)
        if (board.CanPlay(s % w, s / w, board.SideToMove())) squares.push_back(s);
    return squares;
}

// Plays random moves from the current position, at most maxMoves of them.
void PlayRandomly(TGameBoard& board, unsigned seed, int maxMoves = TGameBoard::MaxMoves)
{
    std::mt19937 rng(seed);
    const int w = board.GetWidth();
    for (int played = 0; played < maxMoves && !board.IsGameOver(); ++played) {
        const std::vector<int> squares = PlayableSquares(board);
        if (squares.empty()) break;
        const int s = squares[rng() % squares.size()];
        ASSERT_GT(board.PlayMove(s % w, s / w, board.SideToMove()), 0);
    }
}

// The first random game from the setup that has the wanted property; the seeds are fixed, so the
// game is the same on every run.
void FindRandomGame(TGameBoard& board, int variant, int setup,
                    const std::function<bool(const TGameBoard&)>& wanted)
{
    for (unsigned seed = 1; seed < 2000; ++seed) {
        board.NewGame(variant, setup);
        PlayRandomly(board, seed);
        if (wanted(board)) return;
    }
    FAIL() << "no random game with the wanted property";
}

bool HasPass(const TGameBoard& b)
{
    for (int n = 1; n < b.GetMoveCount(); ++n)
        if (b.SideToMoveAt(n) == b.SideToMoveAt(n - 1)) return true;
    return false;
}

// Same start, same moves, same positions and turns, shown at the last position.
void ExpectSameGame(const TGameBoard& expected, const TGameBoard& actual)
{
    ASSERT_EQ(actual.GetVariant(), expected.GetVariant());
    EXPECT_EQ(actual.GetSetup(), expected.GetSetup());
    ASSERT_EQ(actual.GetMoveCount(), expected.GetMoveCount());
    EXPECT_EQ(actual.GetCurrent(), actual.GetMoveCount());
    for (int n = 0; n < expected.GetMoveCount(); ++n)
        EXPECT_EQ(actual.MoveAt(n), expected.MoveAt(n));
    const int w = expected.GetWidth();
    for (int n = 0; n <= expected.GetMoveCount(); ++n) {
        EXPECT_EQ(actual.SideToMoveAt(n), expected.SideToMoveAt(n)) << "position " << n;
        for (int s = 0; s < w * w; ++s)
            ASSERT_EQ(actual.CellAt(n, s % w, s / w), expected.CellAt(n, s % w, s / w))
                << "position " << n << " square " << s;
    }
}

void LoadInto(const std::string& bytes, TGameBoard& board)
{
    GameRecordFile record;
    ASSERT_TRUE(ParseGameFile(bytes, record));
    ApplyGameRecord(record, board);
}

// A game that starts from the position reached after some random moves of a game in the setup,
// with white to move there (or black, when white cannot).
void StartFromPlayedPosition(TGameBoard& b, int variant, int setup, unsigned seed)
{
    b.NewGame(variant, setup);
    PlayRandomly(b, seed, 9);
    int32_t cells[TGameBoard::MaxCells] = {};
    const int w = b.GetWidth();
    for (int s = 0; s < w * w; ++s) cells[s] = b.CellAt(b.GetCurrent(), s % w, s / w);
    b.LoadBoard(variant, cells, White);
    PlayRandomly(b, seed + 1, 12);
}

} // namespace

TEST(GameRecord, ExampleGameIsTheDocumented918Bytes)
{
    TGameBoard board;
    PlayExample(board);
    const std::string bytes = BuildGameFile(board, {});
    EXPECT_EQ(bytes.size(), 918u);
    EXPECT_EQ(bytes, ExampleFile());
}

TEST(GameRecord, ExampleFileReadsBackToTheSameGame)
{
    TempFolder folder;
    const auto path = folder / "example.vgr";
    WriteBytes(path, ExampleFile());

    GameRecordFile record;
    ASSERT_TRUE(ReadGameFile(path, record));
    EXPECT_EQ(record.BlackCount, 3);
    EXPECT_EQ(record.WhiteCount, 3);
    EXPECT_EQ(record.Texts, GameHeaderTexts{});

    TGameBoard loaded;
    loaded.NewGame(1, 2); // something else was on the board before
    ApplyGameRecord(record, loaded);
    TGameBoard expected;
    PlayExample(expected);
    ExpectSameGame(expected, loaded);
    EXPECT_EQ(loaded.DiscCount(Black), 3);
    EXPECT_EQ(loaded.DiscCount(White), 3);
    EXPECT_EQ(loaded.GetMoveString(), "F5d6");
}

struct RoundTripCase {
    const char* name;
    std::size_t size;
    std::function<void(TGameBoard&)> play;
};

TEST(GameRecord, EveryBoardAndSetupSurvivesSaveAndLoad)
{
    const GameHeaderTexts texts{"2024/05/01", "東京", "Black name", "白の名前"};
    const RoundTripCase cases[] = {
        {"Standard Cross, no moves", 918, [](TGameBoard& b) { b.NewGame(0, 0); }},
        {"Standard Parallel", 918,
         [](TGameBoard& b) {
             b.NewGame(0, 1);
             PlayRandomly(b, 7, 20);
         }},
        {"Standard Original, no moves", 918, [](TGameBoard& b) { b.NewGame(0, 2); }},
        {"Standard Original to the last square", 918,
         [](TGameBoard& b) {
             FindRandomGame(b, 0, 2, [](const TGameBoard& g) { return g.GetMoveCount() == 64; });
         }},
        {"Standard game with passes", 918, [](TGameBoard& b) { FindRandomGame(b, 0, 0, HasPass); }},
        {"Perfect Cross", 1278,
         [](TGameBoard& b) {
             b.NewGame(1, 0);
             PlayRandomly(b, 3, 30);
         }},
        {"Perfect Original, all 100 squares", 1278,
         [](TGameBoard& b) {
             FindRandomGame(b, 1, 2, [](const TGameBoard& g) { return g.GetMoveCount() == 100; });
         }},
        {"Octo Parallel", 1158,
         [](TGameBoard& b) {
             b.NewGame(2, 1);
             PlayRandomly(b, 5);
         }},
        {"Octo Original", 1158,
         [](TGameBoard& b) {
             b.NewGame(2, 2);
             PlayRandomly(b, 11, 12);
         }},
        {"Parallel game mirrored into a given position", 982,
         [](TGameBoard& b) {
             b.NewGame(0, 1);
             PlayRandomly(b, 9, 15);
             b.Transform(0);
         }},
        {"Perfect game turned into a given position", 1378,
         [](TGameBoard& b) {
             b.NewGame(1, 1);
             PlayRandomly(b, 13, 25);
             b.Transform(2);
         }},
        {"Standard from a given position", 982,
         [](TGameBoard& b) { StartFromPlayedPosition(b, 0, 0, 19); }},
        {"Octo from a given position", 1258,
         [](TGameBoard& b) { StartFromPlayedPosition(b, 2, 0, 17); }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGameBoard original;
        c.play(original);
        original.GoToMove(original.GetMoveCount() / 2); // what is shown does not matter
        const std::string bytes = BuildGameFile(original, texts);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Int16At(bytes, BlackCountOffset),
                  original.DiscCountAt(original.GetMoveCount(), Black));

        // Every move in its record, 255 after the last; a full board has no 255 at all.
        const std::size_t moves = bytes.size() - 10 * TGameBoard::SquaresOf(original.GetVariant());
        for (int i = 0; i < TGameBoard::SquaresOf(original.GetVariant()); ++i) {
            const int expected = i < original.GetMoveCount() ? original.MoveAt(i) : 255;
            ASSERT_EQ(static_cast<uint8_t>(bytes[moves + 10 * i]), expected) << "record " << i;
        }

        TGameBoard loaded;
        LoadInto(bytes, loaded);
        ExpectSameGame(original, loaded);
        EXPECT_EQ(BuildGameFile(loaded, texts), bytes);
        GameRecordFile record;
        ASSERT_TRUE(ParseGameFile(bytes, record));
        EXPECT_EQ(record.Texts, texts);
    }
}

TEST(GameRecord, GivenPositionStoresItsBoardAndTurn)
{
    const auto cells = Cells("........"
                             "........"
                             "........"
                             "...XO..."
                             "...XX..."
                             "...X...."
                             "........"
                             "........");
    TGameBoard board;
    board.LoadBoard(0, cells.data(), White);
    ASSERT_EQ(board.SideToMove(), White);
    Play(board, "c4");

    const std::string bytes = BuildGameFile(board, {});
    ASSERT_EQ(bytes.size(), 982u);
    EXPECT_EQ(Int16At(bytes, StartSetupOffset), -1);
    EXPECT_EQ(bytes.substr(StartSetupOffset, 2), "\xFF\xFF");
    EXPECT_EQ(Int16At(bytes, FirstTurnOffset), White);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(static_cast<uint8_t>(bytes[278 + i]), cells[i]) << i;
    EXPECT_EQ(static_cast<uint8_t>(bytes[278 + 64]), 26); // c4, then the end of the record
    EXPECT_EQ(static_cast<uint8_t>(bytes[278 + 64 + 10]), 255);

    TGameBoard loaded;
    LoadInto(bytes, loaded);
    ExpectSameGame(board, loaded);
    EXPECT_EQ(loaded.SideToMoveAt(0), White);
}

TEST(GameRecord, OctoStartBoardMarksTheRemovedCells)
{
    TGameBoard board;
    StartFromPlayedPosition(board, 2, 1, 23);
    const std::string bytes = BuildGameFile(board, {});
    ASSERT_EQ(bytes.size(), 1258u);
    for (int i = 0; i < 100; ++i) {
        const bool removed = TGameBoard::IsRemovedOctoCell(i);
        EXPECT_EQ(static_cast<uint8_t>(bytes[278 + i]) == 255, removed) << i;
    }
    // 88 move records follow the 100 cells.
    EXPECT_EQ(bytes.size() - 278 - 100, 88u * 10);
}

TEST(GameRecord, HeaderTextsKeepTheirFieldsAndAreCutOnCharacterBoundaries)
{
    const std::string exact(63, 'd');
    const std::string kana = "\x82\xA0"; // a double-byte character
    GameHeaderTexts texts{exact, std::string(62, 'p') + kana, std::string(80, 'b'), "\x94\x92"};
    TGameBoard board;
    PlayExample(board);
    const std::string bytes = BuildGameFile(board, texts);
    ASSERT_EQ(bytes.size(), 918u);
    EXPECT_EQ(bytes.substr(18, 64), exact + '\0');
    EXPECT_EQ(bytes.substr(82, 64), std::string(62, 'p') + Zeros(2)); // never half a character
    EXPECT_EQ(bytes.substr(146, 64), std::string(63, 'b') + '\0');
    EXPECT_EQ(bytes.substr(210, 3), std::string("\x94\x92\0", 3));

    GameRecordFile record;
    ASSERT_TRUE(ParseGameFile(bytes, record));
    // A record made by other means is held to the same field size.
    GameRecordFile longTexts = record;
    longTexts.Texts = texts;
    EXPECT_EQ(EncodeGameFile(longTexts), bytes);
    EXPECT_EQ(record.Texts.DateText, exact);
    EXPECT_EQ(record.Texts.PlaceText, std::string(62, 'p'));
    EXPECT_EQ(record.Texts.BlackName, std::string(63, 'b'));
    EXPECT_EQ(record.Texts.WhiteName, "\x94\x92");
}

TEST(GameRecord, SavedFileHoldsTheBuiltBytes)
{
    TempFolder folder;
    TGameBoard board;
    PlayExample(board);
    const GameHeaderTexts texts{"1999", "", "a", "b"};
    ASSERT_TRUE(WriteGameFile(folder / "game.vgr", board, texts));
    EXPECT_EQ(ReadBytes(folder / "game.vgr"), BuildGameFile(board, texts));
    GameRecordFile record;
    ASSERT_TRUE(ReadGameFile(folder / "game.vgr", record));
    EXPECT_EQ(record.Texts, texts);
}

namespace {

std::string WithBytes(std::string bytes, std::size_t at, const std::string& patch)
{
    bytes.replace(at, patch.size(), patch);
    return bytes;
}

std::string ExampleWithSquares(const std::vector<uint8_t>& squares)
{
    std::string bytes = ExampleFile();
    for (std::size_t i = 0; i < squares.size(); ++i)
        bytes[278 + 10 * i] = static_cast<char>(squares[i]);
    return bytes;
}

std::string FileOf(const std::function<void(TGameBoard&)>& play)
{
    TGameBoard board;
    play(board);
    return BuildGameFile(board, {});
}

} // namespace

TEST(GameRecord, ReaderAcceptsWhatItNeedNotUnderstand)
{
    TGameBoard example;
    PlayExample(example);
    const std::string doubleMove = ExampleWithSquares({37, 37, 200, 43, 255});
    const std::string text64 = WithBytes(ExampleFile(), 18, std::string(64, 'x'));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"another format version", WithBytes(ExampleFile(), 8, "2.00")},
        {"bytes after the move area", ExampleFile() + "trailing"},
        {"wrong disc counts in the header",
         WithBytes(ExampleFile(), 274, std::string("\x63\0", 2))},
        {"occupied and off-board squares", doubleMove},
        {"a text field without its zero", text64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGameBoard loaded;
        LoadInto(c.bytes, loaded);
        ExpectSameGame(example, loaded);
        EXPECT_EQ(loaded.DiscCount(Black), 3);
    }
    GameRecordFile record;
    ASSERT_TRUE(ParseGameFile(text64, record));
    EXPECT_EQ(record.Texts.DateText, std::string(63, 'x'));
    EXPECT_EQ(record.Texts.PlaceText, "");
}

TEST(GameRecord, OctoCornerSquaresInTheRecordAreSkipped)
{
    TGameBoard expected;
    expected.NewGame(2, 0);
    PlayRandomly(expected, 29, 1);
    ASSERT_EQ(expected.GetMoveCount(), 1);
    std::string bytes = BuildGameFile(expected, {});
    bytes[278] = 0; // a removed corner cell first, then the real move
    bytes[288] = static_cast<char>(expected.MoveAt(0));
    TGameBoard loaded;
    LoadInto(bytes, loaded);
    ExpectSameGame(expected, loaded);
}

TEST(GameRecord, StrayTurnAndSetupNumbersAreTakenSafely)
{
    TGameBoard given;
    given.LoadBoard(0,
                    Cells("........"
                          "........"
                          "........"
                          "...XO..."
                          "...XX..."
                          "...OX..."
                          "........"
                          "........")
                        .data(),
                    White);
    ASSERT_EQ(given.SideToMove(), White);
    // A turn that is neither colour starts with black, who can move here.
    TGameBoard loaded;
    LoadInto(WithBytes(BuildGameFile(given, {}), FirstTurnOffset, std::string("\7\0", 2)), loaded);
    EXPECT_EQ(loaded.SideToMoveAt(0), Black);
    EXPECT_EQ(loaded.CellAt(0, 4, 3), 2);

    // An unknown setup goes to the engine as it stands; the file has no start board for it.
    TGameBoard odd;
    LoadInto(WithBytes(FileOf([](TGameBoard& b) { b.NewGame(0, 2); }), StartSetupOffset,
                       std::string("\5\0", 2)),
             odd);
    EXPECT_EQ(odd.GetSetup(), 5);
    EXPECT_EQ(odd.GetVariant(), 0);
}

TEST(GameRecord, ReaderRefusesBadFilesAndChangesNothing)
{
    const std::string example = ExampleFile();
    const std::string givenStandard =
        FileOf([](TGameBoard& b) { StartFromPlayedPosition(b, 0, 1, 31); });
    const std::string givenOcto =
        FileOf([](TGameBoard& b) { StartFromPlayedPosition(b, 2, 0, 37); });
    const std::string perfect = FileOf([](TGameBoard& b) { b.NewGame(1, 0); });
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"277 bytes", example.substr(0, 277)},
        {"magic without its blank", WithBytes(example, 7, "!")},
        {"magic in lower case", WithBytes(example, 0, "v")},
        {"board type 3", WithBytes(example, 12, std::string("\3\0", 2))},
        {"board type -1", WithBytes(example, 12, "\xFF\xFF")},
        {"board type 3, long enough for any board",
         WithBytes(example + Zeros(1378 - 918), 12, std::string("\3\0", 2))},
        {"move area a byte short", example.substr(0, 917)},
        {"start board announced, not there", WithBytes(example, StartSetupOffset, "\xFF\xFF")},
        {"Standard given position a byte short", givenStandard.substr(0, 981)},
        {"Octo given position a byte short", givenOcto.substr(0, 1257)},
        {"Perfect move area a byte short", perfect.substr(0, 1277)},
        {"Standard moves under a Perfect header", WithBytes(example, 12, std::string("\1\0", 2))},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRecordFile record;
        ASSERT_TRUE(ParseGameFile(perfect, record));
        const GameRecordFile before = record;
        EXPECT_FALSE(ParseGameFile(c.bytes, record));
        EXPECT_EQ(record, before);

        WriteBytes(folder / "bad.vgr", c.bytes);
        EXPECT_FALSE(ReadGameFile(folder / "bad.vgr", record));
        EXPECT_EQ(record, before);
    }
    GameRecordFile record;
    EXPECT_FALSE(ReadGameFile(folder / "missing.vgr", record));
    EXPECT_FALSE(ReadGameFile(folder.Path, record));
}
