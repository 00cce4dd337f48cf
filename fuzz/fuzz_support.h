#pragma once

// What the fuzz targets share: a check that stops the run (so libFuzzer keeps the input), the
// fuzz input as a byte view, and a scratch file for the readers that take a path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

// A broken promise of a reader: report it and abort, which libFuzzer treats as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline std::string_view BytesOf(const uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A file of this process under /dev/shm (memory, so a run is not bound by the disk), removed when
// the target ends. Each target makes its few files once and rewrites them for every input.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view name)
    {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path folder =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        Path = (folder / ("velmora-fuzz-" + std::to_string(getpid()) + "-" + std::string(name)))
                   .string();
    }
    ~ScratchFile() { Remove(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return Path; }

    void Write(std::string_view bytes) const
    {
        std::ofstream out(Path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(out.good());
    }

    std::string Read() const
    {
        std::ifstream in(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The file and the "~" file a replacing write may leave beside it.
    void Remove() const
    {
        std::error_code ec;
        std::filesystem::remove(Path, ec);
        std::filesystem::remove(Path + "~", ec);
    }

private:
    std::string Path;
};

} // namespace fuzz
