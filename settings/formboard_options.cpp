// The main window's side of the options dialog.
#include "app/formboard.h"
#include "engine/gameboard.h"

void TFormBoard::ChangeBoardColor(int32_t colour)
{
    Engine->SetBoardColor(colour);
    RenderBoardImages();
}
