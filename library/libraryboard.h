#pragma once

#include <vector>

struct LibraryGame;
struct TNameEntry;

// What the library window asks of the board that shows its games.
class TLibraryBoard {
public:
    virtual ~TLibraryBoard() = default;
    // Replays a library game from the Cross start on the Standard board, turned by the orientation
    // first (library/positionindex.h), and brings the board forward.
    virtual void ShowLibraryGame(const LibraryGame& game,
                                 const std::vector<TNameEntry>& tournaments,
                                 const std::vector<TNameEntry>& players, int orientation) = 0;
};
