#pragma once

#include "platform/files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The settings file in the Windows private-profile form: a "[Section]" line opens a section, and
// each "Key=Value" line under it holds one value, all in Shift-JIS. Section and key names match
// without regard to the case of ASCII letters; blanks around names and values do not count.
// Only the first section of a name is looked at, and in it the first line of a key.
//
// The free functions keep no cache: every read parses the file as it is on the disk, and every
// write changes it at once. A Document is the same file read once for a batch of reads (a window
// taking its settings as it is made) or a batch of writes that its Save puts on the disk in one
// replacement (a window storing its settings as it closes); nothing else reads or writes the file
// between the commands of a batch. A missing or unreadable file reads as if every key were missing.
// A write touches only the value it replaces (or the line it adds) and keeps every other byte of
// the file, comments and line ends included; it replaces the file in one step (see
// WriteFileReplacing), so a crash leaves either the old or the new file, never neither.
//
//     const int guide = profile::ReadInteger(iniFile, "Option", "Guide", 1);
//     profile::WriteText(iniFile, "Option", "Guide", guide ? "1" : "0");
//
//     profile::Document ini = profile::Document::Load(iniFile);
//     ini.WriteText("Option", "Guide", "1");
//     ini.WriteText("Option", "BoardColor", "255");
//     ini.Save();
namespace profile {

// A text value is read as into a 256-byte buffer with its terminating zero: at most this many
// bytes, and never the lead byte of a double-byte character without its trail byte.
inline constexpr std::size_t MaxTextBytes = 255;

class Document {
public:
    // The file as it is on the disk now.
    static Document Load(std::string file);

    // As the free functions of the same names, on the content read.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultText) const;
    // Sets the value in the content. False, leaving it unchanged, for names or a value the free
    // WriteText refuses, and when the file was there but could not be read.
    bool WriteText(std::string_view section, std::string_view key, std::string_view value);
    // Puts the changed content on the disk in one replacement; true at once when nothing changed.
    // False when the file could not be read or replaced; the content stays changed then.
    bool Save();

    const std::string& FileName() const { return File; }

private:
    Document() = default;
    std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;

    std::string File;
    std::string Text;
    ReadResult State = ReadResult::Missing;
    bool Changed = false;
};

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
