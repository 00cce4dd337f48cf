#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether the options dialog takes name into a list of the player or place names: not when it is
// empty or when the list already holds it, letter case of the Latin letters aside (Shift-JIS
// bytes, so a trail byte is never taken for a letter).
bool CanAddName(const std::vector<std::string>& names, std::string_view name);
