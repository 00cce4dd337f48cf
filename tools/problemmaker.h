#pragma once

#include "problems/problemfile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TGameBoard;

// Making problem files: positions with a given number of empty squares, taken from the games of a
// WTHOR folder or from seeded random play, each posed for the side to move with the goal the exact
// search proves it can reach (a win when it can win, a draw when a draw is its best; positions it
// loses are left out). Every problem stores its game from the Cross start, so that the problem
// window can replay the game it came from; a random game is stored up to the problem and then
// with both sides' best moves to its end.
//
// The exact solver decides the goals; a random game is then played out with the program's own
// search (TGameBoard::FindBestMove), whose moves are stored, so that the answer the problem window
// plays is the one stored. At most 20 empties, as that search takes.

struct TMakeOptions {
    static constexpr int LowestEmpties = 2;
    static constexpr int HighestEmpties = 20; // the most the exact search takes

    std::string WthorFolder; // empty: seeded random play
    int MinEmpties = LowestEmpties;
    int MaxEmpties = HighestEmpties;
    int Count = 10;              // problems per number of empties
    std::map<int, int> CountFor; // a count of its own for some numbers of empties
    uint32_t Seed = 1;
    int Year = 0; // the year random games carry
    std::string Output = "vprob.db";
    bool Help = false; // "--help" or "-h": print the usage and make nothing

    int CountOf(int empties) const;
};

// Reads the command line's arguments (without the program's name). False with a message in error
// for an unknown option or a value out of range. "--help" and "-h" take no value and set Help.
bool ParseMakeOptions(const std::vector<std::string>& args, TMakeOptions& options,
                      std::string& error);
std::string MakeOptionsUsage();

// Plays both sides' best moves on board to the end of the game; the final disc margin for the
// colour that was to move, or nothing when the search gave no move before the end.
std::optional<int> PlayOutBest(TGameBoard& board);

// Told each problem made, so a long run shows how far it got.
using TMakeProgress = std::function<void(int empties, int made, int wanted)>;

// Both fill set with problems of the options' range. False with a message in error when the
// source cannot be read.
bool MakeRandomProblems(const TMakeOptions& options, TProblemSet& set, std::string& error,
                        const TMakeProgress& progress = {});
bool MakeWthorProblems(const TMakeOptions& options, TProblemSet& set, std::string& error,
                       const TMakeProgress& progress = {});
