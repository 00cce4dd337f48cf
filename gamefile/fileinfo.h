#pragma once

#include "gamefile/gamerecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the file information window lists about the game files of one folder: for each file its
// header (names, date, place, final score, board and start) and its first moves, read without
// replaying the game. A row is made only for a file the main window could open, so a listed game
// never turns out to be unreadable: files shorter than their header or than the blocks the header
// announces, files with another magic and files of an unknown board type are left out.
//
// Encodings: FileName is in the file system's encoding, the header texts are Shift-JIS bytes as
// the file holds them, Moves and ScoreText are ASCII, and the board and setup names are UTF-8
// labels for the screen only.

struct GameFileSummary {
    std::string FileName; // the name inside its folder
    std::string Moves;    // the first moves, see FirstMovesText
    GameHeaderTexts Texts;
    int BlackCount = 0;
    int WhiteCount = 0;
    int BoardType = 0;
    int StartSetup = 0;

    bool operator==(const GameFileSummary&) const = default;
};

namespace fileinfo {

// The moves column shows the opening only.
inline constexpr int ListedMoves = 16;

} // namespace fileinfo

// Whether a file name matches "*.vgr", the extension in any letter case, as a Windows file search
// matches it; game files written there often carry an upper-case ".VGR".
bool IsGameFileName(std::string_view name);

// The first moves of a record as two characters each: the column letter, always upper case, and
// the row digit, row 10 written "0" (J10 is "J0"). Stops at the first empty record or after
// ListedMoves moves. A square beyond the board's grid (a damaged file) is shown as "??".
std::string FirstMovesText(int boardType, const std::vector<uint8_t>& squares);

// "36-28": black's and white's final disc counts as the header gives them.
std::string ScoreText(int blackCount, int whiteCount);

// "スタンダード", "パーフェクト", "オクト"; empty for a board type the format does not have.
std::string BoardTypeName(int boardType);

// "クロス", "パラレル", "オリジナル"; "その他" for a given position and any other number, which the
// engine plays as an empty board.
std::string StartSetupName(int startSetup);

// The summary of the game file at path; false, leaving out unchanged, when no row is made for it.
bool ReadGameFileSummary(const std::filesystem::path& path, GameFileSummary& out);

// The rows of every game file of the folder, in the order the folder lists them. An unreadable or
// missing folder gives no rows.
std::vector<GameFileSummary> ScanGameFolder(const std::filesystem::path& folder);

// The folder tree of the window, over the folders of the file system (paths in its encoding, "/"
// separators).

// The names of the folders directly inside folder, hidden ones (".name") left out, in the order
// the folder lists them; none when it cannot be read.
std::vector<std::string> SubFolderNames(const std::filesystem::path& folder);

// folder itself when it is an existing folder, else its nearest parent that is one ("/" at the
// last), as an absolute path without a trailing "/".
std::string NearestExistingFolder(const std::string& folder);

// folder + "/" + name, without doubling the "/" of a folder that ends with one (the root).
std::string PathInFolder(std::string_view folder, std::string_view name);
