#include "platform/profile.h"

#include "platform/sjis.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace profile {

namespace {

constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view NewFileLineEnd = "\r\n"; // the form the file has on its home platform
constexpr char ReplacementSuffix = '~';
constexpr mode_t NewFileMode = 0666; // narrowed by the user's umask

std::string_view Trim(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(Blanks);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(Blanks) - begin + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    return sjis::ToUpperAscii(Trim(a)) == sjis::ToUpperAscii(Trim(b));
}

// Position of the first (or last) single-byte character c, so that a trail byte equal to it is
// never taken for it; npos when there is none.
std::size_t FindChar(std::string_view text, char c, bool last = false)
{
    std::size_t found = std::string_view::npos;
    sjis::ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        if (len == 1 && text[pos] == c && (last || found == std::string_view::npos)) found = pos;
    });
    return found;
}

// One line of the file: [begin, end) is its content without the line end, next is where the
// following line starts (the file's size after the last line).
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

template <class Fn> void ForEachLine(std::string_view text, Fn&& fn)
{
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t feed = text.find('\n', begin);
        const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        if (end > begin && text[end - 1] == '\r') --end;
        if (!fn(Line{begin, end, next})) return;
        begin = next;
    }
}

// The name of a "[Name]" line (blanks trimmed), or nothing for any other line. Like the platform,
// the name runs to the last "]", or to the end of the line when there is none.
std::optional<std::string_view> SectionName(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    const std::string_view inner = trimmed.substr(1);
    return Trim(inner.substr(0, FindChar(inner, ']', true)));
}

// Where a key and its section stand in the file. valueBegin is just after the "=" of the key's
// line and valueEnd the end of that line's content; insertAt is the start of the line after the
// last non-blank line of the section, where a new key goes.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t insertAt = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

Place Locate(std::string_view text, std::string_view section, std::string_view key)
{
    Place place;
    ForEachLine(text, [&](const Line& line) {
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        if (const auto name = SectionName(content)) {
            if (place.sectionFound) return false; // only the first section of the name counts
            place.sectionFound = SameName(*name, section);
            place.insertAt = line.next;
            return true;
        }
        if (!place.sectionFound || Trim(content).empty()) return true;
        place.insertAt = line.next;
        const std::size_t equals = FindChar(content, '=');
        if (equals == std::string_view::npos || !SameName(content.substr(0, equals), key)) {
            return true;
        }
        place.keyFound = true;
        place.valueBegin = line.begin + equals + 1;
        place.valueEnd = line.end;
        return false;
    });
    return place;
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    if (Trim(section).empty() || Trim(key).empty()) return std::nullopt;
    const Place place = Locate(text, section, key);
    if (!place.keyFound) return std::nullopt;
    return std::string(Trim(text.substr(place.valueBegin, place.valueEnd - place.valueBegin)));
}

enum class FileState { Read, Missing, Unreadable };

FileState ReadWholeFile(const std::string& file, std::string& out)
{
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return FileState::Missing;
    if (ec || status.type() != fs::file_type::regular) return FileState::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileState::Unreadable;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return in.bad() ? FileState::Unreadable : FileState::Read;
}

std::optional<std::string> ReadValue(const std::string& file, std::string_view section,
                                     std::string_view key)
{
    std::string text;
    if (ReadWholeFile(file, text) != FileState::Read) return std::nullopt;
    return FindValue(text, section, key);
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A lead byte at the end of a name would take the "]" or "=" written after it as its trail byte,
// and the name would not be found again.
bool EndsWithLoneLeadByte(std::string_view name)
{
    bool lone = false;
    sjis::ForEachChar(name, [&](std::size_t pos, std::size_t len) {
        lone = len == 1 && sjis::IsLeadByte(static_cast<unsigned char>(name[pos]));
    });
    return lone;
}

// A name that would be read back as something else, or that would break the file's lines.
bool ValidNames(std::string_view section, std::string_view key)
{
    const std::string_view trimmedSection = Trim(section), trimmedKey = Trim(key);
    return !trimmedSection.empty() && !trimmedKey.empty() && !HoldsLineBreak(section) &&
           !HoldsLineBreak(key) && trimmedKey.front() != '[' &&
           FindChar(key, '=') == std::string_view::npos && !EndsWithLoneLeadByte(trimmedSection) &&
           !EndsWithLoneLeadByte(trimmedKey);
}

std::string_view LineEndOf(std::string_view text)
{
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos) return NewFileLineEnd;
    return feed > 0 && text[feed - 1] == '\r' ? std::string_view("\r\n") : std::string_view("\n");
}

bool LastLineBlank(std::string_view text)
{
    std::size_t lastBegin = 0;
    ForEachLine(text, [&](const Line& line) {
        lastBegin = line.begin;
        return true;
    });
    return Trim(text.substr(lastBegin)).empty();
}

std::string WithNewValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const std::string_view eol = LineEndOf(text);
    const Place place = Locate(text, section, key);
    std::string out(text);
    if (place.keyFound) {
        out.replace(place.valueBegin, place.valueEnd - place.valueBegin, value);
        return out;
    }
    std::string lines;
    if (!place.sectionFound) {
        if (!out.empty() && !LastLineBlank(out)) lines += eol; // a blank line before the section
        lines += "[" + std::string(Trim(section)) + "]" + std::string(eol);
    }
    lines += std::string(Trim(key)) + "=" + std::string(value) + std::string(eol);
    const std::size_t at = place.sectionFound ? place.insertAt : out.size();
    if (at == out.size() && !out.empty() && out.back() != '\n') lines.insert(0, eol);
    out.insert(at, lines);
    return out;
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

// The new content goes to a file beside the old one first and replaces it by a rename, which the
// file system does in one step. A file without its owner's write permission is read-only and stays.
bool ReplaceFile(const std::string& file, std::string_view bytes)
{
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) return false;
    const std::string temp = file + ReplacementSuffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NewFileMode);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temp.c_str(), file.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int ParseInteger(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= ' ') ++pos;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    std::uint32_t value = 0; // unsigned, so that a long number wraps instead of overflowing
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

int ReadInteger(const std::string& file, std::string_view section, std::string_view key,
                int defaultValue)
{
    const std::optional<std::string> value = ReadValue(file, section, key);
    return value ? ParseInteger(*value) : defaultValue;
}

std::string ReadText(const std::string& file, std::string_view section, std::string_view key,
                     std::string_view defaultText)
{
    const std::optional<std::string> value = ReadValue(file, section, key);
    return sjis::Truncate(value ? std::string_view(*value) : defaultText, MaxTextBytes);
}

bool WriteText(const std::string& file, std::string_view section, std::string_view key,
               std::string_view value)
{
    if (!ValidNames(section, key) || HoldsLineBreak(value)) return false;
    std::string text;
    if (ReadWholeFile(file, text) == FileState::Unreadable) return false;
    const std::string updated = WithNewValue(text, section, key, value);
    if (updated == text && fs::exists(file)) return true;
    return ReplaceFile(file, updated);
}

} // namespace profile
