#pragma once

#include "library/libraryboard.h"
#include "platform/windowservices.h"
#include "session/gamesession.h"

class TFormLib;
class TFormSelectGame;

// The board's side of the game library: a game chosen in the library window becomes the
// session's game, and the position shown can be looked up in the library.
class TLibraryCommands : public TLibraryBoard {
public:
    TLibraryCommands(TGameSession& session, TWindowServices& window);
    // The library window and its selection dialog, made after the board.
    void SetWindows(TFormLib* library, TFormSelectGame* select);

    // The game is never saved: it has no file.
    void ShowLibraryGame(const LibraryGame& game, const std::vector<TNameEntry>& tournaments,
                         const std::vector<TNameEntry>& players, int orientation) override;
    // Shows the library window with the position on the board; without a library the selection
    // dialog comes first.
    void LookUpPosition();

private:
    TGameSession& Session;
    TWindowServices& Window;
    TFormLib* Library = nullptr;
    TFormSelectGame* Select = nullptr;
};
