#pragma once

// Small WTHOR files written byte by byte, so every test shows the records it reads.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace wthorfix {

namespace fs = std::filesystem;

constexpr int HeaderBytes = 16;
constexpr int RecordBytes = 68;
constexpr int StoredMoves = 60;

// A game as stored: numbers, black's discs and the stored move values (10 * row + column, 1-based).
struct Game {
    int tournament = 0;
    int black = 0;
    int white = 0;
    int discs = 32;
    std::vector<int> moves;
};

// "F5" to its stored value 56.
inline int Stored(const std::string& label)
{
    return (label[1] - '0') * 10 + (label[0] - 'A' + 1);
}

inline std::vector<int> StoredLine(const std::string& labels)
{
    std::vector<int> moves;
    for (size_t i = 0; i + 1 < labels.size(); i += 2) moves.push_back(Stored(labels.substr(i, 2)));
    return moves;
}

// "F5D6" to square indices ended by -1, as the windows pass a move sequence.
inline std::vector<int32_t> Sequence(const std::string& labels)
{
    std::vector<int32_t> squares;
    for (size_t i = 0; i + 1 < labels.size(); i += 2)
        squares.push_back((labels[i + 1] - '1') * 8 + (labels[i] - 'A'));
    squares.push_back(-1);
    return squares;
}

inline void Put16(std::string& b, size_t at, int v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A name file with the header's count (by default the number of names) and fixed-width names.
inline std::string NameFile(const std::vector<std::string>& names, size_t width, int count = -1)
{
    std::string b(HeaderBytes, '\0');
    Put16(b, 8, count < 0 ? static_cast<int>(names.size()) : count);
    for (const auto& n : names) b += (n + std::string(width, '\0')).substr(0, width);
    return b;
}

inline std::string GameRecord(const Game& g)
{
    std::string r(RecordBytes, '\0');
    Put16(r, 0, g.tournament);
    Put16(r, 2, g.black);
    Put16(r, 4, g.white);
    r[6] = static_cast<char>(g.discs);
    r[7] = static_cast<char>(g.discs); // the theoretical score, which the library does not read
    for (size_t i = 0; i < g.moves.size() && i < StoredMoves; ++i)
        r[8 + i] = static_cast<char>(g.moves[i]);
    return r;
}

// A game file of the given year; count overrides the header's game count.
inline std::string GameFile(const std::vector<Game>& games, int year,
                            std::optional<int32_t> count = std::nullopt, int boardSize = 8)
{
    std::string b(HeaderBytes, '\0');
    Put32(b, 4, count.value_or(static_cast<int32_t>(games.size())));
    Put16(b, 10, year);
    b[12] = static_cast<char>(boardSize);
    b[13] = 24;
    for (const auto& g : games) b += GameRecord(g);
    return b;
}

// A fresh folder per test, removed again at its end.
class TempFolder {
public:
    TempFolder()
    {
        static int serial = 0;
        Path = fs::temp_directory_path() /
               ("velmora-library-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~TempFolder() { fs::remove_all(Path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        WriteBytes(Path / name, bytes);
        return (Path / name).string();
    }
    std::string File(const std::string& name) const { return (Path / name).string(); }

    fs::path Path;
};

} // namespace wthorfix
