#pragma once

#include <string>

// What the file information window asks of the window that shows games.
class TGameFileOpener {
public:
    virtual ~TGameFileOpener() = default;
    // The folder the save dialog starts in, where the window starts too.
    virtual std::string SaveFolder() const = 0;
    // Opens a game file and brings its window forward; false when the file cannot be read.
    virtual bool OpenGameFile(const std::string& path) = 0;
};
