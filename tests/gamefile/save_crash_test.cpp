// Saving over an existing game file, with the saving process killed at every moment of the save:
// afterwards the file holds the complete old game or the complete new one, never a mix or a cut,
// and the next save works.
//
// This binary puts its own write, fsync, close, rename and unlink in front of the C library's
// (they call the real ones through dlsym). In a child process that is armed, each of those calls
// first counts down and kills the process with SIGKILL when the count runs out, and every write
// stores at most a few bytes, so that kills also land inside the content. Unarmed, and in the
// parent, they only pass the call on.

#include "engine/gameboard.h"
#include "gamefile/fileio.h"
#include "gamefile/gamerecord.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Calls still allowed before the kill; negative when not armed.
long CallsBeforeKill = -1;
constexpr std::size_t BytesPerArmedWrite = 64;

bool Armed()
{
    return CallsBeforeKill >= 0;
}

void CountCall()
{
    if (!Armed()) return;
    if (CallsBeforeKill-- == 0) kill(getpid(), SIGKILL);
}

template <class Fn> Fn RealCall(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, std::size_t count)
{
    static const auto real = RealCall<ssize_t (*)(int, const void*, std::size_t)>("write");
    if (Armed()) {
        CountCall();
        count = std::min(count, BytesPerArmedWrite);
    }
    return real(fd, bytes, count);
}

extern "C" int fsync(int fd)
{
    static const auto real = RealCall<int (*)(int)>("fsync");
    CountCall();
    return real(fd);
}

extern "C" int close(int fd)
{
    static const auto real = RealCall<int (*)(int)>("close");
    CountCall();
    return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = RealCall<int (*)(const char*, const char*)>("rename");
    CountCall();
    return real(from, to);
}

extern "C" int unlink(const char* path)
{
    static const auto real = RealCall<int (*)(const char*)>("unlink");
    CountCall();
    return real(path);
}

namespace {

namespace fs = std::filesystem;

std::string GameBytes(int variant, const char* transcriptSquares, const GameHeaderTexts& texts)
{
    TGameBoard board;
    board.NewGame(variant, 0);
    for (const char* s = transcriptSquares; s[0] && s[1]; s += 2)
        board.PlayMove(s[0] - 'A', s[1] - '1', board.SideToMove());
    return BuildGameFile(board, texts);
}

// The old game on the disk and the different, larger new one that replaces it.
const std::string OldGame = GameBytes(0, "F5D6C3D3C4", {"2001/01/01", "Paris", "A", "B"});
const std::string NewGame = GameBytes(1, "F6E7D4C5", {"2024/12/31", "Tokyo", "C", "D"});

// Runs the save in a child that is killed before its system call number callsBeforeKill
// (counting from 0); true when the kill came, false when the save ran to its end.
bool SaveKilledAt(const fs::path& path, long callsBeforeKill)
{
    const pid_t child = fork();
    if (child == 0) {
        CallsBeforeKill = callsBeforeKill;
        const bool saved = WriteFileReplacing(path, NewGame);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save itself failed";
    return false;
}

std::string Content(const fs::path& path)
{
    return fixtures::ReadBytes(path);
}

TEST(SaveCrash, EveryKillLeavesTheOldOrTheNewGameAndTheNextSaveWorks)
{
    ASSERT_NE(OldGame.size(), NewGame.size());
    fixtures::TempFolder folder;
    const fs::path path = folder / "game.vgr";
    int kills = 0, oldSeen = 0, newSeen = 0;
    bool finished = false;
    for (long moment = 0; !finished && moment < 1000; ++moment) {
        SCOPED_TRACE("killed before call " + std::to_string(moment));
        // The "~" file a kill left stays, as it would on the user's disk.
        fixtures::WriteBytes(path, OldGame);
        finished = !SaveKilledAt(path, moment);
        const std::string after = Content(path);
        if (finished) {
            EXPECT_EQ(after, NewGame);
            break;
        }
        ++kills;
        ASSERT_TRUE(after == OldGame || after == NewGame) << after.size() << " bytes";
        (after == OldGame ? oldSeen : newSeen)++;

        // The program started again saves over whatever the kill left behind.
        GameRecordFile record;
        ASSERT_TRUE(ParseGameFile(after, record));
        ASSERT_TRUE(WriteFileReplacing(path, OldGame));
        EXPECT_EQ(Content(path), OldGame);
    }
    EXPECT_TRUE(finished);
    // The kills fell before, inside and after the content was written.
    EXPECT_GT(kills, static_cast<int>(NewGame.size() / BytesPerArmedWrite));
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

// The same without any interposed call: a child saves the two games in turn as fast as it can and
// is killed at a random moment, many times.
TEST(SaveCrash, KillsAtRandomMomentsLeaveAWholeGame)
{
    fixtures::TempFolder folder;
    const fs::path path = folder / "game.vgr";
    fixtures::WriteBytes(path, OldGame);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int oldSeen = 0, newSeen = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0;; ++i)
                if (!WriteFileReplacing(path, i % 2 ? OldGame : NewGame)) _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        const std::string after = Content(path);
        ASSERT_TRUE(after == OldGame || after == NewGame)
            << "round " << round << ": " << after.size() << " bytes";
        (after == OldGame ? oldSeen : newSeen)++;
    }
    EXPECT_GT(oldSeen + newSeen, 0);
}

} // namespace
