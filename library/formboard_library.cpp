// The main window's side of the game library: a game chosen in the library window becomes the
// main board's game.
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "library/gamelibrary.h"
#include "platform/sjisconv.h"

void TFormBoard::ShowLibraryGame(const LibraryGame& game,
                                 const std::vector<TournamentEntry>& tournaments,
                                 const std::vector<PlayerEntry>& players)
{
    if (EditMode) LeaveEditMode();
    ReplayLibraryGame(game, *Engine);
    const TLibraryGameTexts texts = LibraryGameTexts(game, tournaments, players);
    ShowGameHeader(FromSjis(texts.Date), FromSjis(texts.Place), FromSjis(texts.BlackPlayer),
                   FromSjis(texts.WhitePlayer));
    // Rebuilding forgets the current file: the game was never saved.
    RebuildView();
    Redraw();
    show();
    raise();
    activateWindow();
}
