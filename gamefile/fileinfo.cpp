#include "gamefile/fileinfo.h"

#include "engine/gameboard.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view GameExtension = ".vgr";
constexpr std::string_view ColumnChars = "ABCDEFGHIJ";
// Row 10 has one character like the others, so every move takes two.
constexpr std::string_view RowChars = "1234567890";
constexpr std::string_view UnknownSquare = "??";

constexpr std::array<std::string_view, 3> BoardTypeNames = {"スタンダード", "パーフェクト",
                                                            "オクト"};
constexpr std::array<std::string_view, 3> StartSetupNames = {"クロス", "パラレル", "オリジナル"};
constexpr std::string_view OtherSetupName = "その他";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <std::size_t N> std::string NameAt(const std::array<std::string_view, N>& names, int i)
{
    return i >= 0 && i < static_cast<int>(N) ? std::string(names[i]) : std::string();
}

} // namespace

bool IsGameFileName(std::string_view name)
{
    if (name.size() < GameExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - GameExtension.size());
    return std::equal(tail.begin(), tail.end(), GameExtension.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
}

std::string FirstMovesText(int boardType, const std::vector<uint8_t>& squares)
{
    const int width = TGameBoard::SideOf(boardType);
    std::string text;
    for (int i = 0; i < fileinfo::ListedMoves && i < static_cast<int>(squares.size()); ++i) {
        const int square = squares[i];
        if (square == gamefile::NoMove) break;
        if (square >= width * width) {
            text += UnknownSquare;
            continue;
        }
        text += ColumnChars[square % width];
        text += RowChars[square / width];
    }
    return text;
}

std::string ScoreText(int blackCount, int whiteCount)
{
    return std::to_string(blackCount) + "-" + std::to_string(whiteCount);
}

std::string BoardTypeName(int boardType)
{
    return NameAt(BoardTypeNames, boardType);
}

std::string StartSetupName(int startSetup)
{
    const std::string name = NameAt(StartSetupNames, startSetup);
    return name.empty() ? std::string(OtherSetupName) : name;
}

bool ReadGameFileSummary(const fs::path& path, GameFileSummary& out)
{
    GameRecordFile record;
    if (!ReadGameFile(path, record)) return false;
    out.FileName = path.filename().string();
    out.Moves = FirstMovesText(record.BoardType, record.Squares);
    out.Texts = std::move(record.Texts);
    out.BlackCount = record.BlackCount;
    out.WhiteCount = record.WhiteCount;
    out.BoardType = record.BoardType;
    out.StartSetup = record.StartSetup;
    return true;
}

std::vector<GameFileSummary> ScanGameFolder(const fs::path& folder)
{
    std::vector<GameFileSummary> rows;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!IsGameFileName(it->path().filename().string())) continue;
        GameFileSummary row;
        if (ReadGameFileSummary(it->path(), row)) rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> SubFolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!name.starts_with('.') && it->is_directory(typeError)) names.push_back(std::move(name));
    }
    return names;
}

std::string NearestExistingFolder(const std::string& folder)
{
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(folder), ec).lexically_normal();
    if (ec) return "/";
    while (!fs::is_directory(path, ec) && path.has_relative_path()) path = path.parent_path();
    std::string text = path.string();
    while (text.size() > 1 && text.ends_with('/')) text.pop_back();
    return text.empty() ? "/" : text;
}

std::string PathInFolder(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with('/')) path += '/';
    path += name;
    return path;
}
