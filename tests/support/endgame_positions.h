#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The solved endgame positions of the shared data folder: a board, the side to move, and the exact
// final disc difference of every legal move.
namespace endgame_positions {

struct TPosition {
    std::string Id;
    std::array<int32_t, 100> Cells{}; // engine cells, square index y * 8 + x
    int Colour = 1;
    int Empties = 0;
    int BestScore = 0;
    std::map<int, int> MoveScores; // square index -> exact result of the move
};

inline int SquareOfLabel(const std::string& label)
{
    return (label[1] - '1') * 8 + ((label[0] | 0x20) - 'a');
}

inline bool ParseLine(const std::string& line, TPosition& p)
{
    std::istringstream in(line);
    std::string board, side, move;
    if (!(in >> p.Id >> board >> side >> p.Empties >> p.BestScore) || board.size() != 64)
        return false;
    for (int i = 0; i < 64; ++i) p.Cells[i] = board[i] == 'X' ? 1 : board[i] == 'O' ? 2 : 0;
    p.Colour = side == "O" ? 2 : 1;
    while (in >> move) {
        const auto colon = move.find(':');
        if (colon != 2) return false;
        p.MoveScores[SquareOfLabel(move)] = std::stoi(move.substr(colon + 1));
    }
    return !p.MoveScores.empty();
}

// Every position of the file; empty when the file cannot be read.
inline std::vector<TPosition> Load(const std::string& path)
{
    std::vector<TPosition> positions;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("id\t", 0) == 0) continue;
        TPosition p;
        if (ParseLine(line, p)) positions.push_back(p);
    }
    return positions;
}

} // namespace endgame_positions
