#include "library/librarycommands.h"

#include "engine/gameboard.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "library/gamelibrary.h"
#include "library/sessiongames.h"

TLibraryCommands::TLibraryCommands(TGameSession& session, TWindowServices& window)
    : Session(session), Window(window)
{
}

void TLibraryCommands::SetWindows(TFormLib* library, TFormSelectGame* select)
{
    Library = library;
    Select = select;
}

void TLibraryCommands::ShowLibraryGame(const LibraryGame& game,
                                       const std::vector<TNameEntry>& tournaments,
                                       const std::vector<TNameEntry>& players, int orientation)
{
    ::ShowLibraryGame(Session, game, tournaments, players, orientation);
    Window.Redraw();
    Window.BringForward();
}

void TLibraryCommands::LookUpPosition()
{
    if (!Library) return;
    if (!Library->GetLibrary() &&
        (!Select || Select->exec() != QDialog::Accepted || !Library->GetLibrary()))
        return;
    Library->LookUpPosition(Session.Engine());
}
