#include "gamefile/fileio.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr mode_t NewFileMode = 0666; // narrowed by the user's umask, as for any new file

// Something of any kind (file, folder, link) stands at the name.
bool NameTaken(const fs::path& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsReadOnly(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Deletes whatever stands at the name. A read-only file counts as undeletable: the user protected
// it, and the directory's permissions alone would let us throw it away.
bool DeleteIfPresent(const fs::path& path)
{
    if (!NameTaken(path)) return true;
    if (IsReadOnly(path)) return false;
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates the file, stores all bytes and flushes them to the disk; on any failure the file is
// deleted again. Never opens a file that is already there, so nothing is overwritten in place.
bool WriteNewFile(const fs::path& path, std::string_view bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed) return true;
    unlink(path.c_str());
    return false;
}

// Makes a finished rename survive a crash; a folder that refuses this costs only that safety.
void SyncFolderOf(const fs::path& path)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool ReplaceExisting(const fs::path& path, std::string_view bytes)
{
    const fs::path temp = ReplacementPath(path);
    if (!DeleteIfPresent(temp)) return false;
    if (!WriteNewFile(temp, bytes)) return false;
    // From here on the new content is safe in the "~" file whatever happens to the target.
    if (IsReadOnly(path)) return false;
    if (rename(temp.c_str(), path.c_str()) != 0) return false;
    SyncFolderOf(path);
    return true;
}

} // namespace

fs::path ReplacementPath(const fs::path& path)
{
    fs::path temp = path;
    temp += "~";
    return temp;
}

bool WriteFileReplacing(const fs::path& path, std::string_view bytes)
{
    if (NameTaken(path)) return ReplaceExisting(path, bytes);
    if (!WriteNewFile(path, bytes)) return false;
    SyncFolderOf(path);
    return true;
}

bool ReadFileBytes(const fs::path& path, std::size_t maxBytes, std::string& out)
{
    // Non-blocking, so that a pipe under the name cannot hang us before it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string bytes;
    char chunk[4096];
    while (ok && bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const ssize_t n = read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    if (ok) out = std::move(bytes);
    return ok;
}

std::string FolderOfPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}
