#pragma once

// The program's one reader and writer of files lives in the platform layer; the game file code
// and the windows reach it through here.
#include "platform/files.h"

#include <string>
#include <string_view>

// The folder of a path: everything before its last "/", the root staying "/"; empty for a bare
// name.
std::string FolderOfPath(std::string_view path);
