// The game file as the main window's LoadGame reads it: the bytes are checked and decoded, the
// board takes the game, and what is then on the board saves and loads back unchanged.

#include "engine/gameboard.h"
#include "fuzz/fuzz_support.h"
#include "gamefile/gamerecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::BytesOf(data, size);

    // A refused file leaves what the caller holds as it was.
    GameRecordFile record;
    record.BlackCount = -12345;
    const GameRecordFile before = record;
    if (!ParseGameFile(bytes, record)) {
        FUZZ_CHECK(record == before);
        return 0;
    }
    FUZZ_CHECK(bytes.size() >= gamefile::FileSizeOf(record.BoardType, record.StartSetup));
    FUZZ_CHECK(static_cast<int>(record.Squares.size()) == gamefile::MoveSlotsOf(record.BoardType));
    for (const std::string* text : {&record.Texts.DateText, &record.Texts.PlaceText,
                                    &record.Texts.BlackName, &record.Texts.WhiteName}) {
        FUZZ_CHECK(text->size() <= gamefile::MaxTextBytes);
        FUZZ_CHECK(text->find('\0') == std::string::npos);
    }

    // The decoded fields encode to a file that decodes to the same fields.
    GameRecordFile decodedAgain;
    FUZZ_CHECK(ParseGameFile(EncodeGameFile(record), decodedAgain));
    FUZZ_CHECK(decodedAgain == record);

    TGameBoard board;
    ApplyGameRecord(record, board);
    FUZZ_CHECK(board.GetMoveCount() <= gamefile::MoveSlotsOf(record.BoardType));
    FUZZ_CHECK(board.GetCurrent() == board.GetMoveCount());
    FUZZ_CHECK(board.GetVariant() == record.BoardType);

    // Saving the loaded game and loading that file gives the same game.
    GameRecordFile saved;
    FUZZ_CHECK(ParseGameFile(BuildGameFile(board, record.Texts), saved));
    FUZZ_CHECK(saved.Texts == record.Texts);
    TGameBoard reloaded;
    ApplyGameRecord(saved, reloaded);
    FUZZ_CHECK(reloaded.GetVariant() == board.GetVariant());
    FUZZ_CHECK(reloaded.GetSetup() == board.GetSetup());
    FUZZ_CHECK(reloaded.SideToMoveAt(0) == board.SideToMoveAt(0));
    FUZZ_CHECK(reloaded.GetMoveString() == board.GetMoveString());
    for (int colour = 1; colour <= 2; ++colour)
        FUZZ_CHECK(reloaded.DiscCountAt(reloaded.GetMoveCount(), colour) ==
                   board.DiscCountAt(board.GetMoveCount(), colour));
    return 0;
}
