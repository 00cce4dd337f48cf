#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Ini = (Folder / "velmora.ini").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Folder, ec);
    }

    void Store(const std::string& bytes) const
    {
        std::ofstream out(Ini, std::ios::binary);
        out << bytes;
    }
    std::string Stored() const
    {
        std::ifstream in(Ini, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path Folder;
    std::string Ini;
};

// "ソ" is 0x83 0x5C: its trail byte is a backslash. "ゼ" is 0x83 0x5B, whose trail byte is "[".
const std::string SO = "\x83\x5C";
const std::string ZE = "\x83\x5B";

} // namespace

TEST(ProfileInteger, ReadsLikeThePlatform)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12},
        {"-3", -3},
        {"+7", 7},
        {" 5", 5},
        {"\t 42", 42},
        {"12abc", 12},
        {"1 2", 1},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"- 3", 0},
        {"0x1F", 0},
        {"16750848", 16750848},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"4294967297", 1}, // wraps modulo 2^32
        {"-4294967297", -1},
        {"99999999999999999999", 1661992959},
    };
    for (const auto& c : cases) EXPECT_EQ(profile::ParseInteger(c.text), c.expected) << c.text;
}

TEST_F(ProfileFile, MissingFileSectionOrKeyGiveTheDefaults)
{
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 7), 7);
    EXPECT_EQ(profile::ReadText(Ini, "Option", "Name", "none"), "none");

    Store("[Option]\r\nGuide=0\r\n");
    EXPECT_EQ(profile::ReadInteger(Ini, "File", "Guide", 7), 7);
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "BoardColor", 16750848), 16750848);
    EXPECT_EQ(profile::ReadText(Ini, "Option", "Guid", "x"), "x");
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 7), 0);
    EXPECT_FALSE(fs::exists(Ini + "~"));
}

TEST_F(ProfileFile, EmptyValueIsNotAMissingKey)
{
    Store("[Applet]\nBDColor=\nVersion=\n");
    EXPECT_EQ(profile::ReadText(Ini, "Applet", "BDColor", "00e000"), "");
    EXPECT_EQ(profile::ReadInteger(Ini, "Applet", "Version", 1), 0);
}

TEST_F(ProfileFile, NamesMatchWithoutRegardToCaseAndBlanks)
{
    Store("; settings\r\n"
          "Guide=9\r\n" // before any section: belongs to none
          "[ option ]\r\n"
          "  GUIDE = 1 \r\n"
          "boardcolor=255\r\n");
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 5), 1);
    EXPECT_EQ(profile::ReadInteger(Ini, "OPTION", "BoardColor", 5), 255);
    EXPECT_EQ(profile::ReadText(Ini, "option", "guide", ""), "1");
}

TEST_F(ProfileFile, OnlyTheFirstSectionOfANameCounts)
{
    Store("[File]\nLoadDir=/a\n[Other]\nSaveDir=/x\n[FILE]\nLoadDir=/b\nSaveDir=/c\n");
    EXPECT_EQ(profile::ReadText(Ini, "File", "LoadDir", ""), "/a");
    EXPECT_EQ(profile::ReadText(Ini, "File", "SaveDir", "none"), "none");

    ASSERT_TRUE(profile::WriteText(Ini, "File", "SaveDir", "/d"));
    EXPECT_EQ(Stored(), "[File]\nLoadDir=/a\nSaveDir=/d\n[Other]\nSaveDir=/x\n[FILE]\nLoadDir=/b\n"
                        "SaveDir=/c\n");
}

TEST_F(ProfileFile, DoubleByteNamesAreNotCaseFoldedThroughTheirTrailBytes)
{
    // "ャ" (0x83 0x61) and "チ" (0x83 0x60) differ only in a trail byte that looks like "a" and
    // "`".
    Store("[\x83\x61]\nk=small\n[" + ZE + "]\nk=ze\n");
    EXPECT_EQ(profile::ReadText(Ini, "\x83\x61", "K", ""), "small");
    EXPECT_EQ(profile::ReadText(Ini, "\x83\x41", "K", "none"), "none"); // "ア", trail byte "A"
    EXPECT_EQ(profile::ReadText(Ini, ZE, "k", ""), "ze");
}

TEST_F(ProfileFile, SectionNameEndsAtTheLastSingleByteBracket)
{
    // "ン" is 0x83 0x93; "ゾ" is 0x83 0x5D, whose trail byte is "]".
    Store("[a]b]\nk=1\n[\x83\x5D]\nk=2\n");
    EXPECT_EQ(profile::ReadInteger(Ini, "a]b", "k", 0), 1);
    EXPECT_EQ(profile::ReadInteger(Ini, "\x83\x5D", "k", 0), 2);
}

