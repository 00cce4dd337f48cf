#pragma once

#include <string>
#include <vector>

class TGameBoard;

// The lines of the move list: the start line, one line per move and one per pass.
// Each line stands for a position of the record; a pass line stands for the same position as the
// move after which the opponent must pass, so the numbers of the list count moves and passes.
struct TMoveLine {
    enum Kind { Start, Move, Pass };
    Kind LineKind = Start;
    int Position = 0; // position number the line shows
    int Square = -1;  // the move's square (move lines)
    int Colour = 0;   // the mover's colour (move lines)
};

// The most lines the list keeps; enough for a 100-move game with its passes.
constexpr int MaxMoveLines = 192;

// Every line of the record held by the engine, with no pass line after the move that ends a game.
std::vector<TMoveLine> BuildMoveLines(const TGameBoard& engine);

// Whether a pass line follows the move that led to position n.
bool PassFollows(const TGameBoard& engine, int n);

// Text of a line numbered index: " 1: F5", "12:パス", "開始" (UTF-8).
std::string MoveLineText(int index, const std::string& label);
std::string PassLineText(int index);
std::string StartLineText();

// The label of the square in the colour's case: "F5" for black, "f5" for white.
std::string SquareLabel(const TGameBoard& engine, int square, int colour);
