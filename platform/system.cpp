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

namespace {

constexpr const char* ProgramFolderVariable = "VELMORA_PROGRAM_DIR";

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

} // namespace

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
