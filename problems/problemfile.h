#pragma once

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The problem data file ("vprob.db"): endgame problems grouped by their number of empty squares.
//
// Layout, little-endian, offsets from the start of the file:
//   header (72 bytes): the offset of the name tables (int16 at 4), the board type (byte 6, only
//   0 = Standard is played), the game type (byte 7, only 0), the number of tournament names T
//   (int16 at 8) and of player names P (int16 at 10), and 29 problem counts for 2 .. 30 empties
//   (int16 at 12 + 2k);
//   at the name-table offset: T tournament names of 26 bytes, then P player names of 20 bytes;
//   directly after them the problems, 76 bytes each, all with 2 empties first, then 3, ...
//
// Nothing in a file is trusted: TProblemFile::Open accepts a file only when everything its header
// announces lies inside it, and reads records only at offsets inside the problem groups; the name
// tables give an empty name for a number outside them. A record whose goal colour is neither
// black nor white poses no problem anybody could play: it is a bad record, never chosen, and a
// file with problems of which none is playable is refused as invalid.

// Why a problem file was refused; each has its own message in the problem window.
enum class TProblemFileError {
    None,
    CannotOpen,      // missing, unreadable, or no regular file
    Invalid,         // shorter than its header announces, negative sizes in the header, or
                     // problems without a single playable one
    TenByTenBoard,   // board type 1
    OctoBoard,       // board type 2
    UnknownBoard,    // any other board type but 0
    UnknownGameType, // game type other than 0
    ReadFailed,      // the name tables could not be read
};

struct TProblemHeader {
    static constexpr int Size = 72;
    static constexpr int MinEmpties = 2;
    static constexpr int MaxEmpties = 30;
    static constexpr int GroupCount = MaxEmpties - MinEmpties + 1;

    int NameOffset = Size;
    int BoardType = 0;
    int GameType = 0;
    int TournamentCount = 0;
    int PlayerCount = 0;
    std::array<int, GroupCount> Counts{}; // entry k: problems with k + 2 empties

    static TProblemHeader Parse(const uint8_t* bytes);
    // The bytes the header is written as; the bytes the reader skips are zero.
    std::array<uint8_t, Size> Bytes() const;
    // Where the problems begin, after both name tables.
    int64_t ProblemsStart() const;
    // The size of a file holding everything the header announces.
    int64_t AnnouncedSize() const;
};

// One problem: a position to play from, or a game whose moves lead to it, with the side the user
// plays and what it has to reach.
struct TProblemRecord {
    static constexpr int Size = 76;
    static constexpr int DataOffset = 12;
    static constexpr int DataBytes = 64;
    // Bit 7 of byte 8 marks a stored position; in a stored game it ends the move list.
    static constexpr uint8_t EndFlag = 0x80;

    std::array<uint8_t, Size> Bytes{};

    int Year() const { return Int16At(0); }
    int Tournament() const { return Int16At(2); }
    int BlackPlayer() const { return Int16At(4); }
    int WhitePlayer() const { return Int16At(6); }
    bool StoresPosition() const { return (Bytes[8] & EndFlag) != 0; }
    int StartSetup() const { return Bytes[8]; }
    int GoalColour() const { return Bytes[9]; }
    // A problem somebody can play: its goal colour is black (1) or white (2).
    bool IsPlayable() const { return IsGoalColour(Bytes[9]); }
    static bool IsGoalColour(int colour) { return colour == 1 || colour == 2; }
    // Above 0: the goal colour is to win; 0: to draw; below 0: nothing counts as solved.
    int GoalKind() const { return static_cast<int8_t>(Bytes[10]); }
    // The 64 data bytes: cells of the position, or the game's square indices.
    const uint8_t* Data() const { return Bytes.data() + DataOffset; }

    struct TSource {
        int Year = 0;
        int Tournament = 0;
        int BlackPlayer = 0;
        int WhitePlayer = 0;
    };
    // A game from the start setup with up to 64 moves (square indices 0 .. 63).
    static TProblemRecord FromGame(const TSource& source, int setup, const std::vector<int>& moves,
                                   int goalColour, int goalKind);
    // A position given as 64 cells (0 empty, 1 black, 2 white) in square order.
    static TProblemRecord FromPosition(const TSource& source, const int32_t* cells, int goalColour,
                                       int goalKind);

private:
    int Int16At(int at) const { return static_cast<int16_t>(Bytes[at] | (Bytes[at + 1] << 8)); }
    void SetSource(const TSource& source, int goalColour, int goalKind);
};

// A table of fixed-width, zero-terminated names as the file stores them.
class TNameTable {
public:
    static constexpr int TournamentWidth = 26;
    static constexpr int PlayerWidth = 20;

    explicit TNameTable(int width = PlayerWidth) : Width(width) {}

    int GetWidth() const { return Width; }
    int Count() const { return static_cast<int>(Bytes.size()) / Width; }
    // The name up to its first zero (a full field is taken whole); empty for a number outside
    // the table.
    std::string Name(int number) const;

    std::vector<char> Bytes;

private:
    int Width;
};

// An open, checked problem file. Problems are read on demand from the file, which stays open.
class TProblemFile {
public:
    // Opens and checks the file. On failure this object stays as it was.
    TProblemFileError Open(const std::string& path);
    bool IsOpen() const { return File.IsOpen(); }

    const TProblemHeader& GetHeader() const { return Header; }
    const TNameTable& GetTournaments() const { return Tournaments; }
    const TNameTable& GetPlayers() const { return Players; }

    // Offset of the first problem with k + 2 empties; entry k + 1 is where that group ends.
    int64_t GroupStart(int k) const { return Starts[k]; }
    int GroupSize(int empties) const;
    // The numbers of empties that have playable problems, ascending.
    std::vector<int> AvailableEmpties() const;

    // The playable problems of group g (empties g + 2) as indices into the group, ascending.
    const std::vector<int>& PlayableIndices(int g) const { return Playable[g]; }
    // The offset of the first playable problem of group g at index or after it, going round to
    // the group's start; -1 when the group has none.
    int64_t PlayableFrom(int g, int index) const;

    // Reads the record at offset into record. False, with record untouched, for an offset that is
    // not a problem of the file; a read cut short keeps the bytes that arrived.
    bool ReadProblem(int64_t offset, TProblemRecord& record);

private:
    ReadOnlyFile File;
    int64_t FileSize = 0;
    TProblemHeader Header;
    TNameTable Tournaments{TNameTable::TournamentWidth};
    TNameTable Players{TNameTable::PlayerWidth};
    std::array<int64_t, TProblemHeader::GroupCount + 1> Starts{};
    std::array<std::vector<int>, TProblemHeader::GroupCount> Playable;
};

// What the problem tool writes: the names (Shift-JIS; cut to fit their fields) and the problems
// by number of empties.
struct TProblemSet {
    std::vector<std::string> TournamentNames;
    std::vector<std::string> PlayerNames;
    std::array<std::vector<TProblemRecord>, TProblemHeader::GroupCount> Groups;
};

// The file's bytes; false when a table or a group has more entries than the header can count.
bool ProblemFileBytes(const TProblemSet& set, std::string& bytes);
// Writes the file, replacing an existing one safely.
bool WriteProblemFile(const std::string& path, const TProblemSet& set);
