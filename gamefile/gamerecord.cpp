#include "gamefile/gamerecord.h"

#include "engine/gameboard.h"
#include "gamefile/fileio.h"
#include "platform/sjis.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using namespace gamefile;

// Header field offsets.
constexpr std::size_t BoardTypeAt = 8 + 4;
constexpr std::size_t StartSetupAt = BoardTypeAt + 2;
constexpr std::size_t FirstTurnAt = StartSetupAt + 2;
constexpr std::size_t DateTextAt = FirstTurnAt + 2;
constexpr std::size_t PlaceTextAt = DateTextAt + TextFieldSize;
constexpr std::size_t BlackNameAt = PlaceTextAt + TextFieldSize;
constexpr std::size_t WhiteNameAt = BlackNameAt + TextFieldSize;
constexpr std::size_t BlackCountAt = WhiteNameAt + TextFieldSize;
constexpr std::size_t WhiteCountAt = BlackCountAt + 2;
static_assert(WhiteCountAt + 2 == HeaderSize);

constexpr int Black = 1;
constexpr int White = 2;

bool IsKnownBoardType(int boardType) { return boardType >= 0 && boardType <= 2; }

void PutInt16(std::string& bytes, std::size_t at, int value)
{
    const auto v = static_cast<uint16_t>(value);
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

int GetInt16(std::string_view bytes, std::size_t at)
{
    const auto lo = static_cast<uint8_t>(bytes[at]);
    const auto hi = static_cast<uint8_t>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
}

// The field keeps its zero after the text, so it is never longer than MaxTextBytes.
void PutText(std::string& bytes, std::size_t at, std::string_view text)
{
    const std::string stored = sjis::Truncate(text, MaxTextBytes);
    std::memcpy(bytes.data() + at, stored.data(), stored.size());
}

std::string GetText(std::string_view bytes, std::size_t at)
{
    std::string_view field = bytes.substr(at, TextFieldSize);
    field = field.substr(0, field.find('\0'));
    return sjis::Truncate(field, MaxTextBytes);
}

// Where the text fields live in the header, in file order.
struct TextField {
    std::size_t at;
    std::string GameHeaderTexts::*text;
};
constexpr std::array<TextField, 4> TextFields = {{
    {DateTextAt, &GameHeaderTexts::DateText},
    {PlaceTextAt, &GameHeaderTexts::PlaceText},
    {BlackNameAt, &GameHeaderTexts::BlackName},
    {WhiteNameAt, &GameHeaderTexts::WhiteName},
}};

std::vector<uint8_t> BytesOf(std::string_view bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

namespace gamefile {

int MoveSlotsOf(int boardType) { return TGameBoard::SquaresOf(boardType); }

int StartBoardSizeOf(int boardType)
{
    const int side = TGameBoard::SideOf(boardType);
    return side * side;
}

std::size_t FileSizeOf(int boardType, int startSetup)
{
    std::size_t size = HeaderSize + MoveSlotsOf(boardType) * MoveRecordSize;
    if (startSetup == GivenPosition) size += StartBoardSizeOf(boardType);
    return size;
}

} // namespace gamefile

GameRecordFile RecordOfBoard(const TGameBoard& board, const GameHeaderTexts& texts)
{
    GameRecordFile record;
    record.BoardType = board.GetVariant();
    record.StartSetup = board.GetSetup();
    record.FirstTurn = board.SideToMoveAt(0);
    for (const TextField& field : TextFields)
        record.Texts.*field.text = sjis::Truncate(texts.*field.text, MaxTextBytes);
    const int moves = board.GetMoveCount();
    record.BlackCount = board.DiscCountAt(moves, Black);
    record.WhiteCount = board.DiscCountAt(moves, White);
    if (record.StartSetup == GivenPosition) {
        record.StartBoard.resize(board.GetWidth() * board.GetHeight());
        board.GetStartBoard(record.StartBoard.data());
    }
    record.Squares.assign(MoveSlotsOf(record.BoardType), NoMove);
    for (int i = 0; i < moves && i < static_cast<int>(record.Squares.size()); ++i)
        record.Squares[i] = static_cast<uint8_t>(board.MoveAt(i));
    return record;
}

std::string EncodeGameFile(const GameRecordFile& record)
{
    std::string bytes(HeaderSize, '\0');
    Magic.copy(bytes.data(), Magic.size());
    FormatVersion.copy(bytes.data() + Magic.size(), FormatVersion.size());
    PutInt16(bytes, BoardTypeAt, record.BoardType);
    PutInt16(bytes, StartSetupAt, record.StartSetup);
    PutInt16(bytes, FirstTurnAt, record.FirstTurn);
    for (const TextField& field : TextFields) PutText(bytes, field.at, record.Texts.*field.text);
    PutInt16(bytes, BlackCountAt, record.BlackCount);
    PutInt16(bytes, WhiteCountAt, record.WhiteCount);

    bytes.append(record.StartBoard.begin(), record.StartBoard.end());
    for (uint8_t square : record.Squares) {
        bytes += static_cast<char>(square);
        bytes.append(MoveRecordSize - 1, '\0');
    }
    return bytes;
}

std::string BuildGameFile(const TGameBoard& board, const GameHeaderTexts& texts)
{
    return EncodeGameFile(RecordOfBoard(board, texts));
}

bool ParseGameFile(std::string_view bytes, GameRecordFile& out)
{
    if (bytes.size() < HeaderSize || bytes.substr(0, Magic.size()) != Magic) return false;
    GameRecordFile record;
    record.BoardType = GetInt16(bytes, BoardTypeAt);
    record.StartSetup = GetInt16(bytes, StartSetupAt);
    // Every size below follows from the board type, so nothing else is looked at before it is
    // known.
    if (!IsKnownBoardType(record.BoardType)) return false;
    if (bytes.size() < FileSizeOf(record.BoardType, record.StartSetup)) return false;

    record.FirstTurn = GetInt16(bytes, FirstTurnAt);
    for (const TextField& field : TextFields) record.Texts.*field.text = GetText(bytes, field.at);
    record.BlackCount = GetInt16(bytes, BlackCountAt);
    record.WhiteCount = GetInt16(bytes, WhiteCountAt);

    std::size_t at = HeaderSize;
    if (record.StartSetup == GivenPosition) {
        const std::size_t cells = StartBoardSizeOf(record.BoardType);
        record.StartBoard = BytesOf(bytes.substr(at, cells));
        at += cells;
    }
    const int slots = MoveSlotsOf(record.BoardType);
    record.Squares.reserve(slots);
    for (int i = 0; i < slots; ++i, at += MoveRecordSize)
        record.Squares.push_back(static_cast<uint8_t>(bytes[at]));
    out = std::move(record);
    return true;
}

bool ReadGameFile(const std::filesystem::path& path, GameRecordFile& out)
{
    std::string bytes;
    return ReadFileBytes(path, MaxFileSize, bytes) && ParseGameFile(bytes, out);
}

bool WriteGameFile(const std::filesystem::path& path, const TGameBoard& board,
                   const GameHeaderTexts& texts)
{
    return WriteFileReplacing(path, BuildGameFile(board, texts));
}

void ApplyGameRecord(const GameRecordFile& record, TGameBoard& board)
{
    if (board.InEditMode()) board.EndEdit();
    if (record.StartSetup == GivenPosition) {
        int32_t cells[TGameBoard::MaxCells] = {};
        const std::size_t count =
            std::min<std::size_t>(record.StartBoard.size(), TGameBoard::MaxCells);
        std::copy_n(record.StartBoard.begin(), count, cells);
        // A turn that names neither colour gets black's, who moves first in every setup.
        const int firstTurn = record.FirstTurn == White ? White : Black;
        board.LoadBoard(record.BoardType, cells, firstTurn);
    } else {
        board.NewGame(record.BoardType, record.StartSetup);
    }
    const int width = board.GetWidth();
    for (uint8_t square : record.Squares) {
        if (square == NoMove) break;
        board.PlayMove(square % width, square / width, board.SideToMove());
    }
}
