// The main window's side of the game library: a game chosen in the library window becomes the
// main board's game, and the main board's position can be looked up in the library.
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "library/gamelibrary.h"
#include "platform/sjisconv.h"

void TFormBoard::ShowLibraryGame(const LibraryGame& game,
                                 const std::vector<TournamentEntry>& tournaments,
                                 const std::vector<PlayerEntry>& players, int orientation)
{
    // A replaced game has no file: this one was never saved.
    Session->ReplaceGame([&](TGameBoard& board) { ReplayLibraryGame(game, board, orientation); });
    const TLibraryGameTexts texts = LibraryGameTexts(game, tournaments, players);
    Session->SetHeader({texts.Date, texts.Place, texts.BlackPlayer, texts.WhitePlayer});
    Redraw();
    show();
    raise();
    activateWindow();
}

void TFormBoard::MnuLookUpPositionClick()
{
    TFormLib* library = Windows.Library;
    if (!library) return;
    if (!library->GetLibrary() &&
        (!Windows.SelectGame || Windows.SelectGame->exec() != QDialog::Accepted ||
         !library->GetLibrary()))
        return;
    library->LookUpPosition(*Engine);
}
