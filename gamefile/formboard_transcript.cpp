// The main window's transcript commands: the game's moves to and from the clipboard as text, and
// the position shown as the one-line board other programs exchange.
#include "app/formboard.h"
#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "gamefile/transcript.h"
#include "platform/clipboard.h"
#include "platform/sjisconv.h"

#include <QComboBox>

void TFormBoard::Mnu_CopyClick()
{
    // The items are disabled in edit mode, where the engine's record is not the game on show.
    if (Session->InEditMode()) return;
    SetClipboardText(TranscriptText(*Engine));
}

void TFormBoard::Mnu_PasteClick()
{
    if (Session->InEditMode()) return;
    const std::string text = ClipboardText().value_or("");
    // A board line is a position to set up on its board, as the board editor's OK does; no
    // transcript can look like one, since X and O name no column.
    if (Session->PasteBoardLine(text)) {
        Redraw();
        return;
    }
    // A clipboard without text reads as an empty text: nothing is played, and the game is still
    // shown at its last position with no file of its own, as after any paste.
    PastedTranscript pasted;
    Session->ReplaceGame([&](TGameBoard& board) { pasted = PasteTranscript(board, text); });
    if (pasted.HeaderFound) {
        ShowFromStart(blackPlayerBox, FromSjis(pasted.BlackName));
        ShowFromStart(whitePlayerBox, FromSjis(pasted.WhiteName));
    }
    Redraw();
}

void TFormBoard::Mnu_CopyBoardClick()
{
    if (Session->InEditMode()) return;
    SetClipboardText(FormatBoardText(BoardTextAt(*Engine, Engine->GetCurrent())));
}
