#pragma once

#include <cstdint>
#include <string>

// The services of the operating system that the windows use and a test wants to fix: the
// program's folder, today's date, the pseudo-random generator, sleeping and opening a document
// with the desktop's default program. Windows reach them through AppSystem(); a test derives from
// SystemServices, overrides what it fixes, and installs its object with SetAppSystem.
//
// Paths are std::string with "/" separators, in the file system's encoding.

// Where the program's files are for the user who runs it. The program folder holds what is only
// read: readme.txt, the shipped velapl.dat and vprob.db. The settings file and the name lists go to
// the user folder, which is the program folder itself whenever the user can write there (a copy
// unpacked in a home folder, the build folder, VELMORA_PROGRAM_DIR); an installation that belongs
// to root instead keeps each user's files in $XDG_CONFIG_HOME/velmora (~/.config/velmora), so
// nothing a user sets is lost at the next start.
struct ProgramFolders {
    std::string Program;
    std::string User;
    // The file dialogs' folder until the settings name one: the program folder when it is the
    // user's too, else the user's home folder, where games can be saved.
    std::string Documents;

    bool Shared() const { return User != Program; }
    // The path of a file the program writes: in the user folder.
    std::string UserFile(const char* name) const;
    // The path of a shipped file the user may replace with a copy of their own in the user folder:
    // that copy when it is there, else the shipped one.
    std::string PreferredFile(const char* name) const;
};

struct CalendarDate {
    int Year = 0;
    int Month = 0;   // 1 to 12
    int Day = 0;     // 1 to 31
    int Weekday = 0; // 0 = Sunday to 6 = Saturday
};

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The folder of the program's executable without a trailing separator. The environment
    // variable VELMORA_PROGRAM_DIR, when set and not empty, names it instead (tests, portable
    // installs).
    virtual std::string ProgramFolder();

    // The one rule for where the files go (see ProgramFolders). The program folder counts as the
    // user's when a file can be created in it, tried for real: the file's mode alone says nothing
    // for root, a read-only mount or an access list. The user folder is created when it is chosen
    // and missing.
    virtual ProgramFolders Folders();

    // The local date.
    virtual CalendarDate Today();

    // The platform's standard generator: values 0 to 32767, the same sequence for the same seed.
    // It starts as if seeded with 1. For the GUI thread only.
    virtual void SeedRandom(std::uint32_t seed);
    virtual void Randomize(); // seeds with the current time
    virtual int Random();

    // May be called from the worker thread.
    virtual void Sleep(int milliseconds);

    // Asks the desktop to open the file with its default program; true when that was started.
    virtual bool ShellOpen(const std::string& path);

private:
    std::uint32_t RandomState = 1;
};

inline constexpr int RandomMax = 32767;

SystemServices& AppSystem();

// Makes services the ones windows use (nullptr: the default ones again) and returns the previous
// setting.
SystemServices* SetAppSystem(SystemServices* services);
