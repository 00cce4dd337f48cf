#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct GameHeaderTexts;

// The plain text files beside the program: the player and place name lists that the main window's
// boxes offer, and the HTML page into which the applet export puts its code. All are Shift-JIS
// lines. A line ends at a carriage return, a line feed or the pair; every line written ends with
// the pair. The name lists have no header and no limit: each line is one entry, the empty line the
// empty name, taken whole however long it is.

inline constexpr const char* PlayerFileName = "velply.dat";
inline constexpr const char* PlaceFileName = "veltrn.dat";
inline constexpr const char* AppletFileName = "velapl.dat";

// The lines of a text; a final line break does not start another line, so "" has no lines and
// "\r\n" has one empty line.
std::vector<std::string> SplitLines(std::string_view text);
// Every line followed by a carriage return and a line feed.
std::string JoinLines(const std::vector<std::string>& lines);

// False, leaving lines unchanged, when the file cannot be read.
bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines);
// Replaces the file with the lines (see WriteFileReplacing).
bool WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// A name list as the boxes start with it: the file's lines, or the one empty name when the file
// cannot be read for any reason.
std::vector<std::string> LoadNameList(const std::filesystem::path& path);
bool SaveNameList(const std::filesystem::path& path, const std::vector<std::string>& names);

// Moves the entry that matches text without regard to letter case to the front of the list and
// returns it, so the list's spelling wins over the typed one; a text the list lacks goes in front
// unless it is empty (an empty text is never added). Returns the text the box should show.
std::string MoveNameToTop(std::vector<std::string>& names, const std::string& text);

// After a successful save with AutoSave on: the place, then the black player, then the white
// player to the front of their lists, the texts taking the lists' spellings. The white box's copy
// of the player list is the window's to renew.
void MoveSavedNamesToTop(std::vector<std::string>& places, std::vector<std::string>& players,
                         GameHeaderTexts& texts);

// A line that, stripped of blanks and control characters at both ends, reads "<appletcode>" in
// any letter case: where the applet code goes.
bool IsTemplateMarker(std::string_view line);
// The page used when the template cannot be read.
std::vector<std::string> DefaultAppletTemplate();
// The template's lines, or the default page when the file cannot be read.
std::vector<std::string> LoadAppletTemplate(const std::filesystem::path& path);
// The template with every marker line replaced by the block's lines; other lines stay as they are.
std::vector<std::string> FillAppletTemplate(const std::vector<std::string>& templateLines,
                                            const std::vector<std::string>& block);
