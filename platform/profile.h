#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The settings file in the Windows private-profile form: a "[Section]" line opens a section, and
// each "Key=Value" line under it holds one value, all in Shift-JIS. Section and key names match
// without regard to the case of ASCII letters; blanks around names and values do not count.
// Only the first section of a name is looked at, and in it the first line of a key.
//
// There is no cache: every read parses the file as it is on the disk, and every write changes it
// at once. A missing or unreadable file reads as if every key were missing. A write touches only
// the value it replaces (or the line it adds) and keeps every other byte of the file, comments and
// line ends included; it replaces the file in one step, so a crash leaves either the old or the
// new file, never neither.
//
//     const int guide = profile::ReadInteger(iniFile, "Option", "Guide", 1);
//     profile::WriteText(iniFile, "Option", "Guide", guide ? "1" : "0");
namespace profile {

// A text value is read as into a 256-byte buffer with its terminating zero: at most this many
// bytes, and never the lead byte of a double-byte character without its trail byte.
inline constexpr std::size_t MaxTextBytes = 255;

// The value as an integer (see ParseInteger); defaultValue when the file, the section or the key
// is missing. A key that is present with an empty value reads as 0.
int ReadInteger(const std::string& file, std::string_view section, std::string_view key,
                int defaultValue);

// The value cut to MaxTextBytes; defaultText (cut the same way) when the key is missing. A key that
// is present with an empty value reads as the empty text.
std::string ReadText(const std::string& file, std::string_view section, std::string_view key,
                     std::string_view defaultText);

// Sets the value, creating the file, the section or the key as needed. False when the file cannot
// be read or replaced, or when a name is empty or a name or the value holds a line break or a zero
// byte (which would add lines of their own to the file); the file is then unchanged.
bool WriteText(const std::string& file, std::string_view section, std::string_view key,
               std::string_view value);

// Reads an integer the way the Windows profile functions do: blanks and control characters first
// are skipped, then an optional "+" or "-", then the decimal digits up to the first other
// character; no digit gives 0. Values beyond 32 bits wrap around modulo 2^32 as there.
int ParseInteger(std::string_view text);

} // namespace profile
