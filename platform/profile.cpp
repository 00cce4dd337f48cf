#include "platform/profile.h"

#include "platform/files.h"
#include "platform/sjis.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace profile {

namespace {

constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view NewFileLineEnd = "\r\n"; // the form the file has on its home platform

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
// never taken for it; npos when there is none. The search for the first one stops there, so a
// long value after the "=" of its line costs nothing.
std::size_t FindChar(std::string_view text, char c, bool last = false)
{
    std::size_t found = std::string_view::npos;
    // Stepping whole characters, pos is always where one starts; c is a single-byte character.
    for (std::size_t pos = 0; pos < text.size(); pos += sjis::CharLength(text, pos)) {
        if (text[pos] != c) continue;
        found = pos;
        if (!last) break;
    }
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

// Changes text in place, so that a large file is not copied for every value; false when the
// value was already there as given.
bool PutValue(std::string& text, std::string_view section, std::string_view key,
              std::string_view value)
{
    const std::string_view eol = LineEndOf(text);
    const Place place = Locate(text, section, key);
    if (place.keyFound) {
        const std::size_t length = place.valueEnd - place.valueBegin;
        if (std::string_view(text).substr(place.valueBegin, length) == value) return false;
        text.replace(place.valueBegin, length, value);
        return true;
    }
    std::string lines;
    if (!place.sectionFound) {
        if (!text.empty() && !LastLineBlank(text)) lines += eol; // a blank line before the section
        lines += "[" + std::string(Trim(section)) + "]" + std::string(eol);
    }
    lines += std::string(Trim(key)) + "=" + std::string(value) + std::string(eol);
    const std::size_t at = place.sectionFound ? place.insertAt : text.size();
    if (at == text.size() && !text.empty() && text.back() != '\n') lines.insert(0, eol);
    text.insert(at, lines);
    return true;
}

} // namespace

Document Document::Load(std::string file)
{
    Document doc;
    doc.State = ReadWholeFile(file, std::numeric_limits<std::size_t>::max(), doc.Text);
    if (doc.State != ReadResult::Read) doc.Text.clear();
    doc.File = std::move(file);
    return doc;
}

std::optional<std::string> Document::FindValue(std::string_view section, std::string_view key) const
{
    return profile::FindValue(Text, section, key);
}

int Document::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = FindValue(section, key);
    return value ? ParseInteger(*value) : defaultValue;
}

std::string Document::ReadText(std::string_view section, std::string_view key,
                               std::string_view defaultText) const
{
    const std::optional<std::string> value = FindValue(section, key);
    return sjis::Truncate(value ? std::string_view(*value) : defaultText, MaxTextBytes);
}

bool Document::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    if (State == ReadResult::Refused || !ValidNames(section, key) || HoldsLineBreak(value))
        return false;
    if (PutValue(Text, section, key, value)) Changed = true;
    return true;
}

bool Document::Save()
{
    if (State == ReadResult::Refused) return false;
    if (!Changed) return true;
    // Settings are written again at every close: a read-only file just keeps what it has.
    if (IsReadOnlyFile(File) || !WriteFileReplacing(File, Text)) return false;
    State = ReadResult::Read;
    Changed = false;
    return true;
}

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
    return Document::Load(file).ReadInteger(section, key, defaultValue);
}

std::string ReadText(const std::string& file, std::string_view section, std::string_view key,
                     std::string_view defaultText)
{
    return Document::Load(file).ReadText(section, key, defaultText);
}

bool WriteText(const std::string& file, std::string_view section, std::string_view key,
               std::string_view value)
{
    Document doc = Document::Load(file);
    return doc.WriteText(section, key, value) && doc.Save();
}

} // namespace profile
