#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr mode_t NewFileMode = 0666; // narrowed by the user's umask, as for any new file
constexpr mode_t PermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
// As many links as the system itself follows before it calls the chain a loop.
constexpr int MaxLinksFollowed = 40;
constexpr std::size_t ReadChunk = 64 * 1024;

std::optional<struct stat> StatOfName(const fs::path& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

bool IsReadOnly(const struct stat& st)
{
    return (st.st_mode & S_IWUSR) == 0;
}

// Deletes whatever stands at the name, a link itself rather than what it names. A read-only file
// counts as undeletable: the user protected it, and the directory's permissions alone would let
// us throw it away; so does a folder, which is nobody's stale temporary file.
bool DeleteIfPresent(const fs::path& path)
{
    const std::optional<struct stat> st = StatOfName(path);
    if (!st) return errno == ENOENT;
    if (S_ISDIR(st->st_mode) || (!S_ISLNK(st->st_mode) && IsReadOnly(*st))) return false;
    return unlink(path.c_str()) == 0;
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
// deleted again. Never opens anything that is already there, a link included, so nothing is
// overwritten in place and no write is redirected. A given mode is set exactly, past the umask.
bool WriteNewFile(const fs::path& path, std::string_view bytes, std::optional<mode_t> mode)
{
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode);
    if (fd < 0) return false;
    const bool written = (!mode || fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && fsync(fd) == 0;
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

bool ReplaceExisting(const fs::path& path, const struct stat& old, std::string_view bytes)
{
    const fs::path temp = ReplacementPath(path);
    if (!DeleteIfPresent(temp)) return false;
    if (!WriteNewFile(temp, bytes, old.st_mode & PermissionBits)) return false;
    // From here on the new content is safe in the "~" file whatever happens to the target.
    const std::optional<struct stat> now = StatOfName(path);
    if (!now || !S_ISREG(now->st_mode) || IsReadOnly(*now)) return false;
    if (rename(temp.c_str(), path.c_str()) != 0) return false;
    SyncFolderOf(path);
    return true;
}

} // namespace

ReadOnlyFile::~ReadOnlyFile()
{
    Close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : Fd(std::exchange(other.Fd, -1)), FileSize(std::exchange(other.FileSize, 0))
{
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        Close();
        Fd = std::exchange(other.Fd, -1);
        FileSize = std::exchange(other.FileSize, 0);
    }
    return *this;
}

void ReadOnlyFile::Close()
{
    if (Fd >= 0) close(Fd);
    Fd = -1;
    FileSize = 0;
}

ReadOnlyFile::OpenResult ReadOnlyFile::Open(const fs::path& path)
{
    Close();
    // Non-blocking, so that a pipe or a device under the name cannot hang us before it is
    // refused below; for a regular file the flag changes nothing.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? OpenResult::Missing : OpenResult::Refused;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return OpenResult::Refused;
    }
    Fd = fd;
    FileSize = st.st_size;
    return OpenResult::Opened;
}

std::int64_t ReadOnlyFile::Read(void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (Fd >= 0 && done < count) {
        const ssize_t n = read(Fd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return Fd >= 0 ? static_cast<std::int64_t>(done) : -1;
}

std::int64_t ReadOnlyFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (Fd >= 0 && done < count) {
        const ssize_t n = pread(Fd, out + done, count - done, offset + std::int64_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return Fd >= 0 ? static_cast<std::int64_t>(done) : -1;
}

fs::path ReplacementPath(const fs::path& path)
{
    fs::path temp = path;
    temp += "~";
    return temp;
}

std::optional<fs::path> ResolveLinks(const fs::path& path)
{
    fs::path current = path;
    for (int hop = 0; hop <= MaxLinksFollowed; ++hop) {
        const std::optional<struct stat> st = StatOfName(current);
        if (!st || !S_ISLNK(st->st_mode)) return current;
        std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(st->st_size, 0)) +
                                 PATH_MAX);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(n)));
        // A relative link is read from the folder the link stands in.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::nullopt;
}

bool IsReadOnlyFile(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && IsReadOnly(st);
}

bool WriteFileReplacing(const fs::path& path, std::string_view bytes)
{
    const std::optional<fs::path> target = ResolveLinks(path);
    if (!target) return false;
    if (const std::optional<struct stat> old = StatOfName(*target))
        return ReplaceExisting(*target, *old, bytes);
    // A link to nothing is not followed into a new file: where it points was not the user's
    // choice, and it may be somewhere the user never meant to write.
    if (errno != ENOENT || *target != path) return false;
    if (!WriteNewFile(*target, bytes, std::nullopt)) return false;
    SyncFolderOf(*target);
    return true;
}

ReadResult ReadWholeFile(const fs::path& path, std::size_t maxBytes, std::string& out)
{
    ReadOnlyFile file;
    switch (file.Open(path)) {
    case ReadOnlyFile::OpenResult::Missing:
        return ReadResult::Missing;
    case ReadOnlyFile::OpenResult::Refused:
        return ReadResult::Refused;
    case ReadOnlyFile::OpenResult::Opened:
        break;
    }
    std::string bytes;
    // The size is only a hint: the file may grow or shrink while it is read.
    bytes.reserve(
        std::min(static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0)), maxBytes));
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(ReadChunk, maxBytes - bytes.size());
        const std::size_t at = bytes.size();
        bytes.resize(at + want);
        const std::int64_t n = file.Read(bytes.data() + at, want);
        if (n < 0) return ReadResult::Refused;
        bytes.resize(at + static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < want) break; // the end of the file
    }
    out = std::move(bytes);
    return ReadResult::Read;
}

bool ReadFileBytes(const fs::path& path, std::size_t maxBytes, std::string& out)
{
    return ReadWholeFile(path, maxBytes, out) == ReadResult::Read;
}
