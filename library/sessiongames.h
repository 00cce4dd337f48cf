#pragma once

#include "session/gamesession.h"

#include <vector>

struct LibraryGame;
struct TNameEntry;

// A library game as the session's game: replayed from the Cross start on the Standard board,
// turned by the orientation first (library/positionindex.h), with its year, tournament and
// players as the header texts. It is a new game without a file.
void ShowLibraryGame(TGameSession& session, const LibraryGame& game,
                     const std::vector<TNameEntry>& tournaments,
                     const std::vector<TNameEntry>& players, int orientation);
