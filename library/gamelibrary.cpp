#include "library/gamelibrary.h"

#include "engine/gameboard.h"
#include "library/wthornames.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// WTHOR layout, little-endian: a 16-byte header on every file, then fixed-size records.
constexpr int HeaderBytes = 16;
constexpr int NameCountOffset = 8;  // uint16 in "Wthor.jou" and "Wthor.trn"
constexpr int GameCountOffset = 4;  // int32 in "*.wtb"
constexpr int YearOffset = 10;      // int16 in "*.wtb"
constexpr int BoardSizeOffset = 12; // 0 or 8 for 8 x 8; 10 x 10 files have longer records
constexpr int RecordBytes = 68;
constexpr int RecordTournamentOffset = 0;
constexpr int RecordBlackOffset = 2;
constexpr int RecordWhiteOffset = 4;
constexpr int RecordDiscsOffset = 6;
constexpr int RecordMovesOffset = 8;
// A large file is read a block at a time so that one buffer serves any size.
constexpr int BlockRecords = 5000;

constexpr int BoardSide = 8;
constexpr int StandardBoard = 0;
constexpr int CrossSetup = 0;
constexpr int TotalDiscs = 64;
constexpr int DrawDiscs = 32;
constexpr int WinPoints = 2;
constexpr int DrawPoints = 1;
// Two points for a win make the rate: points / games * 50 percent.
constexpr int PercentPerPoint = 50;
constexpr int TotalsTagIndex = TGameLibrary::SquareCount;

const std::string EmptyText;

// Stored move 10 * (row + 1) + (column + 1) to a square index; anything whose digits do not both
// name a row and a column (0, x0, x9, 9x, and every value above 99) is no move.
constexpr std::array<uint8_t, 256> MoveSquares = [] {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const int row = v / 10 - 1, column = v % 10 - 1;
        const bool onBoard =
            v < 100 && row >= 0 && row < BoardSide && column >= 0 && column < BoardSide;
        table[v] = onBoard ? static_cast<uint8_t>(row * BoardSide + column) : TGameLibrary::NoMove;
    }
    return table;
}();

int16_t ReadInt16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}
uint16_t ReadUint16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int32_t ReadInt32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// Refuses, without waiting on it, whatever is no regular file: a pipe under a file's name would
// otherwise hang the program in the open.
std::optional<ReadOnlyFile> OpenForReading(const std::string& path)
{
    ReadOnlyFile file;
    if (file.Open(path) != ReadOnlyFile::OpenResult::Opened) return std::nullopt;
    return file;
}

std::string FieldText(const char* field, size_t bytes)
{
    return {field, strnlen(field, bytes)};
}

bool AllSelected(const std::vector<TNameEntry>& table)
{
    return std::all_of(table.begin(), table.end(), [](const TNameEntry& e) { return e.Selected; });
}

// The selection as LoadGames applies it. A number outside a table has no entry to ask, so it
// counts as chosen exactly when the whole table is.
class TGameFilter {
public:
    TGameFilter(const std::vector<TournamentEntry>& tournaments,
                const std::vector<PlayerEntry>& players)
        : Tournaments(tournaments), Players(players), AllTournaments(AllSelected(tournaments)),
          AllPlayers(AllSelected(players))
    {
    }

    bool Keeps(const uint8_t* record) const
    {
        return Chosen(Tournaments, ReadInt16(record + RecordTournamentOffset), AllTournaments) &&
               (Chosen(Players, ReadInt16(record + RecordBlackOffset), AllPlayers) ||
                Chosen(Players, ReadInt16(record + RecordWhiteOffset), AllPlayers));
    }

private:
    static bool Chosen(const std::vector<TNameEntry>& table, int number, bool all)
    {
        if (number < 0 || number >= static_cast<int>(table.size())) return all;
        return table[number].Selected;
    }

    const std::vector<TournamentEntry>& Tournaments;
    const std::vector<PlayerEntry>& Players;
    bool AllTournaments;
    bool AllPlayers;
};

