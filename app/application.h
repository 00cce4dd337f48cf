#pragma once

#include "session/gamesession.h"

#include <memory>

class TFormBoard;
class TFormLib;
class TFormFileInfo;
class TFormOpt;
class TFormSelectGame;
class TAboutBox;
class TFormSol;

// The program: the game being studied and the windows that show it. It makes the windows in
// the program's order, hands each the session and the windows it works with, and closes them in
// the reverse order; no window finds another by itself.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    TGameSession& Session() { return GameSession; }
    TFormBoard& MainWindow() { return *Board; }

private:
    // Declared first so that it outlives every window that listens to it.
    TGameSession GameSession;
    std::unique_ptr<TFormBoard> Board;
    std::unique_ptr<TFormLib> Library;
    std::unique_ptr<TFormFileInfo> FileInfo;
    std::unique_ptr<TFormOpt> Options;
    std::unique_ptr<TFormSelectGame> SelectGame;
    std::unique_ptr<TAboutBox> About;
    std::unique_ptr<TFormSol> Problems;
};
