#include "settings/appletsettings.h"

#include "settings/settings.h"

#include <charconv>

namespace {

constexpr int LastMoveBit = 1;
constexpr int NextMoveBit = 2;
constexpr int NumberBits = 4;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

TAppletData ReadAppletData(const std::string& iniFile)
{
    return ReadAppletData(profile::Document::Load(iniFile));
}

bool WriteAppletData(const std::string& iniFile, const TAppletData& data)
{
    profile::Document ini = profile::Document::Load(iniFile);
    const bool written = WriteAppletData(ini, data);
    return ini.Save() && written;
}

TAppletData ReadAppletData(const profile::Document& iniFile)
{
    using namespace settings;
    TAppletData data;
    data.Version = AppletVersion.Read(iniFile);
    data.Mode = AppletMode.Read(iniFile);
    data.SWait = AppletSWait.Read(iniFile);
    data.EWait = AppletEWait.Read(iniFile);
    data.PWait = AppletPWait.Read(iniFile);
    data.TWait = AppletTWait.Read(iniFile);
    data.FWait = AppletFWait.Read(iniFile);
    data.Number = AppletNumber.Read(iniFile);
    data.BDColor = AppletBDColor.Read(iniFile);
    data.BGColor = AppletBGColor.Read(iniFile);
    data.AHColor = AppletAHColor.Read(iniFile);
    return data;
}

bool WriteAppletData(profile::Document& iniFile, const TAppletData& data)
{
    using namespace settings;
    bool ok = AppletVersion.Write(iniFile, data.Version);
    ok = AppletMode.Write(iniFile, data.Mode) && ok;
    ok = AppletSWait.Write(iniFile, data.SWait) && ok;
    ok = AppletEWait.Write(iniFile, data.EWait) && ok;
    ok = AppletPWait.Write(iniFile, data.PWait) && ok;
    ok = AppletTWait.Write(iniFile, data.TWait) && ok;
    ok = AppletFWait.Write(iniFile, data.FWait) && ok;
    ok = AppletNumber.Write(iniFile, data.Number) && ok;
    ok = AppletBDColor.Write(iniFile, data.BDColor) && ok;
    ok = AppletBGColor.Write(iniFile, data.BGColor) && ok;
    ok = AppletAHColor.Write(iniFile, data.AHColor) && ok;
    return ok;
}

std::optional<int> ParseWholeNumber(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

TMoveNumberChoice MoveNumberChoice(int number)
{
    const int r = number % NumberBits;
    return {r == LastMoveBit || r == (LastMoveBit | NextMoveBit),
            r == NextMoveBit || r == (LastMoveBit | NextMoveBit)};
}

int NumberOfChoice(const TMoveNumberChoice& choice)
{
    return (choice.LastMove ? LastMoveBit : 0) + (choice.NextMove ? NextMoveBit : 0);
}
