#include "gamefile/transcript.h"

#include "engine/gameboard.h"
#include "tests/engine/board_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Shift-JIS bytes of the texts the cases need. Literals are split after each hex escape so a
// following letter or digit is not read as part of the escape.
const std::string Sente = "\x90\xe6\x8e\xe8:";         // "先手:"
const std::string Gote = "\x8c\xe3\x8e\xe8:";          // "後手:"
const std::string KanaA = "\x83\x41";                  // "ア": trail byte "A"
const std::string KanaSmallE = "\x83\x46";             // "ェ": trail byte "F"
const std::string KanaDe = "\x83\x66";                 // "デ": trail byte "f"
const std::string KanaDu = "\x83\x64";                 // "ヅ": trail byte "d"
const std::string Tesuto = "\x83\x65\x83\x58\x83\x67"; // "テスト": trail bytes "e", "X", "g"
const std::string Yama = "\x8e\x52";                   // "山"
const std::string FullWidthF5d6 = "\x82\x65\x82\x54\x82\x84\x82\x55"; // "Ｆ５ｄ６"
// "【棋譜】テスト対局の棋譜です。黒番の初手はF5、白はd6。次にC3と打ちました！"
const std::string ForumPost =
    "\x81\x79\x8a\xfb\x95\x88\x81\x7a" + Tesuto +
    "\x91\xce\x8b\xc7\x82\xcc\x8a\xfb\x95\x88\x82\xc5\x82\xb7\x81\x42\x8d\x95\x94\xd4\x82\xcc"
    "\x8f\x89\x8e\xe8\x82\xcd"
    "F5"
    "\x81\x41\x94\x92\x82\xcd"
    "d6"
    "\x81\x42\x8e\x9f\x82\xc9"
    "C3"
    "\x82\xc6\x91\xc5\x82\xbf\x82\xdc\x82\xb5\x82\xbd\x81\x49";

std::string Blanks(int n) {
    return std::string(n, ' ');
}

// Black to move, whose only moves are A1 and, on ten rows, A10.
const char* const ColumnA8 = "........ O....... X....... ........ "
                             "........ ........ ........ ........";
const char* const ColumnA10 = ".......... O......... X......... .......... .......... "
                              ".......... .......... X......... O......... ..........";

struct BoardSpec {
    int Variant;
    int Setup; // -1: the diagram
    const char* Diagram = nullptr;
};

std::unique_ptr<TGameBoard> MakeBoard(const BoardSpec& shape) {
    auto board = std::make_unique<TGameBoard>();
    if (shape.Setup == -1)
        board->LoadBoard(shape.Variant, fixtures::Cells(shape.Diagram).data(), 1);
    else
        board->NewGame(shape.Variant, shape.Setup);
    return board;
}

const BoardSpec Standard{0, 0};
const BoardSpec Perfect{1, 0};
const BoardSpec Octo{2, 0};

