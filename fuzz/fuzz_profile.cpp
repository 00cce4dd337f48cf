// The settings file reader and writer on any file. Input: one byte choosing the key to write (one
// of the program's own keys, or a section and key taken from the input), the value, a zero byte,
// then the whole settings file:
//     [index] value \0 file            index below the number of keys
//     [index] section \0 key \0 value \0 file
// One write must change that key only: every other key reads as before, the file's other lines
// stay as they were, and writing the same value again changes nothing.

#include "fuzz/fuzz_support.h"
#include "platform/profile.h"
#include "platform/sjis.h"
#include "settings/settings.h"

#include <array>
#include <vector>

namespace {

struct Key {
    std::string_view Section, Name;
};

constexpr std::array<Key, 22> ProgramKeys = {{
    {settings::AutoSaveData.Section, settings::AutoSaveData.Key},
    {settings::Guide.Section, settings::Guide.Key},
    {settings::BoardColor.Section, settings::BoardColor.Key},
    {settings::LoadDir.Section, settings::LoadDir.Key},
    {settings::SaveDir.Section, settings::SaveDir.Key},
    {settings::AplDir.Section, settings::AplDir.Key},
    {settings::BmpDir.Section, settings::BmpDir.Key},
    {settings::AppletVersion.Section, settings::AppletVersion.Key},
    {settings::AppletMode.Section, settings::AppletMode.Key},
    {settings::AppletSWait.Section, settings::AppletSWait.Key},
    {settings::AppletEWait.Section, settings::AppletEWait.Key},
    {settings::AppletPWait.Section, settings::AppletPWait.Key},
    {settings::AppletTWait.Section, settings::AppletTWait.Key},
    {settings::AppletFWait.Section, settings::AppletFWait.Key},
    {settings::AppletNumber.Section, settings::AppletNumber.Key},
    {settings::AppletBDColor.Section, settings::AppletBDColor.Key},
    {settings::AppletBGColor.Section, settings::AppletBGColor.Key},
    {settings::AppletAHColor.Section, settings::AppletAHColor.Key},
    {settings::DataDir.Section, settings::DataDir.Key},
    {settings::SolFile.Section, settings::SolFile.Key},
    {settings::SolEmpty.Section, settings::SolEmpty.Key},
    {settings::SolSelect.Section, settings::SolSelect.Key},
}};

// A default no file can hold (it has a line break), so a missing key is told from any value.
constexpr std::string_view Missing = "\n(missing)";
constexpr std::string_view ValueBlanks = " \t\r\v\f";

std::string_view TakeUntilZero(std::string_view& rest)
{
    const std::size_t zero = rest.find('\0');
    const std::string_view field = rest.substr(0, zero);
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    return field;
}

bool SameName(std::string_view a, std::string_view b)
{
    const auto trim = [](std::string_view s) {
        const std::size_t begin = s.find_first_not_of(ValueBlanks);
        if (begin == std::string_view::npos) return std::string_view();
        return s.substr(begin, s.find_last_not_of(ValueBlanks) - begin + 1);
    };
    return sjis::ToUpperAscii(trim(a)) == sjis::ToUpperAscii(trim(b));
}

// The lines of a file, each without its line feed and a carriage return before it.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// The write replaced at most one line and added at most a blank line, a section line and a key
// line (and a line end after an unfinished last line); every other line is where it was.
void CheckOnlyOneLineChanged(std::string_view before, std::string_view after)
{
    const std::vector<std::string_view> a = LinesOf(before), b = LinesOf(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    FUZZ_CHECK(a.size() - head - tail <= 1);
    FUZZ_CHECK(b.size() - head - tail <= 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("velmora.ini");
    if (size == 0) return 0;
    std::string_view rest = fuzz::BytesOf(data + 1, size - 1);
    Key key;
    if (data[0] < ProgramKeys.size()) {
        key = ProgramKeys[data[0]];
    } else {
        key.Section = TakeUntilZero(rest);
        key.Name = TakeUntilZero(rest);
    }
    const std::string_view value = TakeUntilZero(rest);
    const std::string_view contents = rest;
    file.Write(contents);

    std::vector<std::string> valuesBefore;
    for (const Key& k : ProgramKeys) {
        valuesBefore.push_back(profile::ReadText(file.path(), k.Section, k.Name, Missing));
        const std::string& text = valuesBefore.back();
        FUZZ_CHECK(text == Missing || text.size() <= profile::MaxTextBytes);
        // Below the buffer's size the text is the whole value, which the integer reads too.
        if (text != Missing && text.size() < profile::MaxTextBytes)
            FUZZ_CHECK(profile::ReadInteger(file.path(), k.Section, k.Name, 0) ==
                       profile::ParseInteger(text));
    }

    const bool written = profile::WriteText(file.path(), key.Section, key.Name, value);
    const std::string after = file.Read();
    if (!written) {
        FUZZ_CHECK(after == contents);
        return 0;
    }
    CheckOnlyOneLineChanged(contents, after);

    // The value reads back as written, cut to the buffer, when it has no blanks at its ends.
    const bool plainValue = value.find_first_of(ValueBlanks) != 0 &&
                            (value.empty() || ValueBlanks.find(value.back()) == std::string::npos);
    if (plainValue)
        FUZZ_CHECK(profile::ReadText(file.path(), key.Section, key.Name, Missing) ==
                   sjis::Truncate(value, profile::MaxTextBytes));
    for (std::size_t i = 0; i < ProgramKeys.size(); ++i) {
        const Key& other = ProgramKeys[i];
        if (SameName(other.Section, key.Section) && SameName(other.Name, key.Name)) continue;
        FUZZ_CHECK(profile::ReadText(file.path(), other.Section, other.Name, Missing) ==
                   valuesBefore[i]);
    }

    FUZZ_CHECK(profile::WriteText(file.path(), key.Section, key.Name, value));
    FUZZ_CHECK(file.Read() == after);
    return 0;
}
