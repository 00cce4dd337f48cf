#include "library/gamelibrary.h"

#include "engine/gameboard.h"
#include "library/wthornames.h"
#include "platform/files.h"

#include <algorithm>
#include <bit>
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
constexpr int Black = 1;
constexpr int White = 2;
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

// A game's disc count is black's discs at its end, at most the board's 64; one above shows a
// score no game can have and would spoil the averages.
bool GoodRecord(const uint8_t* record)
{
    return record[RecordDiscsOffset] <= TotalDiscs;
}

// Returns whether any game was added; bad counts the selected records left out as bad.
bool AppendSelected(std::vector<LibraryGame>& games, const uint8_t* block, int count, int16_t year,
                    const TGameFilter& filter, size_t& bad)
{
    const size_t before = games.size();
    for (int r = 0; r < count; ++r) {
        const uint8_t* record = block + static_cast<size_t>(r) * RecordBytes;
        if (!filter.Keeps(record)) continue;
        if (GoodRecord(record))
            games.push_back(DecodeGame(record, year));
        else
            ++bad;
    }
    return games.size() != before;
}

// Replaces table with the names of a "Wthor.jou" or "Wthor.trn" file. A file whose names are cut
// short keeps the whole names before the cut and is read: a game whose number lies beyond them
// is handled as any number outside the table.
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
    return true;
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

// Plays the sequence from the start, a side passing when it has no move: the position reached,
// the side to move there (0 when the game is over) and the last mover. False when the rules
// refuse a move of it.
bool PlaySequence(const int32_t* moves, int length, position::TPosition& p, int& side, int& mover)
{
    p = position::StartPosition();
    side = Black;
    mover = White;
    for (int i = 0; i < length; ++i) {
        if (side == 0 || !position::Play(p, moves[i], side)) return false;
        mover = side;
        side = position::NextSide(p, mover);
    }
    return true;
}

// Letter case folded for ASCII and the Latin-1 letters of UTF-8 text (the names as shown).
std::string FoldCase(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        auto& c = reinterpret_cast<unsigned char&>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            auto& next = reinterpret_cast<unsigned char&>(text[++i]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                next = static_cast<unsigned char>(next + 0x20);
        }
    }
    return text;
}

// For each entry of a name table, whether its name contains the text (every one for none).
std::vector<bool> MatchingNames(const std::vector<TNameEntry>& table, const std::string& text)
{
    const std::string wanted = FoldCase(text);
    std::vector<bool> matching(table.size(), true);
    if (wanted.empty()) return matching;
    for (size_t i = 0; i < table.size(); ++i)
        matching[i] = FoldCase(WthorNameToUtf8(table[i].Name)).find(wanted) != std::string::npos;
    return matching;
}

