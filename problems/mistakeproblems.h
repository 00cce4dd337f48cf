#pragma once

#include "analysis/gamereview.h"
#include "gamefile/gamerecord.h"
#include "problems/problemfile.h"

#include <string>
#include <vector>

class TGameBoard;

// Problems made of one's own mistakes: from the review of a game, every mistake within reach of
// the problem play's search where the mover threw away a win or a draw becomes a problem posed at
// the position the mistake was played in, for the mover, with the goal the best move would have
// reached (a win when it kept a win, a draw when a draw was the best). Only exact values count:
// an estimate proves no goal.
//
// Driving it: MakeMistakeProblems fills a problem set and says how many it holds; when there are
// any, the window asks for a file name and writes the set with WriteProblemFile. The game's
// players and place become the file's names and the year of its date the problems' year, so the
// problem window shows where each came from.
namespace mistakes {

// The most empties a problem may have: the problem play's search takes no more.
inline constexpr int MaxEmpties = 20;

struct TMistakeProblem {
    int Row = 0;      // of the review
    int Position = 0; // of the game's record
    int Empties = 0;
    int GoalColour = 0; // the mover
    int GoalKind = 0;   // 1: to win, 0: to draw (as TProblemRecord::GoalKind)
};

// The mistakes of the review that make problems, in the game's order. Only the Standard board
// has problem files; other boards give none.
std::vector<TMistakeProblem> FindMistakeProblems(const TGameBoard& engine,
                                                 const std::vector<analysis::TGameReviewRow>& rows);

// The year of a date text ("2015", "2015/06/01", "2015年6月1日"): its first run of four digits,
// or 0 without one.
int YearOfDate(const std::string& date);

// Fills set (replacing what it held) with the problems of the game's mistakes; the number of
// problems. Each stores the game from its start setup, so that the problem window can show the
// game it came from, or the position alone for a game that starts from a given position.
int MakeMistakeProblems(const TGameBoard& engine, const GameHeaderTexts& texts,
                        const std::vector<analysis::TGameReviewRow>& rows, TProblemSet& set);

} // namespace mistakes
