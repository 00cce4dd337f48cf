#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Shift-JIS (code page 932) byte strings: a lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte
// with it, and that trail byte may look like an ASCII letter, digit or backslash. Every scan over
// stored text steps whole characters with these helpers, so a trail byte is never read as a
// character of its own or cut off from its lead byte.
namespace sjis {

inline bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length in bytes of the character that starts at text[pos]: 2 for a lead byte that has a byte
// after it, else 1 (a lead byte at the very end stands alone).
inline std::size_t CharLength(std::string_view text, std::size_t pos)
{
    return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

// The longest prefix of text of at most maxBytes bytes that ends on a character boundary.
std::string Truncate(std::string_view text, std::size_t maxBytes);

// Upper-cases the ASCII letters a-z that are characters of their own; double-byte characters
// stay as they are.
std::string ToUpperAscii(std::string_view text);

// Calls fn(pos, length) for every character of text, in order.
template <class Fn> void ForEachChar(std::string_view text, Fn&& fn)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = CharLength(text, pos);
        fn(pos, len);
        pos += len;
    }
}

} // namespace sjis
