#include "problems/problemfile.h"

#include "platform/sjis.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr int NameOffsetAt = 4;
constexpr int BoardTypeAt = 6;
constexpr int GameTypeAt = 7;
constexpr int TournamentCountAt = 8;
constexpr int PlayerCountAt = 10;
constexpr int CountsAt = 12;
constexpr int StartSetupAt = 8;
constexpr int GoalColourAt = 9;
constexpr int GoalKindAt = 10;
constexpr int CellsOfPosition = 64;
constexpr int MaxCount = std::numeric_limits<int16_t>::max();

int Int16(const uint8_t* bytes, int at)
{
    return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void PutInt16(uint8_t* bytes, int at, int value)
{
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool HasNegativeSize(const TProblemHeader& h)
{
    return h.NameOffset < 0 || h.TournamentCount < 0 || h.PlayerCount < 0 ||
           std::any_of(h.Counts.begin(), h.Counts.end(), [](int c) { return c < 0; });
}

TProblemFileError BoardAndGameCheck(const TProblemHeader& h)
{
    switch (h.BoardType) {
    case 0:
        break;
    case 1:
        return TProblemFileError::TenByTenBoard;
    case 2:
        return TProblemFileError::OctoBoard;
    default:
        return TProblemFileError::UnknownBoard;
    }
    return h.GameType == 0 ? TProblemFileError::None : TProblemFileError::UnknownGameType;
}

// Reads the table that starts at offset; offset then lies after it.
bool ReadTable(const ReadOnlyFile& file, int64_t& offset, TNameTable& table, int count)
{
    try {
        table.Bytes.assign(static_cast<size_t>(count) * table.GetWidth(), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto size = static_cast<int64_t>(table.Bytes.size());
    if (size > 0 && file.ReadAt(offset, table.Bytes.data(), table.Bytes.size()) != size)
        return false;
    offset += size;
    return true;
}

// The indices of the playable records of every group, read from the file in blocks.
bool FindPlayable(const ReadOnlyFile& file,
                  const std::array<int64_t, TProblemHeader::GroupCount + 1>& starts,
                  std::array<std::vector<int>, TProblemHeader::GroupCount>& playable)
{
    constexpr int BlockRecords = 4096;
    std::vector<uint8_t> block;
    for (int g = 0; g < TProblemHeader::GroupCount; ++g) {
        const int count = static_cast<int>((starts[g + 1] - starts[g]) / TProblemRecord::Size);
        playable[g].clear();
        for (int first = 0; first < count; first += BlockRecords) {
            const int records = std::min(BlockRecords, count - first);
            block.resize(static_cast<size_t>(records) * TProblemRecord::Size);
            const int64_t at = starts[g] + int64_t{TProblemRecord::Size} * first;
            if (file.ReadAt(at, block.data(), block.size()) != static_cast<int64_t>(block.size()))
                return false;
            for (int r = 0; r < records; ++r)
                if (TProblemRecord::IsGoalColour(
                        block[static_cast<size_t>(r) * TProblemRecord::Size + GoalColourAt]))
                    playable[g].push_back(first + r);
        }
    }
    return true;
}

void AppendTable(std::string& bytes, const std::vector<std::string>& names, int width)
{
    for (const std::string& name : names) {
        std::string field = sjis::Truncate(name, static_cast<size_t>(width - 1));
        field.resize(static_cast<size_t>(width), '\0');
        bytes += field;
    }
}

} // namespace

TProblemHeader TProblemHeader::Parse(const uint8_t* bytes)
{
    TProblemHeader h;
    h.NameOffset = Int16(bytes, NameOffsetAt);
    h.BoardType = bytes[BoardTypeAt];
    h.GameType = bytes[GameTypeAt];
    h.TournamentCount = Int16(bytes, TournamentCountAt);
    h.PlayerCount = Int16(bytes, PlayerCountAt);
    for (int k = 0; k < GroupCount; ++k) h.Counts[k] = Int16(bytes, CountsAt + 2 * k);
    return h;
}

std::array<uint8_t, TProblemHeader::Size> TProblemHeader::Bytes() const
{
    std::array<uint8_t, Size> bytes{};
    PutInt16(bytes.data(), NameOffsetAt, NameOffset);
    bytes[BoardTypeAt] = static_cast<uint8_t>(BoardType);
    bytes[GameTypeAt] = static_cast<uint8_t>(GameType);
    PutInt16(bytes.data(), TournamentCountAt, TournamentCount);
    PutInt16(bytes.data(), PlayerCountAt, PlayerCount);
    for (int k = 0; k < GroupCount; ++k) PutInt16(bytes.data(), CountsAt + 2 * k, Counts[k]);
    return bytes;
}

int64_t TProblemHeader::ProblemsStart() const
{
    return int64_t{NameOffset} + int64_t{TNameTable::TournamentWidth} * TournamentCount +
           int64_t{TNameTable::PlayerWidth} * PlayerCount;
}

int64_t TProblemHeader::AnnouncedSize() const
{
    int64_t problems = 0;
    for (int c : Counts) problems += c;
    return ProblemsStart() + problems * TProblemRecord::Size;
}

void TProblemRecord::SetSource(const TSource& source, int goalColour, int goalKind)
{
    PutInt16(Bytes.data(), 0, source.Year);
    PutInt16(Bytes.data(), 2, source.Tournament);
    PutInt16(Bytes.data(), 4, source.BlackPlayer);
    PutInt16(Bytes.data(), 6, source.WhitePlayer);
    Bytes[GoalColourAt] = static_cast<uint8_t>(goalColour);
    Bytes[GoalKindAt] = static_cast<uint8_t>(static_cast<int8_t>(goalKind));
}

TProblemRecord TProblemRecord::FromGame(const TSource& source, int setup,
                                        const std::vector<int>& moves, int goalColour, int goalKind)
{
    TProblemRecord r;
    r.SetSource(source, goalColour, goalKind);
    r.Bytes[StartSetupAt] = static_cast<uint8_t>(setup & ~EndFlag);
    // Unused move bytes carry the end mark, so a game of 64 moves needs none.
    std::fill(r.Bytes.begin() + DataOffset, r.Bytes.end(), uint8_t{0xFF});
    const size_t n = std::min(moves.size(), static_cast<size_t>(DataBytes));
    for (size_t i = 0; i < n; ++i) r.Bytes[DataOffset + i] = static_cast<uint8_t>(moves[i]);
    return r;
}

TProblemRecord TProblemRecord::FromPosition(const TSource& source, const int32_t* cells,
                                            int goalColour, int goalKind)
{
    TProblemRecord r;
    r.SetSource(source, goalColour, goalKind);
    r.Bytes[StartSetupAt] = EndFlag;
    for (int i = 0; i < CellsOfPosition; ++i)
        r.Bytes[DataOffset + i] =
            static_cast<uint8_t>(cells[i] == 1 || cells[i] == 2 ? cells[i] : 0);
    return r;
}

std::string TNameTable::Name(int number) const
{
    if (number < 0 || number >= Count()) return {};
    const char* field = Bytes.data() + static_cast<size_t>(number) * Width;
    return std::string(field, std::find(field, field + Width, '\0'));
}

TProblemFileError TProblemFile::Open(const std::string& path)
{
    ReadOnlyFile file;
    if (file.Open(path) != ReadOnlyFile::OpenResult::Opened) return TProblemFileError::CannotOpen;
    const int64_t size = file.Size();

    uint8_t raw[TProblemHeader::Size];
    if (!file.ReadExactly(raw, sizeof raw)) return TProblemFileError::Invalid;
    const TProblemHeader header = TProblemHeader::Parse(raw);
    if (HasNegativeSize(header) || size < header.AnnouncedSize()) return TProblemFileError::Invalid;
    if (const TProblemFileError e = BoardAndGameCheck(header); e != TProblemFileError::None)
        return e;

    TNameTable tournaments{TNameTable::TournamentWidth}, players{TNameTable::PlayerWidth};
    int64_t offset = header.NameOffset;
    if (!ReadTable(file, offset, tournaments, header.TournamentCount) ||
        !ReadTable(file, offset, players, header.PlayerCount))
        return TProblemFileError::ReadFailed;

    std::array<int64_t, TProblemHeader::GroupCount + 1> starts{};
    starts[0] = header.ProblemsStart();
    for (int k = 1; k <= TProblemHeader::GroupCount; ++k)
        starts[k] = starts[k - 1] + int64_t{TProblemRecord::Size} * header.Counts[k - 1];
    std::array<std::vector<int>, TProblemHeader::GroupCount> playable;
    if (!FindPlayable(file, starts, playable)) return TProblemFileError::ReadFailed;
    const bool hasProblems = starts[TProblemHeader::GroupCount] > starts[0];
    const bool nonePlayable = std::all_of(playable.begin(), playable.end(),
                                          [](const std::vector<int>& g) { return g.empty(); });
    if (hasProblems && nonePlayable) return TProblemFileError::Invalid;

    File = std::move(file);
    FileSize = size;
    Header = header;
    Tournaments = std::move(tournaments);
    Players = std::move(players);
    Starts = starts;
    Playable = std::move(playable);
    return TProblemFileError::None;
}

int TProblemFile::GroupSize(int empties) const
{
    const int k = empties - TProblemHeader::MinEmpties;
    return k >= 0 && k < TProblemHeader::GroupCount ? Header.Counts[k] : 0;
}

std::vector<int> TProblemFile::AvailableEmpties() const
{
    std::vector<int> list;
    for (int e = TProblemHeader::MinEmpties; e <= TProblemHeader::MaxEmpties; ++e)
        if (!Playable[e - TProblemHeader::MinEmpties].empty()) list.push_back(e);
    return list;
}

int64_t TProblemFile::PlayableFrom(int g, int index) const
{
    if (g < 0 || g >= TProblemHeader::GroupCount || Playable[g].empty()) return -1;
    const std::vector<int>& indices = Playable[g];
    const auto at = std::lower_bound(indices.begin(), indices.end(), index);
    return Starts[g] +
           int64_t{TProblemRecord::Size} * (at != indices.end() ? *at : indices.front());
}

bool TProblemFile::ReadProblem(int64_t offset, TProblemRecord& record)
{
    const int64_t first = Starts[0], end = Starts[TProblemHeader::GroupCount];
    if (!File.IsOpen() || offset < first || offset + TProblemRecord::Size > end ||
        (offset - first) % TProblemRecord::Size != 0 || end > FileSize)
        return false;
    // A file cut short since it was opened: what arrived replaces the record's first bytes.
    return File.ReadAt(offset, record.Bytes.data(), TProblemRecord::Size) == TProblemRecord::Size;
}

bool ProblemFileBytes(const TProblemSet& set, std::string& bytes)
{
    TProblemHeader h;
    h.NameOffset = TProblemHeader::Size;
    h.TournamentCount = static_cast<int>(set.TournamentNames.size());
    h.PlayerCount = static_cast<int>(set.PlayerNames.size());
    bool fits = h.TournamentCount <= MaxCount && h.PlayerCount <= MaxCount;
    for (int k = 0; k < TProblemHeader::GroupCount; ++k) {
        h.Counts[k] = static_cast<int>(std::min(set.Groups[k].size(), size_t{MaxCount + 1u}));
        fits = fits && h.Counts[k] <= MaxCount;
    }
    if (!fits) return false;

    const auto header = h.Bytes();
    bytes.assign(header.begin(), header.end());
    AppendTable(bytes, set.TournamentNames, TNameTable::TournamentWidth);
    AppendTable(bytes, set.PlayerNames, TNameTable::PlayerWidth);
    for (const auto& group : set.Groups)
        for (const TProblemRecord& r : group) bytes.append(r.Bytes.begin(), r.Bytes.end());
    return true;
}

bool WriteProblemFile(const std::string& path, const TProblemSet& set)
{
    std::string bytes;
    return ProblemFileBytes(set, bytes) && WriteFileReplacing(path, bytes);
}
