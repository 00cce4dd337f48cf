#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TGameBoard;

// The game record file ("*.vgr"): one game in three blocks, all integers little-endian.
//
//   header      278 bytes: magic "Velmora ", version "1.00", board type, start setup, first
//               turn, four 64-byte zero-terminated Shift-JIS texts, the final disc counts
//   start board width x height cell bytes, only when the start setup is -1 (a given position)
//   moves       one 10-byte record per square of the board (64, 100 or 88): the square index,
//               255 after the last move, nine zero bytes
//
// Passes are not stored; replaying the squares through the engine brings them back. The main
// window drives a save as BuildGameFile + WriteFileReplacing (or WriteGameFile) and a load as
// ReadGameFile, then, once it has left board-edit mode, ApplyGameRecord and the header texts.
// Reading checks everything before anything is handed out, so a refused file changes nothing.

// The four texts shown beside the board, Shift-JIS bytes.
struct GameHeaderTexts {
    std::string DateText;
    std::string PlaceText;
    std::string BlackName;
    std::string WhiteName;

    bool operator==(const GameHeaderTexts&) const = default;
};

// One game file as it stands on the disk, its fields already checked against its size.
struct GameRecordFile {
    int BoardType = 0;
    int StartSetup = 0;
    int FirstTurn = 1;
    GameHeaderTexts Texts;
    int BlackCount = 0;
    int WhiteCount = 0;
    std::vector<uint8_t> StartBoard; // width x height cells when StartSetup is -1, else empty
    std::vector<uint8_t> Squares;    // the Square byte of every move record, MoveSlots of them

    bool operator==(const GameRecordFile&) const = default;
};

namespace gamefile {

inline constexpr std::string_view Magic = "Velmora ";
inline constexpr std::string_view FormatVersion = "1.00";
inline constexpr std::size_t HeaderSize = 278;
inline constexpr std::size_t MoveRecordSize = 10;
inline constexpr std::size_t TextFieldSize = 64;
inline constexpr std::size_t MaxTextBytes = TextFieldSize - 1; // room for the terminating zero
inline constexpr uint8_t NoMove = 255;
inline constexpr int GivenPosition = -1; // StartSetup of a game that starts from StartBoard

// The largest file the format has: a Perfect or Octo game from a given position.
inline constexpr std::size_t MaxFileSize = HeaderSize + 100 + 100 * MoveRecordSize;

// Move records of a board type: one per square of the board.
int MoveSlotsOf(int boardType);
// Bytes of StartBoard for a board type: the whole width x height grid.
int StartBoardSizeOf(int boardType);
// The exact size of a file with this board type and start setup (918 for a Standard Cross game).
std::size_t FileSizeOf(int boardType, int startSetup);

} // namespace gamefile

// The file's fields for the game on the board (its whole record, whatever position is shown) and
// the header texts, each shortened to 63 bytes on a character boundary.
GameRecordFile RecordOfBoard(const TGameBoard& board, const GameHeaderTexts& texts);

std::string EncodeGameFile(const GameRecordFile& record);
std::string BuildGameFile(const TGameBoard& board, const GameHeaderTexts& texts);

// Checks and decodes a file's bytes. False, leaving out untouched, when the bytes are shorter than
// the header or than the blocks it announces, when the magic differs, or when the board type is
// not 0 to 2. The version is not examined, bytes after the move area are ignored, and a text is
// taken up to its first zero (at most 63 bytes).
bool ParseGameFile(std::string_view bytes, GameRecordFile& out);

// Reads and parses the file at path; false as ParseGameFile, or when it cannot be read.
bool ReadGameFile(const std::filesystem::path& path, GameRecordFile& out);

// Writes the game to path through the "~" replacement of WriteFileReplacing.
bool WriteGameFile(const std::filesystem::path& path, const TGameBoard& board,
                   const GameHeaderTexts& texts);

// Replaces the board's game by the file's: the start position or setup, then every recorded
// square played in turn for the side to move. Squares the engine refuses (occupied, off the board,
// not legal) are skipped. A board still in edit mode is taken out of it first, since the engine
// keeps its record there; the window leaves its own edit mode before calling this.
void ApplyGameRecord(const GameRecordFile& record, TGameBoard& board);