LibraryGame DecodeGame(const uint8_t* record, int16_t year)
{
    LibraryGame game;
    game.Tournament = ReadInt16(record + RecordTournamentOffset);
    game.BlackPlayer = ReadInt16(record + RecordBlackOffset);
    game.WhitePlayer = ReadInt16(record + RecordWhiteOffset);
    game.BlackDiscs = static_cast<int8_t>(record[RecordDiscsOffset]);
    for (int i = 0; i < TGameLibrary::MaxGameMoves; ++i)
        game.Moves[i] = MoveSquares[record[RecordMovesOffset + i]];
    game.Year = year;
    return game;
}

// Returns whether any game was added.
bool AppendSelected(std::vector<LibraryGame>& games, const uint8_t* block, int count, int16_t year,
                    const TGameFilter& filter)
{
    const size_t before = games.size();
    for (int r = 0; r < count; ++r) {
        const uint8_t* record = block + static_cast<size_t>(r) * RecordBytes;
        if (filter.Keeps(record)) games.push_back(DecodeGame(record, year));
    }
    return games.size() != before;
}

// Replaces table with the names of a "Wthor.jou" or "Wthor.trn" file; a file cut short keeps the
// names before the cut.
bool ReadNameFile(const std::string& path, int nameBytes, std::vector<TNameEntry>& table)
{
    std::optional<ReadOnlyFile> file = OpenForReading(path);
    if (!file) return false;
    uint8_t header[HeaderBytes];
    if (!file->ReadExactly(header, HeaderBytes)) return false;
    const int count = ReadUint16(header + NameCountOffset);
    table.clear();
    table.reserve(count);
    // All the names in one read; the count is at most 65535 fields of a few bytes.
    std::vector<char> fields(static_cast<size_t>(count) * nameBytes);
    const int64_t got = file->Read(fields.data(), fields.size());
    if (got < 0) return false;
    const int whole = static_cast<int>(got / nameBytes);
    for (int i = 0; i < whole; ++i)
        table.push_back({FieldText(fields.data() + static_cast<size_t>(i) * nameBytes,
                                   static_cast<size_t>(nameBytes)),
                         false});
    return whole == count;
}

// The sequence ends at its first negative entry or after the last move a game can have.
int SequenceLength(const int32_t* moves)
{
    int length = 0;
    while (length < TGameLibrary::MaxGameMoves && moves[length] >= 0) ++length;
    return length;
}

bool MovesBefore(const LibraryGame& a, const LibraryGame& b)
{
    return std::memcmp(a.Moves, b.Moves, TGameLibrary::MaxGameMoves) < 0;
}

// A draw counts half a win, all from black's side.
int ResultPoints(const LibraryGame& game)
{
    if (game.BlackDiscs > DrawDiscs) return WinPoints;
    return game.BlackDiscs == DrawDiscs ? DrawPoints : 0;
}

// The order of a game's first length moves against a sequence: negative below, 0 equal.
int ComparePrefix(const LibraryGame& game, const int32_t* moves, int length)
{
    for (int i = 0; i < length; ++i)
        if (game.Moves[i] != moves[i]) return game.Moves[i] < moves[i] ? -1 : 1;
    return 0;
}

// Column letter and row digit, the same for both colours; empty for a value that is no square.
std::string SquareLabel(int square)
{
    if (square < 0 || square >= TGameLibrary::SquareCount) return EmptyText;
    return {static_cast<char>('A' + square % BoardSide),
            static_cast<char>('1' + square / BoardSide)};
}

// numerator / denominator in tenths, halves rounded away from zero; denominator > 0.
int64_t RoundedTenths(int64_t numerator, int64_t denominator)
{
    const int64_t tenths = (std::llabs(numerator) * 20 + denominator) / (2 * denominator);
    return numerator < 0 ? -tenths : tenths;
}