TEST(TranscriptPaste, PicksMovesOutOfAnyText) {
    const struct {
        const char* what;
        BoardSpec board;
        std::string text;
        std::string record;
    } cases[] = {
        {"mixed case with blanks", Standard, " f5 D6\tc3 \r\n", "F5d6C3"},
        {"numbered list", Standard, "1. F5 f4 2. F3 g4", "F5f4F3g4"},
        {"forum post", Standard, ForumPost, "F5d6C3"},
        {"a letter without a row is skipped", Standard, "FF5", "F5"},
        {"a letter at the end", Standard, "F5 d", "F5"},
        {"digits before a letter", Standard, "55F5", "F5"},
        {"full-width letters and digits", Standard, FullWidthF5d6, ""},
        {"full-width beside half-width", Standard, FullWidthF5d6 + "F5", "F5"},
        {"refused moves skipped", Standard, "F5 F5 K4 Z9 d6 J10", "F5d6"},
        {"colour from the rules, not the case", Standard, "f5 D6 c3 D3", "F5d6C3d3"},
        {"A10 on eight rows is A1", {0, -1, ColumnA8}, "A10", "A1"},
        {"A0 on eight rows is refused", {0, -1, ColumnA8}, "A0", ""},
        {"A10 on ten rows", {1, -1, ColumnA10}, "A10", "A10"},
        {"A0 on ten rows", {1, -1, ColumnA10}, "A0", "A10"},
        {"A1 on ten rows", {1, -1, ColumnA10}, "A1 B2", "A1"},
        {"Perfect labels on Standard", Standard, "E4 F5 J10 d6", "F5d6"},
        {"the same on Perfect", Perfect, "E4 F5 J10 d6", "E4d6"},
        {"the same on Octo", Octo, "A1 E4 F5 J10 d6", "E4d6"},
        {"Original setup places first", {0, 2}, "A1 d4 e4 d5 e5 F4", "D4e4D5e5F4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = MakeBoard(c.board);
        const int variant = board->GetVariant(), setup = board->GetSetup();
        const PastedTranscript pasted = PasteTranscript(*board, c.text);
        EXPECT_EQ(TranscriptText(*board), c.record);
        EXPECT_EQ(pasted.MovesPlayed, board->GetMoveCount());
        EXPECT_EQ(board->GetCurrent(), board->GetMoveCount());
        EXPECT_EQ(board->GetVariant(), variant);
        EXPECT_EQ(board->GetSetup(), setup);
        EXPECT_FALSE(pasted.HeaderFound);
    }
}

// Each text, read byte by byte, would hold a playable opening move (F5 or d6); read by
// characters it holds none.
TEST(TranscriptPaste, TrailBytesAreNeverMoves) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"trail byte F before a digit", KanaSmallE + "5"},
        {"trail byte f, upper-cased bytewise", KanaDe + "5"},
        {"trail bytes F and d", KanaSmallE + "5" + KanaDu + "6"},
        {"lead byte before a letter takes it", "\x83"
                                               "F5"},
        {"lead byte takes a digit too", "F\x83"
                                        "5"},
        {"inside a forum post", KanaA + KanaDe + "5" + Tesuto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGameBoard board;
        board.NewGame(0, 0);
        EXPECT_EQ(PasteTranscript(board, c.text).MovesPlayed, 0);
        EXPECT_EQ(TranscriptText(board), "");
    }
}

