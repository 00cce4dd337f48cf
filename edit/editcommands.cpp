#include "edit/editcommands.h"

TEditCommands::TEditCommands(TGameSession& session, TWindowServices& window)
    : Session(session), Window(window)
{
}

void TEditCommands::Begin()
{
    Session.BeginEdit();
    Window.Redraw();
}

void TEditCommands::Apply(int sideToMove)
{
    Session.ApplyEdit(sideToMove);
    Window.Redraw();
}

void TEditCommands::Cancel()
{
    Session.CancelEdit();
    Window.Redraw();
}
