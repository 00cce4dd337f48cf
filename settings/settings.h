#pragma once

#include "platform/profile.h"

#include <climits>
#include <string>
#include <string_view>

// Every key of "velmora.ini", declared once with its section, form and default, and read and
// written only through these declarations. Each read with a file's name goes to the file and each
// such write changes it at once; a window reading or writing several keys in one go uses a
// profile::Document, read once and saved once (see platform/profile.h). A write that fails is
// ignored by the callers that say so.
namespace settings {

// In the user's folder (see platform/system.h).
inline constexpr const char* SettingsFileName = "velmora.ini";

// An integer, written as decimal text; a value read outside Min .. Max is taken as the nearer end.
struct IntSetting {
    std::string_view Section, Key;
    int Default;
    int Min = INT_MIN, Max = INT_MAX;
    int Read(const std::string& iniFile) const;
    bool Write(const std::string& iniFile, int value) const;
    int Read(const profile::Document& ini) const;
    bool Write(profile::Document& ini, int value) const;
};

// An integer that is on when not 0, written as "1" or "0".
struct FlagSetting {
    std::string_view Section, Key;
    bool Default;
    bool Read(const std::string& iniFile) const;
    bool Write(const std::string& iniFile, bool on) const;
    bool Read(const profile::Document& ini) const;
    bool Write(profile::Document& ini, bool on) const;
};

// A text of at most 255 bytes. A default of its own, or, for folders and paths that depend on
// where the program lives, one the caller hands over.
struct TextSetting {
    std::string_view Section, Key;
    std::string_view Default;
    std::string Read(const std::string& iniFile) const { return Read(iniFile, Default); }
    std::string Read(const std::string& iniFile, std::string_view defaultText) const;
    bool Write(const std::string& iniFile, std::string_view value) const;
    std::string Read(const profile::Document& ini) const { return Read(ini, Default); }
    std::string Read(const profile::Document& ini, std::string_view defaultText) const;
    bool Write(profile::Document& ini, std::string_view value) const;
};

inline constexpr FlagSetting AutoSaveData{"Option", "AutoSaveData", true};
inline constexpr FlagSetting Guide{"Option", "Guide", true};
inline constexpr IntSetting BoardColor{"Option", "BoardColor", 16750848};
// The exact analysis: on or off, the most empty squares it solves, the solver's table in
// megabytes and its threads (0: every core).
inline constexpr FlagSetting Analysis{"Option", "Analysis", false};
inline constexpr IntSetting AnalysisEmpties{"Option", "AnalysisEmpties", 22, 1, 30};
// The same limit on the two 10 x 10 boards, whose endgames take longer.
inline constexpr IntSetting AnalysisEmpties10{"Option", "AnalysisEmpties10", 16, 1, 30};
inline constexpr IntSetting AnalysisTable{"Option", "AnalysisTable", 64, 64, 256};
inline constexpr IntSetting AnalysisThreads{"Option", "AnalysisThreads", 0, 0, 256};
// The review of a game: a move that loses at least this many discs against the best is a mistake.
inline constexpr IntSetting MistakeLoss{"Option", "MistakeLoss", 4, 1, 64};
// The windows' language: 0 Japanese, 1 English (platform/language.h); read at the start.
inline constexpr IntSetting DisplayLanguage{"Option", "Language", 0, 0, 1};
// The midgame estimates before the exact limit: the depth (plies) the board deepens to and the
// review searches at. 12 keeps the review of a 60-move game within a minute on this machine
// under load (bench_gamereview: 31 s at 12, 67 s at 13).
inline constexpr IntSetting AnalysisDepth{"Option", "AnalysisDepth", 12, 1, 30};

// The main window's size as the user left it; 0 (or anything smaller than the board needs) opens
// it at the smallest size that holds the board.
inline constexpr IntSetting MainWidth{"Window", "MainWidth", 0, 0, 16384};
inline constexpr IntSetting MainHeight{"Window", "MainHeight", 0, 0, 16384};

// Folders of the file dialogs; their default is the program's folder, or the user's home folder
// when the program folder is not the user's.
inline constexpr TextSetting LoadDir{"File", "LoadDir", ""};
inline constexpr TextSetting SaveDir{"File", "SaveDir", ""};
inline constexpr TextSetting AplDir{"File", "AplDir", ""};
inline constexpr TextSetting BmpDir{"File", "BmpDir", ""};

inline constexpr IntSetting AppletVersion{"Applet", "Version", 1};
inline constexpr IntSetting AppletMode{"Applet", "Mode", 1};
inline constexpr IntSetting AppletSWait{"Applet", "SWait", 1500};
inline constexpr IntSetting AppletEWait{"Applet", "EWait", 2000};
inline constexpr IntSetting AppletPWait{"Applet", "PWait", 1000};
inline constexpr IntSetting AppletTWait{"Applet", "TWait", 100};
inline constexpr IntSetting AppletFWait{"Applet", "FWait", 50};
inline constexpr IntSetting AppletNumber{"Applet", "Number", 3};
inline constexpr TextSetting AppletBDColor{"Applet", "BDColor", "00e000"};
inline constexpr TextSetting AppletBGColor{"Applet", "BGColor", "ffc800"};
inline constexpr TextSetting AppletAHColor{"Applet", "AHColor", "0000ff"};

// Folder of the game database, written with a trailing separator; default the program's folder.
inline constexpr TextSetting DataDir{"Database", "DataDir", ""};

// The problem window; "SolFile" defaults to "vprob.db" in the program's folder.
inline constexpr TextSetting SolFile{"Solitaire", "SolFile", ""};
inline constexpr IntSetting SolEmpty{"Solitaire", "Empty", 8};
inline constexpr IntSetting SolSelect{"Solitaire", "Select", 0};

} // namespace settings
