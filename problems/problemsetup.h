#pragma once

#include "session/gamesession.h"

#include <vector>

class TNameTable;
struct TProblemHeader;
struct TProblemRecord;

// A problem of the problem file as the session sets it up: its board, its position (given, or
// reached by the stored game's moves until `empties` squares are empty), its goal and its year,
// tournament and players as the header texts.
TProblemSetUp ProblemSetUpOf(const TProblemHeader& header, const TProblemRecord& record,
                             int empties, const TNameTable& playerNames,
                             const TNameTable& tournamentNames);
// The header texts of a problem's game.
TGameHeader ProblemHeaderOf(const TProblemRecord& record, const TNameTable& playerNames,
                            const TNameTable& tournamentNames);
// A stored game's squares up to its end mark.
std::vector<int> StoredSquares(const TProblemRecord& record);
