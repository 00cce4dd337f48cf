#include "export/appletblock.h"

#include "engine/gameboard.h"
#include "gamefile/datafiles.h"

#include <array>
#include <cstdint>

namespace {

constexpr int Side = 8;
constexpr int Squares = Side * Side;
constexpr const char* AppletLine20 = R"(<APPLET CODE="Quoril.class" WIDTH="266" HEIGHT="296">)";
constexpr const char* AppletLine301 = "<APPLET CODE=Quoril.class WIDTH=298 HEIGHT=310>";
constexpr const char* AppletEnd = "</APPLET>";
constexpr const char* TensDigits = " 123456789";
constexpr const char* UnitDigits = "0123456789";

enum Mode { AutoReplay = 0, ManualReplay = 1, RecordDisplay = 2 };

std::string Param(const std::string& name, const std::string& value)
{
    return "<PARAM NAME=\"" + name + "\" VALUE=\"" + value + "\">";
}

std::string Param(const std::string& name, int value)
{
    return Param(name, std::to_string(value));
}

void AddWaits(std::vector<std::string>& block, const TAppletData& data, bool startAndEnd)
{
    if (startAndEnd) {
        block.push_back(Param("SWait", data.SWait));
        block.push_back(Param("EWait", data.EWait));
        block.push_back(Param("PWait", data.PWait));
    }
    block.push_back(Param("TWait", data.TWait));
    block.push_back(Param("FWait", data.FWait));
}

void AddOpening301(std::vector<std::string>& block, const TGameBoard& game, const TAppletData& data)
{
    const int first = game.SideToMoveAt(0);
    const std::string letter = first == 1 ? "B" : "W";
    switch (data.Mode) {
    case AutoReplay:
    case ManualReplay:
        AddWaits(block, data, data.Mode == AutoReplay);
        block.push_back(Param("Color", letter));
        block.push_back(Param("Number", data.Number));
        break;
    case RecordDisplay:
        // The record display takes the colour as its number, not as a letter.
        block.push_back(Param("Color", first));
        break;
    default:
        break;
    }
}

} // namespace

std::vector<std::string> BoardLines(const TGameBoard& game)
{
    std::array<uint8_t, TGameBoard::MaxCells> cells{};
    game.GetStartBoard(cells.data());
    std::array<int, Squares> numbers{};
    for (int n = 0; n < game.GetMoveCount(); ++n) {
        const int square = game.MoveAt(n);
        if (square >= 0 && square < Squares) numbers[square] = n + 1;
    }

    std::vector<std::string> lines;
    for (int r = 0; r < Side; ++r) {
        std::string text = "|";
        for (int c = 0; c < Side; ++c) {
            const int i = r * Side + c;
            if (cells[i] == 1)
                text += "##";
            else if (cells[i] != 0)
                text += "()";
            else if (numbers[i] >= 1) {
                text += TensDigits[numbers[i] / 10 % 10];
                text += UnitDigits[numbers[i] % 10];
            } else
                text += "  ";
            text += "|";
        }
        lines.push_back(text);
    }
    return lines;
}

std::vector<std::string> BuildAppletBlock(const TGameBoard& game, const TAppletData& data)
{
    std::vector<std::string> block;
    if (data.Version == 1) {
        block.push_back(AppletLine301);
        block.push_back(Param("Mode", data.Mode));
        AddOpening301(block, game, data);
    } else {
        block.push_back(AppletLine20);
        block.push_back(Param("Mode", data.Mode));
        AddWaits(block, data, true);
    }
    const std::vector<std::string> rows = BoardLines(game);
    for (std::size_t r = 0; r < rows.size(); ++r)
        block.push_back(Param("Line" + std::to_string(r + 1), rows[r]));
    block.push_back(AppletEnd);
    return block;
}

std::string AppletBlockText(const TGameBoard& game, const TAppletData& data)
{
    return JoinLines(BuildAppletBlock(game, data));
}

bool WriteAppletPage(const std::filesystem::path& pagePath,
                     const std::filesystem::path& templatePath, const TGameBoard& game,
                     const TAppletData& data)
{
    const std::vector<std::string> page =
        FillAppletTemplate(LoadAppletTemplate(templatePath), BuildAppletBlock(game, data));
    return WriteTextLines(pagePath, page);
}
