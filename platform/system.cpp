#include "platform/system.h"

#include "platform/sjisconv.h"

#include <QDesktopServices>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* ProgramFolderVariable = "VELMORA_PROGRAM_DIR";
constexpr const char* ConfigHomeVariable = "XDG_CONFIG_HOME";
constexpr const char* ConfigHomeInHome = "/.config";
constexpr const char* UserFolderName = "/velmora";
// Settings and name lists are nobody else's business.
constexpr mode_t UserFolderMode = 0700;

// The C runtime's generator of the platform the program comes from.
constexpr std::uint32_t RandomMultiplier = 214013;
constexpr std::uint32_t RandomIncrement = 2531011;
constexpr int RandomShift = 16;

// Atomic, since the worker thread sleeps through it.
std::atomic<SystemServices*> InstalledServices = nullptr;

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string();
    return std::filesystem::current_path(ec).string();
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder()
{
    std::string home = Variable("HOME");
    if (!home.empty()) return WithoutTrailingSeparator(home);
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        home = found->pw_dir;
    return WithoutTrailingSeparator(home);
}

// A relative $XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
std::string ConfigHome(const std::string& home)
{
    const std::string named = Variable(ConfigHomeVariable);
    if (!named.empty() && named.front() == '/') return WithoutTrailingSeparator(named);
    return home.empty() ? std::string() : home + ConfigHomeInHome;
}

bool CanCreateFileIn(const std::string& folder)
{
    std::string probe = folder + "/.velmora-write-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// Creates the folder and the missing ones above it; the ones that exist keep their modes.
void CreateFolders(const std::string& folder)
{
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') continue;
        const std::string prefix = folder.substr(0, end);
        mkdir(prefix.c_str(), UserFolderMode);
    }
}

} // namespace

std::string ProgramFolders::UserFile(const char* name) const
{
    return User + "/" + name;
}

std::string ProgramFolders::PreferredFile(const char* name) const
{
    const std::string own = UserFile(name);
    std::error_code ec;
    if (Shared() && std::filesystem::is_regular_file(own, ec)) return own;
    return Program + "/" + name;
}

ProgramFolders SystemServices::Folders()
{
    ProgramFolders folders;
    folders.Program = folders.User = folders.Documents = ProgramFolder();
    if (CanCreateFileIn(folders.Program)) return folders;

    // Without any home there is no better place than the program folder, whose writes fail
    // quietly, as they always have.
    const std::string home = HomeFolder();
    const std::string config = ConfigHome(home);
    if (config.empty()) return folders;
    folders.User = config + UserFolderName;
    CreateFolders(folders.User);
    folders.Documents = home.empty() ? folders.User : home;
    return folders;
}

std::string SystemServices::ProgramFolder()
{
    const char* named = std::getenv(ProgramFolderVariable);
    if (named != nullptr && *named != '\0') return WithoutTrailingSeparator(named);
    return WithoutTrailingSeparator(ExecutableFolder());
}

CalendarDate SystemServices::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

void SystemServices::SeedRandom(std::uint32_t seed)
{
    RandomState = seed;
}

void SystemServices::Randomize()
{
    SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
}

int SystemServices::Random()
{
    RandomState = RandomState * RandomMultiplier + RandomIncrement;
    return static_cast<int>((RandomState >> RandomShift) & RandomMax);
}

void SystemServices::Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool SystemServices::ShellOpen(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromNativePath(path)));
}

SystemServices& AppSystem()
{
    static SystemServices defaults;
    SystemServices* installed = InstalledServices.load();
    return installed ? *installed : defaults;
}

SystemServices* SetAppSystem(SystemServices* services)
{
    return InstalledServices.exchange(services);
}
