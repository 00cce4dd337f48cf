#pragma once

#include "settings/appletsettings.h"

#include <filesystem>
#include <string>
#include <vector>

class TGameBoard;

// The HTML element that embeds the replay applet "Quoril.class": an APPLET line, the parameters
// the applet version and display mode call for, the eight rows of the board picture ("Line1" to
// "Line8") and "</APPLET>". The picture is the game's start position with, on every square that
// was empty there, the number of the move played on it; a reader rebuilds the game from it with
// the rules. The whole record goes in, whichever position the window shows.
//
// Only the Standard board has a picture (the commands are greyed for the others); a Version other
// than 1 gets the "2.0" element, as the options dialog shows such a value.

// The lines of the element, without line breaks.
std::vector<std::string> BuildAppletBlock(const TGameBoard& game, const TAppletData& data);

// The values of "Line1" to "Line8": "|" and per square "##|" (black at the start), "()|" (white),
// the move number right-aligned in two characters and "|", or "  |".
std::vector<std::string> BoardLines(const TGameBoard& game);

// The element as one text, each line ended by a carriage return and a line feed.
std::string AppletBlockText(const TGameBoard& game, const TAppletData& data);

// Writes the page made from the template file (the default page when it cannot be read) with the
// element at each of its marker lines, replacing the file at pagePath. False when the page cannot
// be written.
bool WriteAppletPage(const std::filesystem::path& pagePath,
                     const std::filesystem::path& templatePath, const TGameBoard& game,
                     const TAppletData& data);