// A number outside the table has no name, which only an empty text matches.
bool Matches(const std::vector<bool>& matching, int number, bool anyName)
{
    if (number < 0 || number >= static_cast<int>(matching.size())) return anyName;
    return matching[number];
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

// "12 (40.0%)": a number of games and its share of all of them; count > 0.
std::string ShareText(int64_t part, int64_t count)
{
    return std::to_string(part) + " (" + FormatTenths(RoundedTenths(part * 100, count)) + "%)";
}

TListRow StatsRow(std::string caption, const TGameLibrary::TStats& s, int side, const int32_t* tag)
{
    const int64_t blackLosses = s.Count - s.BlackWins - s.Draws;
    const int64_t wins = side == White ? blackLosses : s.BlackWins;
    const int64_t losses = side == White ? s.BlackWins : blackLosses;
    return {std::move(caption),
            {std::to_string(s.Count),
             FormatTenths(RoundedTenths(s.Score * PercentPerPoint, s.Count)) + "%",
             FormatTenths(RoundedTenths(s.Discs, s.Count))},
            tag,
            {ShareText(wins, s.Count), ShareText(s.Draws, s.Count), ShareText(losses, s.Count)},
            0,
            side};
}

std::string MovesText(const LibraryGame& game, int firstMove, int orientation)
{
    std::string text;
    for (int i = firstMove; i < TGameLibrary::MaxGameMoves; ++i) {
        if (game.Moves[i] >= TGameLibrary::SquareCount) break;
        text += SquareLabel(position::OrientSquare(game.Moves[i], orientation));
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

// The number a statistics column shows ("12", "50.0%", "34.0", and the share in "12 (40.0%)");
// 0 for anything else.
double ColumnNumber(const std::string& text)
{
    double value = 0;
    const size_t open = text.find('(');
    const char* begin = text.data() + (open == std::string::npos ? 0 : open + 1);
    std::from_chars(begin, text.data() + text.size(), value);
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
enum MoveColumn {
    MoveLabelColumn,
    CountColumn,
    RateColumn,
    AverageColumn,
    WinsColumn,
    DrawsColumn,
    LossesColumn
};

const std::string& SideResult(const TListRow& row, size_t index)
{
    return index < row.SideResults.size() ? row.SideResults[index] : EmptyText;
}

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
    // No file holds fewer than no games: the count disagrees with the records, as a count above
    // them does.
    if (remaining < 0) return false;
    const int16_t year = ReadInt16(header + YearOffset);
    const TGameFilter filter(Tournaments, Players);
    std::vector<uint8_t> block;
    while (remaining > 0) {
        const int records = std::min(remaining, BlockRecords);
        block.resize(static_cast<size_t>(records) * RecordBytes);
        if (!file->ReadExactly(block.data(), block.size())) return false;
        // Even a load that fails later has changed the order of the games.
        if (AppendSelected(Games, block.data(), records, year, filter, BadRecords))
            GamesChanged();
        remaining -= records;
    }
    GamesChanged();
    return true;
}

void TGameLibrary::GamesChanged()
{
    Sorted = false;
    PassingStale = true;
    Index.Clear();
}

void TGameLibrary::TStats::Add(const LibraryGame& game)
{
    ++Count;
    Score += ResultPoints(game);
    Discs += game.BlackDiscs;
    BlackWins += game.BlackDiscs > DrawDiscs;
    Draws += game.BlackDiscs == DrawDiscs;
}

TGameLibrary::TStats TGameLibrary::TStats::operator-(const TStats& base) const
{
    return {Count - base.Count, Score - base.Score, Discs - base.Discs, BlackWins - base.BlackWins,
            Draws - base.Draws};
}

bool TLibraryFilter::TakesAll() const
{
    return Player.empty() && Tournament.empty() && FirstYear == 0 && LastYear == 0;
}

void TGameLibrary::SortGames()
{
    std::sort(Games.begin(), Games.end(), MovesBefore);
    // The statistics of any move sequence are then differences of two running sums.
    Sums.assign(Games.size() + 1, TStats{});
    for (size_t i = 0; i < Games.size(); ++i) {
        Sums[i + 1] = Sums[i];
        Sums[i + 1].Add(Games[i]);
    }
    Sorted = true;
    // Both refer to games by their place in the array.
    PassingStale = true;
    Index.Clear();
}

void TGameLibrary::EnsureSorted()
{
    if (!Sorted) SortGames();
}

void TGameLibrary::SetFilter(const TLibraryFilter& filter)
{
    if (filter == Filter) return;
    Filter = filter;
    PassingStale = true;
}

void TGameLibrary::EnsureReady()
{
    EnsureSorted();
    if (!PassingStale) return;
    PassingStale = false;
    Passing.clear();
    if (Filter.TakesAll()) return;
    const std::vector<bool> players = MatchingNames(Players, Filter.Player);
    const std::vector<bool> tournaments = MatchingNames(Tournaments, Filter.Tournament);
    const bool anyPlayer = Filter.Player.empty(), anyTournament = Filter.Tournament.empty();
    Passing.resize(Games.size());
    for (size_t i = 0; i < Games.size(); ++i) {
        const LibraryGame& g = Games[i];
        const bool black = Matches(players, g.BlackPlayer, anyPlayer);
        const bool white = Matches(players, g.WhitePlayer, anyPlayer);
        const bool player = Filter.PlayerColour == TLibraryFilter::BlackOnly   ? black
                            : Filter.PlayerColour == TLibraryFilter::WhiteOnly ? white
                                                                               : black || white;
        const bool years = (Filter.FirstYear == 0 || g.Year >= Filter.FirstYear) &&
                           (Filter.LastYear == 0 || g.Year <= Filter.LastYear);
        Passing[i] = player && years && Matches(tournaments, g.Tournament, anyTournament);
    }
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
    return Sums[hi] - Sums[lo];
}

void TGameLibrary::AddStatsRows(const std::string& caption,
                                const std::array<TStats, SquareCount + 1>& stats, int totalsSide,
                                int sideToMove, std::vector<TListRow>& rows) const
{
    if (stats[TotalsTagIndex].Count == 0) return;
    rows.push_back(StatsRow(caption, stats[TotalsTagIndex], totalsSide, &MoveTags[TotalsTagIndex]));
    for (int square = 0; square < SquareCount; ++square)
        if (stats[square].Count > 0)
            rows.push_back(
                StatsRow(SquareLabel(square), stats[square], sideToMove, &MoveTags[square]));
}

void TGameLibrary::ListNextMoves(const int32_t* moves, std::vector<TListRow>& rows)
{
    if (moves == nullptr || moves[0] < 0) return;
    rows.clear();
    EnsureReady();
    const int length = SequenceLength(moves);
    size_t lo = 0, hi = 0;
    FindRange(moves, length, lo, hi);
    if (lo == hi) return;

    // A stored move the rules refuse ends its game for the statistics, as replaying it would:
    // the game counts in the totals of the positions it reaches and offers no move beyond them.
    // All the games here share the sequence, so one replay tells which next moves are playable.
    position::TPosition reached;
    int side = 0, mover = 0;
    if (!PlaySequence(moves, length, reached, side, mover)) return;
    const position::TBits playable =
        length < MaxGameMoves && side != 0 ? position::LegalMoves(reached, side) : 0;
    const auto offered = [&](uint8_t square) {
        return square < SquareCount && ((playable >> square) & 1) != 0;
    };

    std::array<TStats, SquareCount + 1> stats{};
    const bool continues = playable != 0;
    if (Passing.empty()) {
        stats[TotalsTagIndex] = RangeStats(lo, hi);
        // Within the range the games are ordered by their next move, so each square's games form
        // one run; the games that end here come last (NoMove) and count in the totals only.
        for (size_t start = lo; continues && start < hi;) {
            const uint8_t next = Games[start].Moves[length];
            const auto runEnd =
                std::partition_point(Games.begin() + static_cast<std::ptrdiff_t>(start),
                                     Games.begin() + static_cast<std::ptrdiff_t>(hi),
                                     [&](const LibraryGame& g) { return g.Moves[length] <= next; });
            const size_t end = static_cast<size_t>(runEnd - Games.begin());
            if (offered(next)) stats[next] = RangeStats(start, end);
            start = end;
        }
    } else {
        for (size_t i = lo; i < hi; ++i) {
            if (!Passes(i)) continue;
            stats[TotalsTagIndex].Add(Games[i]);
            if (continues && offered(Games[i].Moves[length]))
                stats[Games[i].Moves[length]].Add(Games[i]);
        }
    }
    // The totals row stands for the last move: its label, its player's disc and results. Where
    // the game is over (side 0) no move row follows.
    AddStatsRows(SquareLabel(moves[length - 1]), stats, mover, side, rows);
}

TListRow TGameLibrary::GameRow(const LibraryGame& game, int firstMove, int orientation) const
{
    return {MovesText(game, firstMove, orientation),
            {NameAt(Players, game.BlackPlayer), NameAt(Players, game.WhitePlayer), ScoreText(game),
             NameAt(Tournaments, game.Tournament), std::to_string(game.Year)},
            &game,
            {},
            orientation};
}

size_t TGameLibrary::ListRange(size_t lo, size_t hi, int firstMove, std::vector<TListRow>& rows,
                               size_t first, size_t count) const
{
    if (Passing.empty()) {
        const size_t begin = std::min(hi, lo + first), end = begin + std::min(count, hi - begin);
        for (size_t i = begin; i < end; ++i) rows.push_back(GameRow(Games[i], firstMove));
        return hi - lo;
    }
    size_t passed = 0;
    for (size_t i = lo; i < hi; ++i) {
        if (!Passes(i)) continue;
        if (passed >= first && passed - first < count) rows.push_back(GameRow(Games[i], firstMove));
        ++passed;
    }
    return passed;
}

size_t TGameLibrary::ListCurrentGames(const int32_t* moves, std::vector<TListRow>& rows,
                                      size_t first, size_t count)
{
    if (moves == nullptr || moves[0] < 0) return 0;
    EnsureReady();
    rows.clear();
    const int length = SequenceLength(moves);
    size_t lo = 0, hi = 0;
    FindRange(moves, length, lo, hi);
    return ListRange(lo, hi, length, rows, first, count);
}

size_t TGameLibrary::ListAllGames(std::vector<TListRow>& rows, size_t first, size_t count)
{
    // Sorting first keeps the rows' references valid: a later sort would move the games under them.
    EnsureReady();
    rows.clear();
    return ListRange(0, Games.size(), 0, rows, first, count);
}

void TGameLibrary::BuildPositionIndex()
{
    EnsureReady();
    if (!Index.Built()) Index.Build(Games);
}

TGameLibrary::TPositionQuery TGameLibrary::FindPosition(const int32_t* cells, int sideToMove)
{
    BuildPositionIndex();
    TPositionQuery query;
    if (cells == nullptr) return query;
    const position::TPosition asked = position::FromCells(cells, sideToMove);
    const int toCanonical = position::CanonicalOrientation(asked);
    query.Match = Index.Find(position::Orient(asked, toCanonical));
    query.Ply = std::popcount(asked.Black | asked.White) - position::StartDiscs;
    query.Side = asked.Side != 0 ? asked.Side : sideToMove == White ? White : Black;
    // An entry's orientation turns its game into the canonical image, toCanonical turns that into
    // the position asked for; each symmetry of that position gives another way to show the game,
    // and the first in orientation order is the one shown.
    const unsigned symmetries = position::Symmetries(asked);
    for (int entry = 0; entry < position::OrientationCount; ++entry) {
        int shown = position::OrientationCount;
        for (int s = 0; s < position::OrientationCount; ++s)
            if (symmetries & (1u << s)) shown = std::min(shown, s ^ toCanonical ^ entry);
        query.Shown[entry] = shown;
    }
    return query;
}

void TGameLibrary::ListPositionMoves(const int32_t* cells, int sideToMove,
                                     std::vector<TListRow>& rows)
{
    rows.clear();
    const TPositionQuery query = FindPosition(cells, sideToMove);
    std::array<TStats, SquareCount + 1> stats{};
    for (const uint32_t* e = query.Match.Begin; e != query.Match.End; ++e) {
        const size_t g = *e / position::OrientationCount;
        if (!Passes(g)) continue;
        const LibraryGame& game = Games[g];
        stats[TotalsTagIndex].Add(game);
        if (query.Ply < Index.PlayedMoves(g))
            stats[position::OrientSquare(game.Moves[query.Ply],
                                         query.Shown[*e % position::OrientationCount])]
                .Add(game);
    }
    AddStatsRows(EmptyText, stats, query.Side, query.Side, rows);
}

size_t TGameLibrary::ListPositionGames(const int32_t* cells, int sideToMove,
                                       std::vector<TListRow>& rows, size_t first, size_t count)
{
    rows.clear();
    const TPositionQuery query = FindPosition(cells, sideToMove);
    size_t passed = 0;
    for (const uint32_t* e = query.Match.Begin; e != query.Match.End; ++e) {
        const size_t g = *e / position::OrientationCount;
        if (!Passes(g)) continue;
        if (passed >= first && passed - first < count)
            rows.push_back(
                GameRow(Games[g], query.Ply, query.Shown[*e % position::OrientationCount]));
        ++passed;
    }
    return passed;
}

std::string GroupedNumber(size_t value)
{
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string ListedCountText(size_t shown, size_t total)
{
    if (shown >= total) return GroupedNumber(total);
    return GroupedNumber(shown) + " / " + GroupedNumber(total);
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
    case WinsColumn:
    case DrawsColumn:
    case LossesColumn:
        order = Sign(ColumnNumber(SideResult(a, column - WinsColumn)) -
                     ColumnNumber(SideResult(b, column - WinsColumn)));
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

void ReplayLibraryGame(const LibraryGame& game, TGameBoard& board, int orientation)
{
    board.NewGame(StandardBoard, CrossSetup);
    for (const uint8_t stored : game.Moves) {
        if (stored >= TGameLibrary::SquareCount) continue;
        const int square = position::OrientSquare(stored, orientation);
        board.PlayMove(square % BoardSide, square / BoardSide, board.SideToMove());
    }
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
