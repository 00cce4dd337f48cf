#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TGameBoard;

// Positions as one line of text, the way endgame suites and other programs exchange them.
//
// The board's cells row by row from the top-left (a1 b1 ... then a2 ...): 'X' black, 'O' white,
// '-' or '.' empty, and on a 10 x 10 board '#' for a removed Octo cell. Then, after optional
// blanks, the side to move ('X' or 'O'), optionally followed by ';' (the OBF form) and anything
// after it. 64 cells make a Standard position, 100 a Perfect one, and 100 with '#' on exactly the
// twelve Octo corners an Octo position; '#' anywhere else, or missing from one of those corners
// while present on another, is refused.
struct TBoardText {
    int Variant = 0;         // 0 Standard, 1 Perfect, 2 Octo (as TGameBoard numbers them)
    int32_t Cells[100] = {}; // y * side + x: 0 empty, 1 black, 2 white, -1 removed Octo cell
    int SideToMove = 1;      // 1 black, 2 white
};

// Reads a board line; leading and trailing blanks (spaces, tabs, line ends) are allowed, nothing
// else around it. Returns false and leaves out unchanged when the text is not such a line.
bool ParseBoardText(std::string_view text, TBoardText& out);

// The OBF line of a position: the cells, a blank, the side to move and ';'.
std::string FormatBoardText(const TBoardText& board);

// Position n of the engine's record as a board line's content, side to move included.
TBoardText BoardTextAt(const TGameBoard& engine, int n);
