#include "gamefile/datafiles.h"

#include "gamefile/fileio.h"
#include "gamefile/gamerecord.h"
#include "platform/sjis.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view MarkerText = "<APPLETCODE>"; // compared after upper-casing

// Blanks and control characters; none of them can be the trail byte of a double-byte character,
// so stripping them from the end never splits one.
bool IsBlankOrControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F;
}

std::string_view Strip(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sjis::ToUpperAscii(a) == sjis::ToUpperAscii(b);
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = text.substr(end, LineBreak.size()) == LineBreak ? end + LineBreak.size() : end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += LineBreak;
    }
    return text;
}

bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines)
{
    std::string bytes;
    if (!ReadFileBytes(path, std::numeric_limits<std::size_t>::max(), bytes)) return false;
    lines = SplitLines(bytes);
    return true;
}

bool WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return WriteFileReplacing(path, JoinLines(lines));
}

std::vector<std::string> LoadNameList(const std::filesystem::path& path)
{
    std::vector<std::string> names;
    if (!ReadTextLines(path, names)) return {std::string()};
    return names;
}

bool SaveNameList(const std::filesystem::path& path, const std::vector<std::string>& names)
{
    return WriteTextLines(path, names);
}

std::string MoveNameToTop(std::vector<std::string>& names, const std::string& text)
{
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return SameIgnoringCase(name, text);
    });
    if (found != names.end()) {
        std::rotate(names.begin(), found, found + 1);
        return names.front();
    }
    if (!text.empty()) names.insert(names.begin(), text);
    return text;
}

void MoveSavedNamesToTop(std::vector<std::string>& places, std::vector<std::string>& players,
                         GameHeaderTexts& texts)
{
    texts.PlaceText = MoveNameToTop(places, texts.PlaceText);
    texts.BlackName = MoveNameToTop(players, texts.BlackName);
    texts.WhiteName = MoveNameToTop(players, texts.WhiteName);
}

bool IsTemplateMarker(std::string_view line) { return SameIgnoringCase(Strip(line), MarkerText); }

std::vector<std::string> DefaultAppletTemplate() { return {"<HTML>", "<APPLETCODE>", "</HTML>"}; }

std::vector<std::string> LoadAppletTemplate(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines)) return DefaultAppletTemplate();
    return lines;
}

std::vector<std::string> FillAppletTemplate(const std::vector<std::string>& templateLines,
                                            const std::vector<std::string>& block)
{
    std::vector<std::string> page;
    for (const std::string& line : templateLines) {
        if (IsTemplateMarker(line))
            page.insert(page.end(), block.begin(), block.end());
        else
            page.push_back(line);
    }
    return page;
}
