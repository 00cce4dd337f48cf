#pragma once

#include <optional>
#include <string>

// The clipboard as plain text in Shift-JIS. Inside the program line breaks are carriage return and
// line feed, as clipboard text has them on the platform the program's formats come from; on the
// desktop's clipboard they are single line feeds, so other programs see ordinary lines. Characters
// that Shift-JIS cannot hold arrive as "?".

// The clipboard's text, or nothing when it holds no text.
std::optional<std::string> ClipboardText();

// Replaces what the clipboard held with text.
void SetClipboardText(const std::string& text);