// One decimal and at least one digit before the point ("#0.0").
std::string FormatTenths(int64_t tenths)
{
    const int64_t magnitude = std::llabs(tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}

TListRow StatsRow(std::string caption, int64_t count, int64_t score, int64_t discs,
                  const int32_t* tag)
{
    return {std::move(caption),
            {std::to_string(count),
             FormatTenths(RoundedTenths(score * PercentPerPoint, count)) + "%",
             FormatTenths(RoundedTenths(discs, count))},
            tag};
}

std::string MovesText(const LibraryGame& game, int firstMove)
{
    std::string text;
    for (int i = firstMove; i < TGameLibrary::MaxGameMoves; ++i) {
        if (game.Moves[i] >= TGameLibrary::SquareCount) break;
        text += SquareLabel(game.Moves[i]);
    }
    return text;
}

std::string ScoreText(const LibraryGame& game)
{
    return std::to_string(game.BlackDiscs) + "-" + std::to_string(TotalDiscs - game.BlackDiscs);
}

int Sign(double value)
{
    return (value > 0) - (value < 0);
}
int Directed(int order, int key)
{
    return key < 0 ? -order : order;
}

const std::string& SubItem(const TListRow& row, size_t index)
{
    return index < row.SubItems.size() ? row.SubItems[index] : EmptyText;
}

// The number a statistics column shows ("12", "50.0%", "34.0"); 0 for anything else.
double ColumnNumber(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    if (!text.empty() && text.back() == '%') --end;
    std::from_chars(text.data(), end, value);
    return value;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Keeps the first match in name order, unless the usual spelling turns up as well.
void ChooseNameFile(std::string& chosen, const std::string& name, const std::string& usual)
{
    if (chosen.empty() || name == usual) chosen = name;
}

enum GameColumn {
    GameMovesColumn,
    BlackColumn,
    WhiteColumn,
    ScoreColumn,
    TournamentColumn,
    YearColumn
};
enum MoveColumn { MoveLabelColumn, CountColumn, RateColumn, AverageColumn };

} // namespace

TGameLibrary::TGameLibrary()
{
    for (int i = 0; i < SquareCount; ++i) MoveTags[i] = i;
    MoveTags[TotalsTagIndex] = -1;
}

bool TGameLibrary::LoadPlayers(const std::string& path)
{
    return ReadNameFile(path, PlayerNameBytes, Players);
}

bool TGameLibrary::LoadTournaments(const std::string& path)
{
    return ReadNameFile(path, TournamentNameBytes, Tournaments);
}

void TGameLibrary::SelectPlayer(int number, bool selected)
{
    if (number >= 0 && number < static_cast<int>(Players.size()))
        Players[number].Selected = selected;
}

void TGameLibrary::SelectTournament(int number, bool selected)
{
    if (number >= 0 && number < static_cast<int>(Tournaments.size()))
        Tournaments[number].Selected = selected;
}

bool TGameLibrary::LoadGames(const std::string& path)
{
    std::optional<ReadOnlyFile> file = OpenForReading(path);
    if (!file) return false;
    uint8_t header[HeaderBytes];
    if (!file->ReadExactly(header, HeaderBytes)) return false;
    const uint8_t boardSize = header[BoardSizeOffset];
    if (boardSize != 0 && boardSize != BoardSide) return false;

    int32_t remaining = ReadInt32(header + GameCountOffset);
    const int16_t year = ReadInt16(header + YearOffset);
    const TGameFilter filter(Tournaments, Players);
    std::vector<uint8_t> block;
    while (remaining > 0) {
        const int records = std::min(remaining, BlockRecords);
        block.resize(static_cast<size_t>(records) * RecordBytes);
        if (!file->ReadExactly(block.data(), block.size())) return false;
        // Even a load that fails later has changed the order of the games.
        if (AppendSelected(Games, block.data(), records, year, filter)) Sorted = false;
        remaining -= records;
    }
    Sorted = false;
    return true;
}

void TGameLibrary::SortGames()
{
    std::sort(Games.begin(), Games.end(), MovesBefore);
    // The statistics of any move sequence are then differences of two running sums.
    Sums.assign(Games.size() + 1, TRunningSums{});
    for (size_t i = 0; i < Games.size(); ++i) {
        Sums[i + 1].Score = Sums[i].Score + ResultPoints(Games[i]);
        Sums[i + 1].Discs = Sums[i].Discs + Games[i].BlackDiscs;
    }
    Sorted = true;
}

void TGameLibrary::EnsureSorted()
{
    if (!Sorted) SortGames();
}

void TGameLibrary::FindRange(const int32_t* moves, int length, size_t& lo, size_t& hi) const
{
    const auto below = std::partition_point(Games.begin(), Games.end(), [&](const LibraryGame& g) {
        return ComparePrefix(g, moves, length) < 0;
    });
    const auto within = std::partition_point(below, Games.end(), [&](const LibraryGame& g) {
        return ComparePrefix(g, moves, length) == 0;
    });
    lo = static_cast<size_t>(below - Games.begin());
    hi = static_cast<size_t>(within - Games.begin());
}

TGameLibrary::TStats TGameLibrary::RangeStats(size_t lo, size_t hi) const
{
    return {static_cast<int64_t>(hi - lo), Sums[hi].Score - Sums[lo].Score,
            Sums[hi].Discs - Sums[lo].Discs};
}

void TGameLibrary::ListNextMoves(const int32_t* moves, std::vector<TListRow>& rows)
{
    if (moves == nullptr || moves[0] < 0) return;
    rows.clear();
    EnsureSorted();
    const int length = SequenceLength(moves);
    size_t lo = 0, hi = 0;
    FindRange(moves, length, lo, hi);
    if (lo == hi) return;

    const TStats totals = RangeStats(lo, hi);
    rows.push_back(StatsRow(SquareLabel(moves[length - 1]), totals.Count, totals.Score,
                            totals.Discs, &MoveTags[TotalsTagIndex]));
    if (length == MaxGameMoves) return;
    // Within the range the games are ordered by their next move, so each square's games form one
    // run; the games that end here come last (NoMove) and count in the totals only.
    for (size_t start = lo; start < hi;) {
        const uint8_t next = Games[start].Moves[length];
        const auto runEnd =
            std::partition_point(Games.begin() + static_cast<std::ptrdiff_t>(start),
                                 Games.begin() + static_cast<std::ptrdiff_t>(hi),
                                 [&](const LibraryGame& g) { return g.Moves[length] <= next; });
        const size_t end = static_cast<size_t>(runEnd - Games.begin());
        if (next < SquareCount) {
            const TStats s = RangeStats(start, end);
            rows.push_back(StatsRow(SquareLabel(next), s.Count, s.Score, s.Discs, &MoveTags[next]));
        }
        start = end;
    }
}

TListRow TGameLibrary::GameRow(const LibraryGame& game, int firstMove) const
{
    return {MovesText(game, firstMove),
            {NameAt(Players, game.BlackPlayer), NameAt(Players, game.WhitePlayer), ScoreText(game),
             NameAt(Tournaments, game.Tournament), std::to_string(game.Year)},
            &game};
}

void TGameLibrary::ListCurrentGames(const int32_t* moves, std::vector<TListRow>& rows)
{
    if (moves == nullptr || moves[0] < 0) return;
    EnsureSorted();
    rows.clear();
    const int length = SequenceLength(moves);
    size_t lo = 0, hi = 0;
    FindRange(moves, length, lo, hi);
    const size_t end = std::min(hi, lo + MaxListedGames);
    for (size_t i = lo; i < end; ++i) rows.push_back(GameRow(Games[i], length));
}

void TGameLibrary::ListAllGames(std::vector<TListRow>& rows)
{
    // Sorting first keeps the rows' references valid: a later sort would move the games under them.
    EnsureSorted();
    rows.clear();
    const size_t end = std::min(Games.size(), static_cast<size_t>(MaxListedGames));
    for (size_t i = 0; i < end; ++i) rows.push_back(GameRow(Games[i], 0));
}

const std::string& NameAt(const std::vector<TNameEntry>& table, int number)
{
    if (number < 0 || number >= static_cast<int>(table.size())) return EmptyText;
    return table[number].Name;
}

int MoveRowSquare(const TListRow& row)
{
    return row.Data != nullptr ? *static_cast<const int32_t*>(row.Data) : -1;
}

const LibraryGame* RowGame(const TListRow& row)
{
    return static_cast<const LibraryGame*>(row.Data);
}

int CompareTextIgnoringCase(const std::string& a, const std::string& b)
{
    return LowerAscii(a).compare(LowerAscii(b));
}

int CompareGameRows(const TListRow& a, const TListRow& b, int key, const TTextCompare& compareText)
{
    const int column = std::abs(key) - 1;
    const LibraryGame* gameA = RowGame(a);
    const LibraryGame* gameB = RowGame(b);
    int order = 0;
    switch (column) {
    case GameMovesColumn:
        order = Sign(compareText(a.Caption, b.Caption));
        break;
    case BlackColumn:
    case WhiteColumn:
    case TournamentColumn:
        order = Sign(compareText(SubItem(a, column - 1), SubItem(b, column - 1)));
        break;
    case ScoreColumn:
        if (gameA && gameB) order = Sign(gameA->BlackDiscs - gameB->BlackDiscs);
        break;
    case YearColumn:
        if (gameA && gameB) order = Sign(gameA->Year - gameB->Year);
        break;
    default:
        break;
    }
    return Directed(order, key);
}

int CompareMoveRows(const TListRow& a, const TListRow& b, int key, const TTextCompare& compareText)
{
    if (MoveRowSquare(a) < 0) return -1;
    if (MoveRowSquare(b) < 0) return 1;
    const int column = std::abs(key) - 1;
    int order = 0;
    switch (column) {
    case MoveLabelColumn:
        order = Sign(compareText(a.Caption, b.Caption));
        break;
    case CountColumn:
    case RateColumn:
    case AverageColumn:
        order = Sign(ColumnNumber(SubItem(a, column - 1)) - ColumnNumber(SubItem(b, column - 1)));
        break;
    default:
        break;
    }
    return Directed(order, key);
}

TLibraryGameTexts LibraryGameTexts(const LibraryGame& game,
                                   const std::vector<TournamentEntry>& tournaments,
                                   const std::vector<PlayerEntry>& players)
{
    return {std::to_string(game.Year), WthorNameToSjis(NameAt(tournaments, game.Tournament)),
            WthorNameToSjis(NameAt(players, game.BlackPlayer)),
            WthorNameToSjis(NameAt(players, game.WhitePlayer))};
}

void ReplayLibraryGame(const LibraryGame& game, TGameBoard& board)
{
    board.NewGame(StandardBoard, CrossSetup);
    for (const uint8_t square : game.Moves)
        if (square < TGameLibrary::SquareCount)
            board.PlayMove(square % BoardSide, square / BoardSide, board.SideToMove());
}

TWthorFiles FindWthorFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code entryError;
        if (it->is_regular_file(entryError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = CompareTextIgnoringCase(a, b);
        return order != 0 ? order < 0 : a < b;
    });

    TWthorFiles found;
    for (const std::string& name : names) {
        const std::string folded = LowerAscii(name);
        if (folded == "wthor.jou")
            ChooseNameFile(found.PlayerFile, name, "Wthor.jou");
        else if (folded == "wthor.trn")
            ChooseNameFile(found.TournamentFile, name, "Wthor.trn");
        else if (EndsWith(folded, ".wtb"))
            found.GameFiles.push_back(name);
    }
    return found;
}
