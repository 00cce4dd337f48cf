#pragma once

#include "gamefile/transcript.h"
#include "session/gamesession.h"

#include <string>
#include <string_view>

// The session's game to and from game files and clipboard texts: the file commands' model part,
// without dialogs or clipboard.

// Replaces the session's game by the file's, with its header texts, as the current file. False,
// changing nothing, when the file cannot be read or is not a game file.
bool LoadGameFile(TGameSession& session, const std::string& path);
// Writes the session's whole record with its header texts; on success the file is the current
// one. False, leaving the current file as it was, when it cannot be written.
bool SaveGameFile(TGameSession& session, const std::string& path);

// What a pasted text did to the session.
struct TPasted {
    bool BoardLine = false; // a board line: its position is a new game
    PastedTranscript Moves; // otherwise the transcript's moves and header
};
// A board line starts a game from its position; any other text is read as a transcript, whose
// moves (if any) replace the record. Either way the game is a new one without a file. In edit
// mode nothing happens.
TPasted PasteText(TGameSession& session, std::string_view text);