TEST_F(ProfileFile, TextIsCutTo255BytesOnACharacterBoundary)
{
    const std::string ascii(300, 'x');
    std::string kana; // 260 bytes; the 255th byte is the lead byte of the 128th "ソ"
    for (int i = 0; i < 130; ++i) kana += SO;
    Store("[Solitaire]\r\nSolFile=" + ascii + "\r\nName=" + kana + "\r\n");

    EXPECT_EQ(profile::ReadText(Ini, "Solitaire", "SolFile", ""), std::string(255, 'x'));
    const std::string cut = profile::ReadText(Ini, "Solitaire", "Name", "");
    EXPECT_EQ(cut, kana.substr(0, 254));
    EXPECT_EQ(profile::ReadText(Ini, "Solitaire", "Missing", ascii), std::string(255, 'x'));
    // A value of exactly 255 bytes comes back whole.
    ASSERT_TRUE(profile::WriteText(Ini, "Solitaire", "SolFile", std::string(255, 'y')));
    EXPECT_EQ(profile::ReadText(Ini, "Solitaire", "SolFile", ""), std::string(255, 'y'));
}

TEST_F(ProfileFile, WriteCreatesFileSectionAndKey)
{
    ASSERT_TRUE(profile::WriteText(Ini, "Option", "AutoSaveData", "1"));
    ASSERT_TRUE(profile::WriteText(Ini, "Option", "Guide", "1"));
    ASSERT_TRUE(profile::WriteText(Ini, "File", "LoadDir", "/home/" + SO));
    EXPECT_EQ(Stored(), "[Option]\r\nAutoSaveData=1\r\nGuide=1\r\n\r\n[File]\r\nLoadDir=/home/" +
                            SO + "\r\n");
    EXPECT_EQ(profile::ReadText(Ini, "File", "LoadDir", ""), "/home/" + SO);
    EXPECT_FALSE(fs::exists(Ini + "~"));
}

TEST_F(ProfileFile, WriteKeepsTheRestOfTheFileByteForByte)
{
    const std::string before = "; hand-written\n"
                               "[Option]\n"
                               "Guide = 0\n"
                               "BoardColor=255\n"
                               "\n"
                               "[Applet]\n"
                               "BDColor=00e000\n"
                               "junk line without equals\n"
                               "\n"
                               "\n"
                               "[Database]\n"
                               "DataDir=/data/";
    Store(before);

    ASSERT_TRUE(profile::WriteText(Ini, "option", "GUIDE", "1"));
    std::string expected = before;
    expected.replace(expected.find("Guide = 0"), 9, "Guide =1");
    EXPECT_EQ(Stored(), expected);

    ASSERT_TRUE(profile::WriteText(Ini, "Applet", "Mode", "2"));
    expected.insert(expected.find("\n\n\n[Database]") + 1, "Mode=2\n");
    EXPECT_EQ(Stored(), expected);

    ASSERT_TRUE(profile::WriteText(Ini, "Database", "Extra", "x"));
    expected += "\nExtra=x\n";
    EXPECT_EQ(Stored(), expected);

    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "BoardColor", 0), 255);
    EXPECT_EQ(profile::ReadText(Ini, "Applet", "BDColor", ""), "00e000");
    EXPECT_EQ(profile::ReadInteger(Ini, "Applet", "Mode", 0), 2);
    EXPECT_EQ(profile::ReadText(Ini, "Database", "DataDir", ""), "/data/");
}

TEST_F(ProfileFile, WriteReplacesAnExistingValue)
{
    Store("[Applet]\r\nSWait=1500\r\nEWait=2000\r\n");
    ASSERT_TRUE(profile::WriteText(Ini, "Applet", "SWait", "30"));
    ASSERT_TRUE(profile::WriteText(Ini, "Applet", "EWait", ""));
    EXPECT_EQ(Stored(), "[Applet]\r\nSWait=30\r\nEWait=\r\n");
    ASSERT_TRUE(profile::WriteText(Ini, "Applet", "SWait", "30")); // the same value again
    EXPECT_EQ(Stored(), "[Applet]\r\nSWait=30\r\nEWait=\r\n");
}

