#pragma once

// Small WTHOR files made byte by byte, for the fixed halves of the WTHOR targets and for their
// seeds: a 16-byte header, then 20-byte player names, 26-byte tournament names or 68-byte games.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz::wthor {

inline constexpr std::size_t HeaderBytes = 16;
inline constexpr std::size_t PlayerBytes = 20;
inline constexpr std::size_t TournamentBytes = 26;
inline constexpr std::size_t GameBytes = 68;
inline constexpr std::size_t StoredMoves = 60;

inline void Put16(std::string& b, std::size_t at, int v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline std::string NameFile(const std::vector<std::string>& names, std::size_t width)
{
    std::string b(HeaderBytes, '\0');
    Put16(b, 8, static_cast<int>(names.size()));
    for (const std::string& n : names) b += (n + std::string(width, '\0')).substr(0, width);
    return b;
}

struct Game {
    int Tournament;
    int Black;
    int White;
    int BlackDiscs;
    std::string Labels; // "F5D6C3", upper case
};

// The stored move of a label: 10 * (row + 1) + (column + 1).
inline uint8_t StoredMove(std::string_view label)
{
    return static_cast<uint8_t>((label[1] - '0') * 10 + (label[0] - 'A' + 1));
}

inline std::string GameFile(const std::vector<Game>& games, int year)
{
    std::string b(HeaderBytes, '\0');
    Put16(b, 4, static_cast<int>(games.size()));
    Put16(b, 10, year);
    b[12] = 8;
    for (const Game& g : games) {
        std::string r(GameBytes, '\0');
        Put16(r, 0, g.Tournament);
        Put16(r, 2, g.Black);
        Put16(r, 4, g.White);
        r[6] = static_cast<char>(g.BlackDiscs);
        for (std::size_t i = 0; 2 * i + 1 < g.Labels.size() && i < StoredMoves; ++i)
            r[8 + i] = static_cast<char>(StoredMove(std::string_view(g.Labels).substr(2 * i, 2)));
        b += r;
    }
    return b;
}

inline std::vector<std::string> SamplePlayers()
{
    return {"Tamenori H.", "Brian Rose", "Murakami"};
}
inline std::vector<std::string> SampleTournaments()
{
    return {"Championnat du Monde", "Open de Paris \xE9t\xE9", "Coupe"};
}
inline std::vector<Game> SampleGames()
{
    return {{0, 0, 1, 36, "F5D6C3D3C4F4F6F3E6E7"},
            {1, 2, 0, 32, "F5D6C3D3C4"},
            {2, 1, 2, 20, "F5F6E6F4E3"},
            {0, 1, 1, 64, "F5D6C5F4E3F6D3F3"}};
}

} // namespace fuzz::wthor
