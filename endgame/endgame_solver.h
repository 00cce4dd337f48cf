#pragma once

#include <cstdint>

// The plain alpha-beta of the endgame search, used below nine empties: moves in the fixed square
// order as the only ordering, the last square counted without playing it. It is where nearly all
// of a search's time goes, so on x86-64 it is built twice: for the plain instruction set, and
// once more with POPCNT, BMI and BMI2, whose pext and pdep gather and spread the lines of a move
// in one instruction each. AlphaBeta takes the second build on a processor that has those
// instructions and runs pext and pdep fast. Both builds give the same values and counts.
namespace endgame::solver {

constexpr int MaxEmpties = 8;

// The empty squares in the fixed order, one per byte from the lowest: at most eight fit.
using TSquareList = uint64_t;

// The value from p's side with p to move and e (0..MaxEmpties) empty squares, which are
// squares[0..e-1]. Returns alpha as raised by the moves, or the value that reached beta at a cut;
// lastWasMove tells whether the previous turn was a move, so that a second pass ends the line.
// Adds the number of positions it visited (this call included) to calls.
int AlphaBeta(uint64_t p, uint64_t o, TSquareList squares, int e, int alpha, int beta,
              bool lastWasMove, uint64_t& calls);

// Whether AlphaBeta may take the BMI2 build when the processor suits it (on by default; tests
// switch it off to hold the plain build to the same results). Not while a search runs.
void AllowBmi2Build(bool allowed);
// Whether AlphaBeta takes the BMI2 build now.
bool UsesBmi2Build();

using TAlphaBeta = int (*)(uint64_t, uint64_t, TSquareList, int, int, int, bool, uint64_t&);
namespace plain {
int AlphaBeta(uint64_t p, uint64_t o, TSquareList squares, int e, int alpha, int beta,
              bool lastWasMove, uint64_t& calls);
}
namespace bmi2 {
// Null where the BMI2 build is not made.
extern const TAlphaBeta AlphaBeta;
} // namespace bmi2

} // namespace endgame::solver