TEST_F(ProfileFile, EachReadSeesTheFileAsItIsNow)
{
    Store("[Option]\nGuide=1\n");
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 5), 1);
    Store("[Option]\nGuide=0\n");
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 5), 0);
    fs::remove(Ini);
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 5), 5);
}

TEST_F(ProfileFile, RefusedWritesChangeNothing)
{
    Store("[Option]\nGuide=1\n");
    const struct {
        const char* what;
        std::string section, key, value;
    } refused[] = {
        {"line feed in value", "Option", "Guide", "1\n[Other]\nx=1"},
        {"carriage return in value", "Option", "Guide", "1\r"},
        {"zero byte in value", "Option", "Guide", std::string("1\0", 2)},
        {"line feed in key", "Option", "Gu\nide", "1"},
        {"line feed in section", "Op\ntion", "Guide", "1"},
        {"equals sign in key", "Option", "a=b", "1"},
        {"key read as a section", "Option", "[x", "1"},
        {"empty key", "Option", " ", "1"},
        {"empty section", "", "Guide", "1"},
        // A lead byte takes the next byte with it: "[Option\x81]" would never be read as the
        // section "Option\x81", nor "Guide\x81=1" as the key "Guide\x81".
        {"section ending in a lead byte", "Option\x81", "Guide", "1"},
        {"key ending in a lead byte", "Option", "Guide\x81", "1"},
        {"section ending in a lead byte before blanks", "\x13o\x8f\x8b\xd0\xe3\x0c", "@`", "b"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(profile::WriteText(Ini, r.section, r.key, r.value)) << r.what;
        EXPECT_EQ(Stored(), "[Option]\nGuide=1\n") << r.what;
    }
}

TEST_F(ProfileFile, ReadOnlyFileIsNotReplaced)
{
    Store("[Option]\nGuide=1\n");
    fs::permissions(Ini, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(profile::WriteText(Ini, "Option", "Guide", "0"));
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 5), 1);
    EXPECT_FALSE(fs::exists(Ini + "~"));
}

TEST_F(ProfileFile, FailedReplacementKeepsTheOldContent)
{
    Store("[Option]\nGuide=1\n");
    fs::create_directory(Ini + "~"); // the replacement cannot be created
    EXPECT_FALSE(profile::WriteText(Ini, "Option", "Guide", "0"));
    EXPECT_EQ(Stored(), "[Option]\nGuide=1\n");
}

TEST_F(ProfileFile, AFolderInPlaceOfTheFileReadsAsDefaultsAndIsNotReplaced)
{
    fs::create_directory(Ini);
    EXPECT_EQ(profile::ReadInteger(Ini, "Option", "Guide", 5), 5);
    EXPECT_FALSE(profile::WriteText(Ini, "Option", "Guide", "0"));
    EXPECT_TRUE(fs::is_directory(Ini));
}

TEST_F(ProfileFile, ABatchReadsTheFileOnceAndWritesItOnce)
{
    Store("; mine\r\n[Option]\r\nGuide=1\r\n");
    profile::Document ini = profile::Document::Load(Ini);
    // What the disk holds later is not read again by the batch.
    Store("[Option]\r\nGuide=7\r\n");
    EXPECT_EQ(ini.ReadInteger("Option", "Guide", 5), 1);

    // Nothing changed: nothing is written.
    Store("; mine\r\n[Option]\r\nGuide=1\r\n");
    profile::Document same = profile::Document::Load(Ini);
    EXPECT_TRUE(same.WriteText("Option", "Guide", "1"));
    struct stat before {}, after {};
    ASSERT_EQ(stat(Ini.c_str(), &before), 0);
    EXPECT_TRUE(same.Save());
    ASSERT_EQ(stat(Ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a replacement would be a new file";

    // Several writes, one file with all of them; a refused write leaves the others.
    profile::Document batch = profile::Document::Load(Ini);
    EXPECT_TRUE(batch.WriteText("Option", "Guide", "0"));
    EXPECT_FALSE(batch.WriteText("Option", "Bad\nKey", "1"));
    EXPECT_TRUE(batch.WriteText("File", "LoadDir", "/games"));
    EXPECT_EQ(Stored(), "; mine\r\n[Option]\r\nGuide=1\r\n") << "nothing on the disk before Save";
    EXPECT_TRUE(batch.Save());
    EXPECT_EQ(Stored(), "; mine\r\n[Option]\r\nGuide=0\r\n\r\n[File]\r\nLoadDir=/games\r\n");
    EXPECT_FALSE(fs::exists(Ini + "~"));
}
