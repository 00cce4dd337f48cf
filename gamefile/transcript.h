#pragma once

#include <string>
#include <string_view>

class TGameBoard;

// Transcripts: a game's moves as plain text, one square label per move ("F5d6C3d3", upper case
// for black, lower case for white), leaving and entering the program through the clipboard.
//
// Copy is strict: TranscriptText gives exactly the labels of the whole record, whatever position
// is shown, with nothing around them.
//
// Paste is lenient and picks move labels out of any text (a forum post, "1. F5 f4 2. F3 g4", a
// header line "先手:name    後手:name" above the moves; lines end in CR LF or LF alone). The paste
// command (gamefile/filecommands.h) replaces the session's game by it:
//
//     session.ReplaceGame([&](TGameBoard& b) { pasted = PasteTranscript(b, clipboardText); });
//     if (pasted.HeaderFound) the header boxes show pasted.BlackName and pasted.WhiteName;
//
// and the new game has no file, with its last move line selected.
//
// clipboardText is the clipboard's text as Shift-JIS bytes, or empty when the clipboard holds no
// text (both leave the record as it was). Every byte scan steps over whole double-byte
// characters, so a trail byte that looks like a letter or digit is never read as part of a move.
// The board keeps its variant and start position; the pasted moves replace the record from the
// start position on (when at least one is accepted) and the board is left at its last position.
// A board in edit mode is left untouched. Runs in time linear in the length of the text.

struct PastedTranscript {
    bool HeaderFound = false;
    std::string BlackName; // only meaningful when HeaderFound; may be empty then
    std::string WhiteName;
    int MovesPlayed = 0; // labels the board accepted
    int LabelsRead = 0;  // letter-and-row pairs found, accepted or not
    int LabelsSkipped() const { return LabelsRead - MovesPlayed; }
};

std::string TranscriptText(const TGameBoard& board);

PastedTranscript PasteTranscript(TGameBoard& board, std::string_view clipboardText);
