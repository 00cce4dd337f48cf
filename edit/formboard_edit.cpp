// The main window's board edit mode: the side panel gives way to the edit panel, the commands
// that would change or step through the game are disabled, and clicks paint the engine's edit
// board. The game itself is untouched until OK starts a new one from the edited position.
#include "app/formboard.h"
#include "engine/gameboard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>

void TFormBoard::Mnu_EditBoardClick()
{
    EnterEditMode();
    Redraw();
}

void TFormBoard::EnterEditMode()
{
    Session->BeginEdit();
}

void TFormBoard::LeaveEditMode()
{
    Session->CancelEdit();
}

void TFormBoard::BtnEditOKClick()
{
    Session->ApplyEdit(turnChoice->checkedId() + 1);
    Redraw();
}

void TFormBoard::BtnEditCancelClick()
{
    Session->CancelEdit();
    if (Session->InProblemMode()) taskLine->show();
    Redraw();
}
