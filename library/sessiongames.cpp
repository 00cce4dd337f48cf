#include "library/sessiongames.h"

#include "engine/gameboard.h"
#include "library/gamelibrary.h"

void ShowLibraryGame(TGameSession& session, const LibraryGame& game,
                     const std::vector<TNameEntry>& tournaments,
                     const std::vector<TNameEntry>& players, int orientation)
{
    session.ReplaceGame([&](TGameBoard& board) { ReplayLibraryGame(game, board, orientation); });
    const TLibraryGameTexts texts = LibraryGameTexts(game, tournaments, players);
    session.SetHeader({texts.Date, texts.Place, texts.BlackPlayer, texts.WhitePlayer});
}
