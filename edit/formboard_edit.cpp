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
    Engine->BeginEdit();
    EditMode = true;
    if (QAbstractButton* turn = RGTurnItems->button(Engine->SideToMove() - 1))
        turn->setChecked(true);
    UpdateActions();
    PanelGame->hide();
    PanelGame->setEnabled(false);
    PanelEdit->show();
    PanelEdit->setEnabled(true);
}

void TFormBoard::LeaveEditMode()
{
    EditMode = false;
    Engine->EndEdit();
    UpdateActions();
    PanelGame->show();
    PanelGame->setEnabled(true);
    PanelEdit->hide();
    PanelEdit->setEnabled(false);
}

void TFormBoard::BtnEditOKClick()
{
    LeaveEditMode();
    Engine->CommitEdit(RGTurnItems->checkedId() + 1);
    CurrentFile.clear();
    RebuildView();
    Redraw();
}

void TFormBoard::BtnEditCancelClick()
{
    LeaveEditMode();
    if (ProblemMode) LabelSolitaire->show();
    Redraw();
}
