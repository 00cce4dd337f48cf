#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Whole-file reading and writing for the small files the program keeps (game records, name lists).
//
// WriteFileReplacing never leaves the user with neither the old nor the new content: an existing
// file is replaced by writing its new content under the name followed by "~", flushing that to the
// disk and renaming it over the old one, which the file system does in one step. The failures a
// user can see are those of deleting the old file and renaming the new one:
//  - a stale "~" file that cannot be deleted fails the write before anything is written;
//  - a target that cannot be replaced fails the write and leaves the complete new content in the
//    "~" file beside it. A target whose mode has no owner write bit counts as read-only and is
//    never replaced, whoever runs the program (the mode is checked, not access(), so root obeys it
//    too).
// A path where nothing exists yet is written directly; a failed or short write deletes what was
// written, so no half file is left behind.

// The name of the temporary file that stands in for `path` while it is replaced.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Reads at most maxBytes bytes from the start of a regular file into out. False when the file
// cannot be opened or read or is no regular file (a folder, a device); out is then unchanged.
bool ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

// The folder of a path: everything before its last "/", the root staying "/"; empty for a bare
// name.
std::string FolderOfPath(std::string_view path);
