#include "problems/problemfile.h"

#include "tests/gamefile/temp_folder.h"
#include "tests/problems/problem_fixtures.h"
#include "tests/support/fifo_feeder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using probfix::Group;
using probfix::Tagged;

std::string Bytes(const TProblemSet& set)
{
    std::string bytes;
    EXPECT_TRUE(ProblemFileBytes(set, bytes));
    return bytes;
}

void Put16(std::string& b, size_t at, int v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

class ProblemFileTest : public testing::Test {
protected:
    fixtures::TempFolder dir;
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        fixtures::WriteBytes(dir / name, bytes);
        return Path(name);
    }
    // Two tournaments, three players, problems with 2 and 4 empties.
    static TProblemSet SmallSet()
    {
        TProblemSet set;
        set.TournamentNames = {"Open", "Cup"};
        set.PlayerNames = {"A", "B", "C"};
        Group(set, 2) = {Tagged(2001), Tagged(2002)};
        Group(set, 4) = {Tagged(2003)};
        return set;
    }
};

TEST_F(ProblemFileTest, WriterLaysTheFileOutByteForByte)
{
    TProblemSet set = SmallSet();
    set.TournamentNames[0] = std::string(40, 'x'); // cut to 25 bytes and its zero
    const std::string b = Bytes(set);
    ASSERT_EQ(b.size(), 72u + 2 * 26 + 3 * 20 + 3 * 76);
    EXPECT_EQ(b.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(b[4], 72);
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b[6], 0); // Standard board
    EXPECT_EQ(b[7], 0); // game type
    EXPECT_EQ(b[8], 2);
    EXPECT_EQ(b[10], 3);
    EXPECT_EQ(b[12], 2); // 2 empties
    EXPECT_EQ(b[14], 0); // 3 empties
    EXPECT_EQ(b[16], 1); // 4 empties
    EXPECT_EQ(b.substr(72, 26), std::string(25, 'x') + '\0');
    EXPECT_EQ(b.substr(72 + 26, 4), std::string("Cup\0", 4));
    EXPECT_EQ(b.substr(72 + 52, 2), std::string("A\0", 2));
    // The problems follow the names in group order: 2001, 2002, then 2003 (year 0x07D3).
    const size_t problems = 72 + 52 + 60;
    EXPECT_EQ(static_cast<uint8_t>(b[problems + 2 * 76]), 0xD3);
    EXPECT_EQ(static_cast<uint8_t>(b[problems + 2 * 76 + 1]), 0x07);
}

TEST_F(ProblemFileTest, RecordFieldsReadBackAsWritten)
{
    const std::vector<int> moves = {37, 43, 18};
    const TProblemRecord game = TProblemRecord::FromGame({1999, 3, 4, 5}, 2, moves, 2, -1);
    EXPECT_EQ(game.Year(), 1999);
    EXPECT_EQ(game.Tournament(), 3);
    EXPECT_EQ(game.BlackPlayer(), 4);
    EXPECT_EQ(game.WhitePlayer(), 5);
    EXPECT_FALSE(game.StoresPosition());
    EXPECT_EQ(game.StartSetup(), 2);
    EXPECT_EQ(game.GoalColour(), 2);
    EXPECT_EQ(game.GoalKind(), -1); // a signed byte
    EXPECT_EQ(game.Data()[2], 18);
    EXPECT_EQ(game.Data()[3] & TProblemRecord::EndFlag, TProblemRecord::EndFlag);

    int32_t cells[64] = {};
    cells[0] = 1;
    cells[63] = 2;
    cells[5] = 7; // not a disc: stored empty
    const TProblemRecord position = TProblemRecord::FromPosition({}, cells, 1, 0);
    EXPECT_TRUE(position.StoresPosition());
    EXPECT_EQ(position.Data()[0], 1);
    EXPECT_EQ(position.Data()[63], 2);
    EXPECT_EQ(position.Data()[5], 0);
}

