// The applet template ("velapl.dat") from any file: every marker line takes the applet code and
// every other line reaches the page unchanged, in its order.

#include "fuzz/fuzz_support.h"
#include "gamefile/datafiles.h"

namespace {

const std::vector<std::string> Block = {"<APPLET CODE=\"Quoril.class\">", "</APPLET>"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("velapl.dat");
    file.Write(fuzz::BytesOf(data, size));

    const std::vector<std::string> lines = LoadAppletTemplate(file.path());
    const std::vector<std::string> page = FillAppletTemplate(lines, Block);

    std::size_t at = 0;
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        if (IsTemplateMarker(line)) {
            for (const std::string& code : Block)
                FUZZ_CHECK(at < page.size() && page[at++] == code);
        } else {
            FUZZ_CHECK(at < page.size() && page[at++] == line);
        }
    }
    FUZZ_CHECK(at == page.size());
    return 0;
}
