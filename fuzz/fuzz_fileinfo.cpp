// The game file as the file information window reads it: header and first moves from the file on
// the disk, without replaying. A row is promised only for a file the main window would open.

#include "fuzz/fuzz_support.h"
#include "gamefile/fileinfo.h"
#include "gamefile/gamerecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("info.vgr");
    const std::string_view bytes = fuzz::BytesOf(data, size);
    file.Write(bytes);

    GameFileSummary summary;
    summary.BlackCount = -12345;
    const GameFileSummary before = summary;
    GameRecordFile record;
    const bool opens = ReadGameFile(file.path(), record);
    const bool listed = ReadGameFileSummary(file.path(), summary);
    FUZZ_CHECK(listed == opens);
    FUZZ_CHECK(opens == ParseGameFile(bytes, record));
    if (!listed) {
        FUZZ_CHECK(summary == before);
        return 0;
    }

    FUZZ_CHECK(summary.Texts == record.Texts);
    FUZZ_CHECK(summary.BoardType == record.BoardType && summary.StartSetup == record.StartSetup);
    FUZZ_CHECK(summary.BlackCount == record.BlackCount && summary.WhiteCount == record.WhiteCount);
    FUZZ_CHECK(summary.Moves.size() <= 2 * fileinfo::ListedMoves);
    FUZZ_CHECK(summary.Moves.size() % 2 == 0);
    FUZZ_CHECK(!BoardTypeName(summary.BoardType).empty());
    FUZZ_CHECK(!StartSetupName(summary.StartSetup).empty());
    FUZZ_CHECK(ScoreText(summary.BlackCount, summary.WhiteCount).find('-') != std::string::npos);
    return 0;
}