TEST_F(ProblemFileTest, GoodFileOpensWithItsGroupsAndNames)
{
    const std::string path = Write("good.db", Bytes(SmallSet()));
    TProblemFile file;
    ASSERT_EQ(file.Open(path), TProblemFileError::None);
    EXPECT_EQ(file.AvailableEmpties(), (std::vector<int>{2, 4}));
    EXPECT_EQ(file.GroupSize(2), 2);
    EXPECT_EQ(file.GroupSize(3), 0);
    EXPECT_EQ(file.GroupStart(0), 72 + 52 + 60);
    EXPECT_EQ(file.GroupStart(1), file.GroupStart(0) + 2 * 76);
    EXPECT_EQ(file.GroupStart(2), file.GroupStart(1));
    EXPECT_EQ(file.GroupStart(3), file.GroupStart(2) + 76);
    EXPECT_EQ(file.GetTournaments().Name(1), "Cup");
    EXPECT_EQ(file.GetPlayers().Name(2), "C");

    TProblemRecord r;
    ASSERT_TRUE(file.ReadProblem(file.GroupStart(0) + 76, r));
    EXPECT_EQ(r.Year(), 2002);
    ASSERT_TRUE(file.ReadProblem(file.GroupStart(2), r));
    EXPECT_EQ(r.Year(), 2003);
}

TEST_F(ProblemFileTest, EachBadHeaderHasItsOwnRefusal)
{
    const std::string good = Bytes(SmallSet());
    struct Case {
        const char* what;
        size_t at;
        int value;
        TProblemFileError expected;
    };
    const Case cases[] = {
        {"10 x 10 board", 6, 1, TProblemFileError::TenByTenBoard},
        {"Octo board", 6, 2, TProblemFileError::OctoBoard},
        {"unknown board", 6, 5, TProblemFileError::UnknownBoard},
        {"game type", 7, 1, TProblemFileError::UnknownGameType},
        {"more problems than bytes", 16, 2, TProblemFileError::Invalid},
        {"more players than bytes", 10, 5, TProblemFileError::Invalid},
        {"names beyond the end", 4, 300, TProblemFileError::Invalid},
        {"negative name offset", 4, -2, TProblemFileError::Invalid},
        {"negative tournament count", 8, -1, TProblemFileError::Invalid},
        {"negative group count", 14, -1, TProblemFileError::Invalid},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        if (c.at == 6 || c.at == 7)
            bytes[c.at] = static_cast<char>(c.value);
        else
            Put16(bytes, c.at, c.value);
        TProblemFile file;
        EXPECT_EQ(file.Open(Write("bad.db", bytes)), c.expected) << c.what;
        EXPECT_FALSE(file.IsOpen()) << c.what;
    }
}

TEST_F(ProblemFileTest, ShortOrMissingFilesAreRefused)
{
    const std::string good = Bytes(SmallSet());
    TProblemFile file;
    EXPECT_EQ(file.Open(Write("cut.db", good.substr(0, good.size() - 1))),
              TProblemFileError::Invalid);
    EXPECT_EQ(file.Open(Write("header.db", good.substr(0, 40))), TProblemFileError::Invalid);
    EXPECT_EQ(file.Open(Path("none.db")), TProblemFileError::CannotOpen);
    EXPECT_EQ(file.Open(dir.Path.string()), TProblemFileError::CannotOpen); // a folder
    // Exactly what the header announces is enough, with bytes to spare as well.
    EXPECT_EQ(file.Open(Write("exact.db", good)), TProblemFileError::None);
    EXPECT_EQ(file.Open(Write("more.db", good + "tail")), TProblemFileError::None);
}

TEST_F(ProblemFileTest, RecordsWithoutAGoalColourAreBadAndNeverPlayable)
{
    TProblemSet set = SmallSet();
    // Group 2: bad, good, bad, good; group 3: only bad ones; group 4: one good.
    Group(set, 2) = {Tagged(1, 0), Tagged(2, 2), Tagged(3, 3), Tagged(4, 1)};
    Group(set, 3) = {Tagged(5, 0), Tagged(6, 255)};
    TProblemFile file;
    ASSERT_EQ(file.Open(Write("mixed.db", Bytes(set))), TProblemFileError::None);
    EXPECT_EQ(file.AvailableEmpties(), (std::vector<int>{2, 4}));
    EXPECT_EQ(file.PlayableIndices(0), (std::vector<int>{1, 3}));
    EXPECT_TRUE(file.PlayableIndices(1).empty());
    const int64_t first = file.GroupStart(0);
    // From each index the next playable one, going round at the group's end.
    const std::pair<int, int> from[] = {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {4, 1}, {-1, 1}};
    for (const auto& [index, playable] : from)
        EXPECT_EQ(file.PlayableFrom(0, index), first + 76 * playable) << index;
    EXPECT_EQ(file.PlayableFrom(1, 0), -1);
    EXPECT_EQ(file.GroupSize(2), 4) << "the header's count still numbers the problems";

    for (const int colour : {0, 3, 255}) {
        TProblemSet bad;
        Group(bad, 5) = {Tagged(7, colour), Tagged(8, colour)};
        EXPECT_EQ(file.Open(Write("bad.db", Bytes(bad))), TProblemFileError::Invalid) << colour;
    }
    EXPECT_EQ(file.AvailableEmpties(), (std::vector<int>{2, 4})) << "the refusal kept the file";
    // A file without any problem is no bad data: it opens with nothing to choose, as before.
    EXPECT_EQ(file.Open(Write("empty.db", Bytes(TProblemSet{}))), TProblemFileError::None);
    EXPECT_TRUE(file.AvailableEmpties().empty());
}

