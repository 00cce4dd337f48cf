// The main window's transcript commands: the game's moves to and from the clipboard as text.
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "gamefile/transcript.h"
#include "platform/clipboard.h"
#include "platform/sjisconv.h"

#include <QComboBox>

void TFormBoard::Mnu_CopyClick()
{
    // The items are disabled in edit mode, where the engine's record is not the game on show.
    if (EditMode) return;
    SetClipboardText(TranscriptText(*Engine));
}

void TFormBoard::Mnu_PasteClick()
{
    if (EditMode) return;
    // A clipboard without text reads as an empty text: nothing is played, and the game is still
    // shown at its last position with no file of its own, as after any paste.
    const PastedTranscript pasted = PasteTranscript(*Engine, ClipboardText().value_or(""));
    if (pasted.HeaderFound) {
        ShowFromStart(CBPlayer0, FromSjis(pasted.BlackName));
        ShowFromStart(CBPlayer1, FromSjis(pasted.WhiteName));
    }
    RebuildView();
    Redraw();
    CurrentFile.clear();
}
