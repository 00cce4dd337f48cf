#pragma once

#include "platform/windowservices.h"
#include "session/gamesession.h"

// Board edit mode: the window's side panel gives way to the edit panel, the commands that would
// change or step through the game are disabled, and clicks paint the session's edit board. The
// game itself is untouched until OK starts a new one from the edited position.
class TEditCommands {
public:
    TEditCommands(TGameSession& session, TWindowServices& window);

    void Begin();
    // OK: the edited board with this side to move is a new game.
    void Apply(int sideToMove);
    void Cancel();

private:
    TGameSession& Session;
    TWindowServices& Window;
};
