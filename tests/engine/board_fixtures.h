#pragma once

#include "engine/gameboard.h"

#include <array>
#include <cstdint>
#include <string>

namespace fixtures {

// A board from a diagram: one character per square, row by row ('.' empty, 'X' black, 'O' white);
// blanks are ignored so rows can be laid out readably.
inline std::array<int32_t, 100> Cells(const std::string& diagram)
{
    std::array<int32_t, 100> cells{};
    int i = 0;
    for (char ch : diagram) {
        if (ch == ' ' || ch == '\n') continue;
        cells[i++] = ch == 'X' ? 1 : ch == 'O' ? 2 : ch == '#' ? -1 : 0;
    }
    return cells;
}

// Square index from a label such as "F5" on a board of the given width.
inline int Sq(const std::string& label, int width = 8)
{
    const int x = (label[0] | 0x20) - 'a';
    const int y = std::stoi(label.substr(1)) - 1;
    return y * width + x;
}

inline int Play(TGameBoard& b, const std::string& label)
{
    const int s = Sq(label, b.GetWidth());
    return b.PlayMove(s % b.GetWidth(), s / b.GetWidth(), b.SideToMove());
}

} // namespace fixtures
