#include "settings/settings.h"

#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

struct TRangeCase {
    const char* Value; // nullptr: the key is missing
    int Empties;
    int Table;
};

} // namespace

// The analysis' numbers are read through their declarations, which hold them to their ranges.
TEST(Settings, AnalysisNumbersKeepToTheirRanges)
{
    TempFolder folder;
    const std::string ini = (folder / "velmora.ini").string();
    const std::vector<TRangeCase> cases = {
        {nullptr, 22, 64}, {"16", 16, 64}, {"30", 30, 64},   {"31", 30, 64},   {"0", 1, 64},
        {"-5", 1, 64},     {"x", 1, 64},   {"100", 30, 100}, {"256", 30, 256}, {"1000", 30, 256},
    };
    for (const TRangeCase& c : cases) {
        std::string text = "[Option]\r\nGuide=1\r\n";
        if (c.Value)
            text +=
                std::string("AnalysisEmpties=") + c.Value + "\r\nAnalysisTable=" + c.Value + "\r\n";
        WriteBytes(ini, text);
        EXPECT_EQ(settings::AnalysisEmpties.Read(ini), c.Empties) << (c.Value ? c.Value : "-");
        EXPECT_EQ(settings::AnalysisTable.Read(ini), c.Table) << (c.Value ? c.Value : "-");
    }
}

TEST(Settings, AnalysisKeysAreWrittenInTheOptionSection)
{
    TempFolder folder;
    const std::string ini = (folder / "velmora.ini").string();
    WriteBytes(ini, "[Option]\r\nGuide=0\r\n");
    EXPECT_FALSE(settings::Analysis.Read(ini));
    ASSERT_TRUE(settings::Analysis.Write(ini, true));
    ASSERT_TRUE(settings::AnalysisEmpties.Write(ini, 18));
    EXPECT_EQ(ReadBytes(ini), "[Option]\r\nGuide=0\r\nAnalysis=1\r\nAnalysisEmpties=18\r\n");
    EXPECT_TRUE(settings::Analysis.Read(ini));
    EXPECT_EQ(settings::AnalysisEmpties.Read(ini), 18);
}
