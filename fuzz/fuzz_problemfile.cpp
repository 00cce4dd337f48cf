// The problem data file from any bytes, as the problem window loads it and reads its problems.
// A good file is open first: a refused file must leave it in use, as the window keeps it.

#include "fuzz/fuzz_support.h"
#include "problems/problemfile.h"

namespace {

TProblemSet GoodSet()
{
    TProblemSet set;
    set.TournamentNames = {"Open"};
    set.PlayerNames = {"A", "B"};
    int32_t cells[64] = {};
    for (int i = 0; i < 60; ++i) cells[i] = 1 + i % 2;
    set.Groups[2].push_back(TProblemRecord::FromPosition({2001, 0, 0, 1}, cells, 1, 1));
    return set;
}

void CheckNames(const TNameTable& table)
{
    for (int number : {-1, 0, table.Count() - 1, table.Count()}) {
        const std::string name = table.Name(number);
        FUZZ_CHECK(name.size() <= static_cast<std::size_t>(table.GetWidth()));
        if (number < 0 || number >= table.Count()) FUZZ_CHECK(name.empty());
    }
}

// Every problem the window can ask for reads whole; any other offset reads nothing.
void CheckProblems(TProblemFile& file, int64_t fileSize)
{
    const TProblemHeader& header = file.GetHeader();
    FUZZ_CHECK(header.AnnouncedSize() <= fileSize);
    FUZZ_CHECK(header.BoardType == 0 && header.GameType == 0);
    CheckNames(file.GetTournaments());
    CheckNames(file.GetPlayers());
    FUZZ_CHECK(file.GetTournaments().Count() == header.TournamentCount);
    FUZZ_CHECK(file.GetPlayers().Count() == header.PlayerCount);

    int last = 0;
    for (int empties : file.AvailableEmpties()) {
        FUZZ_CHECK(empties > last && empties >= TProblemHeader::MinEmpties &&
                   empties <= TProblemHeader::MaxEmpties);
        last = empties;
        const int k = empties - TProblemHeader::MinEmpties;
        const int count = file.GroupSize(empties);
        FUZZ_CHECK(count > 0);
        FUZZ_CHECK(file.GroupStart(k + 1) - file.GroupStart(k) ==
                   int64_t{TProblemRecord::Size} * count);
        for (int index : {0, count / 2, count - 1}) {
            TProblemRecord record;
            FUZZ_CHECK(file.ReadProblem(file.GroupStart(k) + int64_t{TProblemRecord::Size} * index,
                                        record));
            file.GetPlayers().Name(record.BlackPlayer());
            file.GetTournaments().Name(record.Tournament());
        }
    }
    TProblemRecord untouched;
    untouched.Bytes.fill(0xA5);
    const int64_t start = file.GroupStart(0), end = file.GroupStart(TProblemHeader::GroupCount);
    for (int64_t offset : {start - 1, start + 1, end, int64_t{-TProblemRecord::Size}, fileSize}) {
        TProblemRecord record = untouched;
        if (offset >= start && offset + TProblemRecord::Size <= end &&
            (offset - start) % TProblemRecord::Size == 0)
            continue;
        FUZZ_CHECK(!file.ReadProblem(offset, record));
        FUZZ_CHECK(record.Bytes == untouched.Bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile good("good.db");
    static const fuzz::ScratchFile input("vprob.db");
    static const std::string goodBytes = [] {
        std::string bytes;
        FUZZ_CHECK(ProblemFileBytes(GoodSet(), bytes));
        good.Write(bytes);
        return bytes;
    }();
    input.Write(fuzz::BytesOf(data, size));

    TProblemFile file;
    FUZZ_CHECK(file.Open(good.path()) == TProblemFileError::None);
    const TProblemFileError error = file.Open(input.path());
    if (error == TProblemFileError::None) {
        CheckProblems(file, static_cast<int64_t>(size));
        return 0;
    }
    FUZZ_CHECK(size >= TProblemHeader::Size || error == TProblemFileError::Invalid);
    // Refused: the good file is still the one in use.
    FUZZ_CHECK(file.IsOpen() && file.AvailableEmpties() == std::vector<int>{4});
    CheckProblems(file, static_cast<int64_t>(goodBytes.size()));
    return 0;
}