TEST(TranscriptPaste, HeaderLineGivesThePlayers) {
    const struct {
        const char* what;
        std::string text;
        bool header;
        std::string black, white, record;
    } cases[] = {
        // Names that read as legal moves show whether the header line was scanned.
        {"header and moves", Sente + "C4E3" + Blanks(4) + Gote + "F4\r\nF5d6C3", true, "C4E3", "F4",
         "F5d6C3"},
        {"lines broken by LF alone", Sente + "C4E3" + Blanks(4) + Gote + "F4\nF5d6C3", true, "C4E3",
         "F4", "F5d6C3"},
        {"blanks around the text", "\r\n  " + Sente + "AB" + Blanks(4) + Gote + "XY  \r\n", true,
         "AB", "XY", ""},
        {"header alone: its line is scanned", Sente + "AB" + Blanks(4) + Gote + "F5", true, "AB",
         "F5", "F5"},
        {"no white marker", Sente + "F5d6\r\nC3", false, "", "", "F5d6C3"},
        {"white marker first", Gote + "F5d6" + Blanks(4) + Sente + "C3", false, "", "", "F5d6C3"},
        {"markers 23 bytes apart", Sente + "Tanaka" + Blanks(12) + Gote + "Suzuki\r\nF5d6", true,
         "Tanaka" + Blanks(8), "Suzuki", "F5d6"},
        {"markers 24 bytes apart", Sente + "F5" + Blanks(17) + Gote + "d6\r\nC3", false, "", "",
         "F5d6C3"},
        {"empty black name", Sente + Blanks(4) + Gote + "XYZ\r\nF5", true, "", "XYZ", "F5"},
        {"markers side by side", Sente + Gote + "XYZ\r\nF5", true, "", "XYZ", "F5"},
        {"white name cut at 20 bytes",
         Sente + "AB" + Blanks(4) + Gote + "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nF5", true, "AB",
         "ABCDEFGHIJKLMNOPQRST", "F5"},
        {"white name cut before a character",
         Sente + "AB" + Blanks(4) + Gote + "ABCDEFGHIJKLMNOPQRS" + Yama + "\r\nF5", true, "AB",
         "ABCDEFGHIJKLMNOPQRS", "F5"},
        {"double-byte names keep their trail bytes",
         Sente + Tesuto + Blanks(4) + Gote + KanaDe + "\r\nF5", true, Tesuto, KanaDe, "F5"},
        {"black name cut before a character", Sente + "AB" + Yama + "DEF" + Gote + "X\r\nF5", true,
         "AB", "X", "F5"},
        // No character ends in a CR: a lead byte before the line break does not hide it.
        {"lead byte before the line break", Sente + "AB" + Blanks(4) + Gote + "XY\x8c\r\nF5", true,
         "AB", "XY\x8c", "F5"},
        // 0x88 takes the first byte of "先" as its trail, so no marker starts a character there.
        {"marker bytes inside characters", "\x88" + Sente + "A" + Blanks(4) + Gote + "B\r\nF5",
         false, "", "", "F5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGameBoard board;
        board.NewGame(0, 0);
        const PastedTranscript pasted = PasteTranscript(board, c.text);
        EXPECT_EQ(pasted.HeaderFound, c.header);
        EXPECT_EQ(pasted.BlackName, c.black);
        EXPECT_EQ(pasted.WhiteName, c.white);
        EXPECT_EQ(TranscriptText(board), c.record);
    }
}

TEST(TranscriptPaste, AcceptedMovesReplaceTheRecordFromTheStart) {
    TGameBoard board;
    board.NewGame(0, 0);
    PasteTranscript(board, "F5d6C3d3");
    board.GoToMove(2);
    const PastedTranscript pasted = PasteTranscript(board, "F5 f6");
    EXPECT_EQ(pasted.MovesPlayed, 2);
    EXPECT_EQ(TranscriptText(board), "F5f6");
    EXPECT_EQ(board.GetCurrent(), 2);
}

TEST(TranscriptPaste, TextWithoutUsableMovesKeepsTheRecordAtItsEnd) {
    for (const std::string text : {"", " \r\n", "no moves here!", "K9 A1 F4", "12345"}) {
        SCOPED_TRACE(text);
        TGameBoard board;
        board.NewGame(0, 0);
        PasteTranscript(board, "F5d6C3");
        board.GoToMove(1);
        EXPECT_EQ(PasteTranscript(board, text).MovesPlayed, 0);
        EXPECT_EQ(TranscriptText(board), "F5d6C3");
        EXPECT_EQ(board.GetCurrent(), 3);
    }
}

TEST(TranscriptPaste, BoardInEditModeIsLeftAlone) {
    TGameBoard board;
    board.NewGame(0, 0);
    PasteTranscript(board, "F5d6");
    board.GoToMove(1);
    board.BeginEdit();
    const PastedTranscript pasted = PasteTranscript(board, Sente + "A    " + Gote + "B\r\nC4");
    EXPECT_FALSE(pasted.HeaderFound);
    EXPECT_EQ(pasted.MovesPlayed, 0);
    EXPECT_TRUE(board.InEditMode());
    EXPECT_EQ(board.GetCurrent(), 1);
    EXPECT_EQ(TranscriptText(board), "F5d6");
}

TEST(TranscriptCopy, CopiesTheWholeRecordWhateverIsShown) {
    TGameBoard board;
    board.NewGame(0, 0);
    EXPECT_EQ(TranscriptText(board), "");
    for (const char* label : {"F5", "D6", "C3", "D3"}) fixtures::Play(board, label);
    board.GoToMove(1);
    EXPECT_EQ(TranscriptText(board), "F5d6C3d3");
    board.GoStart();
    EXPECT_EQ(TranscriptText(board), "F5d6C3d3");
}

// A game of random moves to its end (or 100 moves), placement moves of the Original setup
// included.
void PlayRandomGame(TGameBoard& board, std::mt19937& rng) {
    std::vector<int> squares(board.GetWidth() * board.GetHeight());
    while (board.GetMoveCount() < TGameBoard::MaxMoves) {
        std::iota(squares.begin(), squares.end(), 0);
        std::shuffle(squares.begin(), squares.end(), rng);
        const auto played = std::find_if(squares.begin(), squares.end(), [&](int s) {
            const int w = board.GetWidth();
            return board.PlayMove(s % w, s / w, board.SideToMove()) > 0;
        });
        if (played == squares.end()) break;
    }
}

std::array<int32_t, TGameBoard::MaxCells> CellsAt(const TGameBoard& board, int n) {
    std::array<int32_t, TGameBoard::MaxCells> cells{};
    const int w = board.GetWidth();
    for (int s = 0; s < w * board.GetHeight(); ++s) cells[s] = board.CellAt(n, s % w, s / w);
    return cells;
}

std::string SwapCase(std::string text) {
    for (char& c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(c ^ 0x20);
    return text;
}

// Copy and paste of whole games on every board and setup, row 10 and passes included; the
// pasted text with every letter's case swapped must give the same game, as the colour of a
// move comes from the rules alone.
TEST(TranscriptRoundTrip, PasteOfACopyRebuildsTheGame) {
    std::mt19937 rng(20240607);
    bool sawPass = false, sawRowTen = false;
    for (int variant = 0; variant <= 2; ++variant) {
        for (int setup = -1; setup <= 2; ++setup) {
            for (int game = 0; game < 8; ++game) {
                SCOPED_TRACE(testing::Message() << variant << "/" << setup << "/" << game);
                TGameBoard original;
                original.NewGame(variant, setup == -1 ? 0 : setup);
                if (setup == -1) {
                    // A middle-game position loaded as a board of its own.
                    PlayRandomGame(original, rng);
                    original.GoToMove(12);
                    original.LoadBoard(variant, CellsAt(original, original.GetCurrent()).data(),
                                       original.SideToMove());
                }
                PlayRandomGame(original, rng);
                const std::string text = TranscriptText(original);
                for (int n = 0; n + 1 < original.GetMoveCount(); ++n)
                    sawPass |= original.SideToMoveAt(n) == original.SideToMoveAt(n + 1);
                sawRowTen |= text.find("10") != std::string::npos;

                for (const std::string& pasteText : {text, SwapCase(text)}) {
                    TGameBoard copy;
                    if (setup == -1)
                        copy.LoadBoard(variant, CellsAt(original, 0).data(),
                                       original.SideToMoveAt(0));
                    else
                        copy.NewGame(variant, setup);
                    const PastedTranscript pasted = PasteTranscript(copy, pasteText);
                    ASSERT_EQ(pasted.MovesPlayed, original.GetMoveCount());
                    EXPECT_EQ(TranscriptText(copy), text);
                    for (int n = 0; n < original.GetMoveCount(); ++n) {
                        EXPECT_EQ(copy.MoveAt(n), original.MoveAt(n));
                        EXPECT_EQ(copy.SideToMoveAt(n), original.SideToMoveAt(n));
                    }
                    EXPECT_EQ(copy.IsGameOver(), original.IsGameOver());
                }
            }
        }
    }
    EXPECT_TRUE(sawPass);
    EXPECT_TRUE(sawRowTen);
}

} // namespace

namespace {

// What a paste read and what it could not use: the labels found, accepted or refused.
TEST(TranscriptLabels, CountsTheLabelsReadAndThoseTheBoardRefused) {
    const struct {
        const char* text;
        int read, played;
    } cases[] = {
        {"F5d6C3", 3, 3},
        {"F5 A1 d6 A1 H8", 5, 2},
        {"F5 f5", 2, 1},       // the second lands on a disc
        {"hello world", 0, 0}, // letters without rows are no labels
        {"", 0, 0},
        {"Z9 F5", 2, 1}, // a column off the board is read and refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TGameBoard board;
        board.NewGame(0, 0);
        const PastedTranscript pasted = PasteTranscript(board, c.text);
        EXPECT_EQ(pasted.LabelsRead, c.read);
        EXPECT_EQ(pasted.MovesPlayed, c.played);
        EXPECT_EQ(pasted.LabelsSkipped(), c.read - c.played);
    }
}

} // namespace
