#include "gamefile/sessionfiles.h"

#include "engine/gameboard.h"
#include "gamefile/gamerecord.h"

bool LoadGameFile(TGameSession& session, const std::string& path)
{
    GameRecordFile record;
    if (!ReadGameFile(path, record)) return false;
    session.ReplaceGame([&](TGameBoard& board) { ApplyGameRecord(record, board); });
    session.SetHeader({record.Texts.DateText, record.Texts.PlaceText, record.Texts.BlackName,
                       record.Texts.WhiteName});
    session.SetCurrentFile(path);
    return true;
}

bool SaveGameFile(TGameSession& session, const std::string& path)
{
    const TGameHeader& h = session.Header();
    if (!WriteGameFile(path, session.Engine(), {h.Date, h.Place, h.Black, h.White})) return false;
    session.SetCurrentFile(path);
    return true;
}

TPasted PasteText(TGameSession& session, std::string_view text)
{
    TPasted pasted;
    if (session.InEditMode()) return pasted;
    const std::string line(text);
    if (session.PasteBoardLine(line)) {
        pasted.BoardLine = true;
        return pasted;
    }
    session.ReplaceGame([&](TGameBoard& board) { pasted.Moves = PasteTranscript(board, text); });
    return pasted;
}
