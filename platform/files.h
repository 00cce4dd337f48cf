#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing the files the program touches, for every part of it: game records, name
// lists, the settings file, the template, problem files, WTHOR files and exported pictures. Paths
// are byte strings of the file system, taken as they are; nothing here converts them.
//
// Reading never waits on what stands under a name: a file is opened without blocking and refused
// unless it is a regular file (a pipe, a device or a folder is refused before a byte is read).
//
// WriteFileReplacing never leaves the user with neither the old nor the new content, and no link
// that someone else planted can send the write elsewhere:
//  - a name that is a symbolic link is followed to the file it finally names, and that file is
//    written (its temporary file beside it), so the link stays a link; a link that leads nowhere
//    (to nothing, or round in a loop) fails the write;
//  - an existing file is replaced by writing its new content under the name followed by "~",
//    flushing that to the disk and renaming it over the old one, which the file system does in one
//    step. The "~" file is created exclusively and never through a link: whatever stood there
//    before (a stale file, a symbolic or hard link) is removed first, and should anything appear
//    there again meanwhile the write fails instead of opening it;
//  - the new file gets the old one's permission bits; a file written new gets the usual ones
//    (0666 narrowed by the umask);
//  - a stale "~" file that cannot be deleted (read-only, or a folder) fails the write before
//    anything is written;
//  - a target that cannot be replaced fails the write and leaves the complete new content in the
//    "~" file beside it. A target whose mode has no owner write bit counts as read-only and is
//    never replaced, whoever runs the program (the mode is checked, not access(), so root obeys it
//    too); nor is a target that is no regular file.
// A path where nothing exists yet is written directly; a failed or short write deletes what was
// written, so no half file is left behind.

// A file opened for reading; closes itself.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    enum class OpenResult { Opened, Missing, Refused };
    // Opens a regular file; Missing when nothing is at the name, Refused for anything else that
    // keeps it from being read (permissions, no regular file). On failure this object is closed.
    OpenResult Open(const std::filesystem::path& path);
    bool IsOpen() const { return Fd >= 0; }
    void Close();

    // The size when it was opened.
    std::int64_t Size() const { return FileSize; }
    // Reads up to count bytes from where the last read ended; the bytes read, fewer at the end of
    // the file, -1 on an error.
    std::int64_t Read(void* buffer, std::size_t count);
    // The same at a given offset, leaving the position of Read alone.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
    // Exactly count bytes from the current position, else false.
    bool ReadExactly(void* buffer, std::size_t count)
    {
        return Read(buffer, count) == std::int64_t(count);
    }

private:
    int Fd = -1;
    std::int64_t FileSize = 0;
};

// The name of the temporary file that stands in for `path` while it is replaced.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// The file a path finally names: the path itself unless it is a symbolic link, else the end of
// its chain of links (which may not exist yet). Nothing for a chain that does not end (a loop).
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path);

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Whether the file a path names (through links) is there and read-only by its mode, so that
// WriteFileReplacing would refuse it. A writer whose new content is not worth keeping asks first,
// so that no "~" file is left beside such a file.
bool IsReadOnlyFile(const std::filesystem::path& path);

// Reads at most maxBytes bytes from the start of a regular file into out. False when the file
// cannot be opened or read or is no regular file (a folder, a device, a pipe); out is then
// unchanged.
bool ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

// The same, telling a missing file from one that is there but cannot be read.
enum class ReadResult { Read, Missing, Refused };
ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);
