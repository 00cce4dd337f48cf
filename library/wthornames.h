#pragma once

#include <string>
#include <string_view>

// Names in WTHOR files are single-byte Windows-1252 text (French tournament names carry é and è),
// not Shift-JIS. The library keeps them as stored; these two turn one into the program's texts.
// Both read the name byte by byte: in Windows-1252 every byte is a character of its own.

// Shift-JIS bytes for the main window's player and place fields. ASCII stays as it is; the few
// characters Shift-JIS holds (°, ×, quotation marks, ...) become their double-byte forms; an
// accented letter becomes its unaccented form (é to e, Æ to AE), and what has no sensible
// stand-in becomes "?". The result never holds a lone lead byte.
std::string WthorNameToSjis(std::string_view name);

// UTF-8 for showing a name as stored (the library window and the selection dialog).
std::string WthorNameToUtf8(std::string_view name);
