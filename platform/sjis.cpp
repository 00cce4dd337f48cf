#include "platform/sjis.h"

namespace sjis {

std::string Truncate(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t len = CharLength(text, end);
        if (end + len > maxBytes) break;
        end += len;
    }
    return std::string(text.substr(0, end));
}

std::string ToUpperAscii(std::string_view text)
{
    std::string out(text);
    ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        if (len == 1 && out[pos] >= 'a' && out[pos] <= 'z')
            out[pos] = static_cast<char>(out[pos] - 32);
    });
    return out;
}

} // namespace sjis
