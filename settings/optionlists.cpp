#include "settings/optionlists.h"

#include "platform/sjis.h"

#include <algorithm>

bool CanAddName(const std::vector<std::string>& names, std::string_view name)
{
    if (name.empty()) return false;
    const std::string key = sjis::ToUpperAscii(name);
    return std::none_of(names.begin(), names.end(), [&](const std::string& listed) {
        return listed.size() == name.size() && sjis::ToUpperAscii(listed) == key;
    });
}