TEST_F(ProblemFileTest, APipeIsRefusedWithoutWaitingOnIt)
{
    fixtures::FifoFeeder pipe(dir / "pipe.db", Bytes(SmallSet()));
    ASSERT_TRUE(pipe.IsMade());
    TProblemFile file;
    EXPECT_EQ(file.Open(Path("pipe.db")), TProblemFileError::CannotOpen);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(ProblemFileTest, RefusedFileLeavesTheOpenOneInUse)
{
    TProblemFile file;
    ASSERT_EQ(file.Open(Write("good.db", Bytes(SmallSet()))), TProblemFileError::None);
    std::string other = Bytes(SmallSet());
    other[6] = 1;
    EXPECT_EQ(file.Open(Write("other.db", other)), TProblemFileError::TenByTenBoard);
    TProblemRecord r;
    EXPECT_TRUE(file.ReadProblem(file.GroupStart(0), r));
    EXPECT_EQ(r.Year(), 2001);
    EXPECT_EQ(file.GetTournaments().Name(0), "Open");
}

TEST_F(ProblemFileTest, RecordsAreReadOnlyAtProblemOffsets)
{
    const std::string path = Write("good.db", Bytes(SmallSet()));
    TProblemFile file;
    ASSERT_EQ(file.Open(path), TProblemFileError::None);
    const int64_t first = file.GroupStart(0), end = file.GroupStart(TProblemHeader::GroupCount);
    TProblemRecord r = Tagged(1234);
    for (const int64_t offset : {int64_t{-1}, int64_t{0}, first - 76, first + 1, end, end + 76}) {
        EXPECT_FALSE(file.ReadProblem(offset, r)) << offset;
        EXPECT_EQ(r.Year(), 1234) << offset;
    }

    // A file cut short after it was opened: the bytes that still come replace the record's first.
    std::filesystem::resize_file(path, static_cast<uintmax_t>(end - 76 + 3));
    r = Tagged(0x0102);
    EXPECT_FALSE(file.ReadProblem(end - 76, r));
    EXPECT_EQ(r.Year(), 2003);
}

TEST_F(ProblemFileTest, NameNumbersOutsideTheTablesGiveEmptyNames)
{
    TNameTable table(TNameTable::PlayerWidth);
    table.Bytes.assign(2 * 20, 'n');
    table.Bytes[3] = '\0';
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Name(0), "nnn");
    EXPECT_EQ(table.Name(1), std::string(20, 'n')); // a full field without its zero
    EXPECT_EQ(table.Name(2), "");
    EXPECT_EQ(table.Name(-1), "");
    EXPECT_EQ(table.Name(32767), "");
    EXPECT_EQ(TNameTable(TNameTable::TournamentWidth).Name(0), "");
}

TEST_F(ProblemFileTest, ShiftJisNamesAreCutOnACharacterBoundary)
{
    TProblemSet set;
    // 10 double-byte characters (20 bytes) do not fit 19 bytes: nine stay, no lone lead byte.
    std::string name;
    for (int i = 0; i < 10; ++i) name += "\x88\x9F";
    set.PlayerNames = {name};
    TProblemFile file;
    ASSERT_EQ(file.Open(Write("names.db", Bytes(set))), TProblemFileError::None);
    EXPECT_EQ(file.GetPlayers().Name(0), name.substr(0, 18));
}

TEST_F(ProblemFileTest, WriterRefusesCountsTheHeaderCannotHold)
{
    TProblemSet set;
    Group(set, 5).assign(32768, Tagged(1));
    std::string bytes;
    EXPECT_FALSE(ProblemFileBytes(set, bytes));
    Group(set, 5).resize(32767);
    EXPECT_TRUE(ProblemFileBytes(set, bytes));
}

} // namespace
