#include "problems/problemfile.h"

#include "gamefile/fileio.h"
#include "platform/sjis.h"

#include <algorithm>
#include <filesystem>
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

bool ReadTable(std::ifstream& file, TNameTable& table, int count)
{
    try {
        table.Bytes.assign(static_cast<size_t>(count) * table.GetWidth(), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return table.Bytes.empty() ||
           file.read(table.Bytes.data(), static_cast<std::streamsize>(table.Bytes.size()));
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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return TProblemFileError::CannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file) return TProblemFileError::CannotOpen;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return TProblemFileError::CannotOpen;

    uint8_t raw[TProblemHeader::Size];
    if (!file.read(reinterpret_cast<char*>(raw), sizeof raw)) return TProblemFileError::Invalid;
    const TProblemHeader header = TProblemHeader::Parse(raw);
    if (HasNegativeSize(header) || static_cast<int64_t>(size) < header.AnnouncedSize())
        return TProblemFileError::Invalid;
    if (const TProblemFileError e = BoardAndGameCheck(header); e != TProblemFileError::None)
        return e;

    TNameTable tournaments{TNameTable::TournamentWidth}, players{TNameTable::PlayerWidth};
    if (!file.seekg(header.NameOffset) || !ReadTable(file, tournaments, header.TournamentCount) ||
        !ReadTable(file, players, header.PlayerCount))
        return TProblemFileError::ReadFailed;

    File = std::move(file);
    FileSize = static_cast<int64_t>(size);
    Header = header;
    Tournaments = std::move(tournaments);
    Players = std::move(players);
    Starts[0] = header.ProblemsStart();
    for (int k = 1; k <= TProblemHeader::GroupCount; ++k)
        Starts[k] = Starts[k - 1] + int64_t{TProblemRecord::Size} * header.Counts[k - 1];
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
        if (GroupSize(e) > 0) list.push_back(e);
    return list;
}

bool TProblemFile::ReadProblem(int64_t offset, TProblemRecord& record)
{
    const int64_t first = Starts[0], end = Starts[TProblemHeader::GroupCount];
    if (!File.is_open() || offset < first || offset + TProblemRecord::Size > end ||
        (offset - first) % TProblemRecord::Size != 0 || end > FileSize)
        return false;
    File.clear();
    if (!File.seekg(offset)) return false;
    // A file cut short since it was opened: what arrived replaces the record's first bytes.
    File.read(reinterpret_cast<char*>(record.Bytes.data()), TProblemRecord::Size);
    return File.gcount() == TProblemRecord::Size;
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
