// The paste scanner on any clipboard text. The first byte sets the board up (variant, start
// setup, a game already on it, edit mode); the rest is the clipboard text.

#include "engine/gameboard.h"
#include "fuzz/fuzz_support.h"
#include "gamefile/transcript.h"

namespace {

constexpr int Variants = 3;
constexpr int Setups = 3;
constexpr uint8_t EarlierGameBit = 0x10;
constexpr uint8_t EditModeBit = 0x20;
constexpr std::string_view EarlierGame = "F5d6C3";
// Names of a header line: black's runs between the markers, less their four blanks; white's is
// cut to 20 bytes.
constexpr std::size_t MaxBlackNameBytes = 23 - 5 - 4;
constexpr std::size_t MaxWhiteNameBytes = 20;

void SetUp(TGameBoard& board, uint8_t config)
{
    board.NewGame(config % Variants, (config / Variants) % Setups);
    if (config & EarlierGameBit) PasteTranscript(board, EarlierGame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const uint8_t config = data[0];
    const std::string_view text = fuzz::BytesOf(data + 1, size - 1);

    TGameBoard board;
    SetUp(board, config);
    const std::string recordBefore = board.GetMoveString();
    if (config & EditModeBit) {
        board.BeginEdit();
        const PastedTranscript pasted = PasteTranscript(board, text);
        FUZZ_CHECK(!pasted.HeaderFound && pasted.MovesPlayed == 0);
        FUZZ_CHECK(board.InEditMode() && board.GetMoveString() == recordBefore);
        return 0;
    }

    const PastedTranscript pasted = PasteTranscript(board, text);
    FUZZ_CHECK(board.GetCurrent() == board.GetMoveCount());
    if (pasted.MovesPlayed == 0)
        FUZZ_CHECK(board.GetMoveString() == recordBefore);
    else
        FUZZ_CHECK(board.GetMoveCount() == pasted.MovesPlayed);
    if (pasted.HeaderFound) {
        FUZZ_CHECK(pasted.BlackName.size() <= MaxBlackNameBytes);
        FUZZ_CHECK(pasted.WhiteName.size() <= MaxWhiteNameBytes);
        FUZZ_CHECK(pasted.WhiteName.find_first_of("\r\n") == std::string::npos);
    } else {
        FUZZ_CHECK(pasted.BlackName.empty() && pasted.WhiteName.empty());
    }

    // Copying the pasted game and pasting it on a fresh board of the same kind gives it back.
    const std::string copied = TranscriptText(board);
    TGameBoard fresh;
    fresh.NewGame(board.GetVariant(), board.GetSetup());
    PasteTranscript(fresh, copied);
    FUZZ_CHECK(fresh.GetMoveString() == copied);
    return 0;
}
