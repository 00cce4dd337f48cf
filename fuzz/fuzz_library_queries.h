#pragma once

// The part of the WTHOR targets after loading: the selection and the move sequence taken from the
// end of the input, and every query of the library with the promises its rows keep.

#include "engine/gameboard.h"
#include "fuzz/fuzz_support.h"
#include "library/gamelibrary.h"
#include "library/wthornames.h"
#include "platform/sjis.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace fuzz {

// From the end of the input: the selection byte, the sequence's length, the sequence's squares;
// the bytes before them are the file.
class QueryInput {
public:
    static constexpr int MaxSequence = TGameLibrary::MaxGameMoves;

    QueryInput(const uint8_t* data, std::size_t size)
    {
        std::size_t end = size;
        const auto take = [&]() -> int { return end > 0 ? data[--end] : 0; };
        SelectionBits = static_cast<uint8_t>(take());
        const int length = take() % (MaxSequence + 1);
        for (int i = 0; i < length; ++i) {
            const int square = take();
            // A byte beyond the board ends the sequence early, as a negative entry does.
            Squares.push_back(square < TGameLibrary::SquareCount ? square : -1);
        }
        Squares.push_back(-1);
        File = BytesOf(data, end);
    }

    std::string_view Rest() const { return File; }
    uint8_t Selection() const { return SelectionBits; }
    const int32_t* Sequence() const { return Squares.data(); }

private:
    uint8_t SelectionBits = 0;
    std::vector<int32_t> Squares;
    std::string_view File;
};

// Bits 0-2 choose players by number modulo 3, bits 3-5 tournaments; no bit chooses all, as the
// selection dialog does when no row is selected. Numbers outside the tables are asked too.
inline void Select(TGameLibrary& library, uint8_t bits)
{
    const auto chooses = [](int number, uint8_t mask) {
        return mask == 0 || (mask >> (number % 3)) & 1;
    };
    const uint8_t playerMask = bits & 7, tournamentMask = (bits >> 3) & 7;
    const int players = static_cast<int>(library.GetPlayers().size());
    const int tournaments = static_cast<int>(library.GetTournaments().size());
    for (int i = 0; i < players; ++i) library.SelectPlayer(i, chooses(i, playerMask));
    for (int i = 0; i < tournaments; ++i) library.SelectTournament(i, chooses(i, tournamentMask));
    for (int outside : {-1, players, 1 << 20}) {
        library.SelectPlayer(outside, true);
        library.SelectTournament(outside, true);
    }
}

inline int Number(const std::string& text)
{
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

inline void CheckSjisText(const std::string& text)
{
    FUZZ_CHECK(sjis::Truncate(text, text.size()) == text); // no lone lead byte at its end
}

inline void CheckUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        FUZZ_CHECK(len > 0 && i + len <= text.size());
        for (std::size_t k = 1; k < len; ++k)
            FUZZ_CHECK((static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80);
        i += len;
    }
}

// A comparison a sort can rely on: antisymmetric between two rows. The windows never ask for a
// row against itself (the totals row goes first "in both directions"), so neither does this.
// The first rows are enough: every row of a list is built the same way.
template <class Compare> void CheckOrder(std::vector<TListRow> rows, Compare compare)
{
    constexpr std::size_t CheckedRows = 24;
    if (rows.size() > CheckedRows) rows.resize(CheckedRows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size() && j < i + 8; ++j) {
            const int ab = compare(rows[i], rows[j]), ba = compare(rows[j], rows[i]);
            FUZZ_CHECK((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0));
        }
    }
    std::sort(rows.begin(), rows.end(), [&](const TListRow& a, const TListRow& b) {
        return a.Data != b.Data && compare(a, b) < 0;
    });
}

inline void CheckGameRows(const TGameLibrary& library, const std::vector<TListRow>& rows,
                          const int32_t* sequence)
{
    FUZZ_CHECK(rows.size() <= static_cast<std::size_t>(TGameLibrary::MaxListedGames));
    int length = 0;
    while (length < TGameLibrary::MaxGameMoves && sequence[length] >= 0) ++length;
    // Replaying costs most of a run; the first rows show what every row would.
    constexpr std::size_t ReplayedRows = 3;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TListRow& row = rows[r];
        const LibraryGame* game = RowGame(row);
        FUZZ_CHECK(game != nullptr);
        for (int i = 0; i < length; ++i) FUZZ_CHECK(game->Moves[i] == sequence[i]);
        for (const std::string& text : row.SubItems) CheckUtf8(WthorNameToUtf8(text));
        const TLibraryGameTexts texts =
            LibraryGameTexts(*game, library.GetTournaments(), library.GetPlayers());
        for (const std::string* text : {&texts.Place, &texts.BlackPlayer, &texts.WhitePlayer})
            CheckSjisText(*text);
        if (r >= ReplayedRows) continue;
        TGameBoard board;
        ReplayLibraryGame(*game, board);
        FUZZ_CHECK(board.GetVariant() == 0 && board.GetMoveCount() <= TGameLibrary::MaxGameMoves);
    }
    for (int key = -6; key <= 6; ++key) {
        if (key == 0) continue;
        CheckOrder(rows, [key](const TListRow& a, const TListRow& b) {
            return CompareGameRows(a, b, key);
        });
    }
}

inline void RunQueries(TGameLibrary& library, const int32_t* sequence)
{
    const TListRow untouched{"untouched", {}, nullptr};
    std::vector<TListRow> moveRows{untouched};
    library.ListNextMoves(sequence, moveRows);
    if (sequence[0] < 0) {
        FUZZ_CHECK(moveRows.size() == 1 && moveRows[0].Caption == untouched.Caption);
    } else if (!moveRows.empty()) {
        FUZZ_CHECK(MoveRowSquare(moveRows[0]) == -1);
        FUZZ_CHECK(moveRows.size() <= TGameLibrary::SquareCount + 1u);
        const int total = Number(moveRows[0].SubItems.at(0));
        int counted = 0, lastSquare = -1;
        for (std::size_t i = 1; i < moveRows.size(); ++i) {
            const int square = MoveRowSquare(moveRows[i]);
            FUZZ_CHECK(square > lastSquare && square < TGameLibrary::SquareCount);
            lastSquare = square;
            counted += Number(moveRows[i].SubItems.at(0));
        }
        FUZZ_CHECK(total > 0 && counted <= total);
        for (int key = -4; key <= 4; ++key) {
            if (key == 0) continue;
            CheckOrder(moveRows, [key](const TListRow& a, const TListRow& b) {
                return CompareMoveRows(a, b, key);
            });
        }
    }

    std::vector<TListRow> gameRows{untouched};
    library.ListCurrentGames(sequence, gameRows);
    if (sequence[0] < 0)
        FUZZ_CHECK(gameRows.size() == 1 && gameRows[0].Caption == untouched.Caption);
    else
        CheckGameRows(library, gameRows, sequence);

    std::vector<TListRow> allRows;
    library.ListAllGames(allRows);
    FUZZ_CHECK(allRows.size() ==
               std::min<std::size_t>(library.GetGameCount(), TGameLibrary::MaxListedGames));
    const int32_t none[] = {-1};
    CheckGameRows(library, allRows, none);
}

} // namespace fuzz
