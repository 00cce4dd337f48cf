#include "gamefile/fileio.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

namespace {

const std::string OldContent = "old content";
const std::string NewContent = std::string(3000, 'n') + "new content";

// Keeps every write of this process at most limit bytes for as long as it lives, so a write can be
// made to come up short; writes past the limit then fail instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &Saved);
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = Saved;
        low.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, PreviousHandler);
    }

private:
    rlimit Saved{};
    void (*PreviousHandler)(int) = nullptr;
};

ino_t InodeOf(const fs::path& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_ino;
}

} // namespace

TEST(FileReplace, NewFileIsWrittenWithoutATemporaryLeftBehind)
{
    TempFolder folder;
    const auto path = folder / "game.vgr";
    ASSERT_TRUE(WriteFileReplacing(path, NewContent));
    EXPECT_EQ(ReadBytes(path), NewContent);
    EXPECT_FALSE(fs::exists(ReplacementPath(path)));
    EXPECT_EQ(ReplacementPath(path), folder / "game.vgr~");
}

TEST(FileReplace, ExistingFileIsSwappedForTheNewOneInOneStep)
{
    TempFolder folder;
    const auto path = folder / "game.vgr";
    WriteBytes(path, OldContent);
    const ino_t oldInode = InodeOf(path);
    // Whoever still has the old file open keeps reading the old content: it is never rewritten in
    // place, the new file takes over its name.
    const int reader = open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(WriteFileReplacing(path, NewContent));
    EXPECT_EQ(ReadBytes(path), NewContent);
    EXPECT_NE(InodeOf(path), oldInode);
    EXPECT_FALSE(fs::exists(ReplacementPath(path)));
    char buffer[64] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), static_cast<ssize_t>(OldContent.size()));
    EXPECT_EQ(std::string(buffer), OldContent);
    close(reader);
}

TEST(FileReplace, StaleTemporaryIsDeletedFirst)
{
    TempFolder folder;
    const auto path = folder / "game.vgr";
    WriteBytes(path, OldContent);
    WriteBytes(ReplacementPath(path), std::string(9000, 's'));
    ASSERT_TRUE(WriteFileReplacing(path, NewContent));
    EXPECT_EQ(ReadBytes(path), NewContent);
    EXPECT_FALSE(fs::exists(ReplacementPath(path)));
}

TEST(FileReplace, StaleTemporaryThatCannotBeDeletedFailsBeforeWriting)
{
    const std::function<void(const fs::path&)> staleKinds[] = {
        [](const fs::path& temp) {
            WriteBytes(temp, "stale");
            fs::permissions(temp, fs::perms::owner_read | fs::perms::group_read);
        },
        [](const fs::path& temp) {
            fs::create_directory(temp);
            WriteBytes(temp / "inside", "x");
        },
    };
    for (const auto& makeStale : staleKinds) {
        TempFolder folder;
        const auto path = folder / "game.vgr";
        WriteBytes(path, OldContent);
        makeStale(ReplacementPath(path));
        EXPECT_FALSE(WriteFileReplacing(path, NewContent));
        EXPECT_EQ(ReadBytes(path), OldContent);
        EXPECT_TRUE(fs::exists(ReplacementPath(path)));
        if (fs::is_regular_file(ReplacementPath(path))) {
            EXPECT_EQ(ReadBytes(ReplacementPath(path)), "stale");
        }
    }
}

TEST(FileReplace, TargetThatCannotBeReplacedKeepsTheNewContentInTheTemporary)
{
    const std::function<void(const fs::path&)> targets[] = {
        // Read-only by its mode: refused even for root, who could rename over it.
        [](const fs::path& path) {
            WriteBytes(path, OldContent);
            fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);
        },
        [](const fs::path& path) {
            fs::create_directory(path);
            WriteBytes(path / "inside", OldContent);
        },
    };
    for (const auto& makeTarget : targets) {
        TempFolder folder;
        const auto path = folder / "game.vgr";
        makeTarget(path);
        EXPECT_FALSE(WriteFileReplacing(path, NewContent));
        EXPECT_EQ(ReadBytes(ReplacementPath(path)), NewContent);
        const auto oldFile = fs::is_regular_file(path) ? path : path / "inside";
        EXPECT_EQ(ReadBytes(oldFile), OldContent);
    }
}

TEST(FileReplace, FailedWritesLeaveNoHalfFile)
{
    TempFolder folder;
    EXPECT_FALSE(WriteFileReplacing(folder / "no-such-folder" / "game.vgr", NewContent));
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));

    const auto fresh = folder / "fresh.vgr";
    const auto existing = folder / "existing.vgr";
    WriteBytes(existing, OldContent);
    {
        FileSizeLimit limit(1000); // NewContent is longer: every write of it comes up short
        EXPECT_FALSE(WriteFileReplacing(fresh, NewContent));
        EXPECT_FALSE(WriteFileReplacing(existing, NewContent));
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ReadBytes(existing), OldContent);
    EXPECT_FALSE(fs::exists(ReplacementPath(existing)));
}

TEST(FileRead, ReadsUpToTheLimitAndOnlyRegularFiles)
{
    TempFolder folder;
    WriteBytes(folder / "f", "0123456789");
    std::string out = "unchanged";
    ASSERT_TRUE(ReadFileBytes(folder / "f", 4, out));
    EXPECT_EQ(out, "0123");
    ASSERT_TRUE(ReadFileBytes(folder / "f", 100, out));
    EXPECT_EQ(out, "0123456789");
    WriteBytes(folder / "empty", "");
    ASSERT_TRUE(ReadFileBytes(folder / "empty", 100, out));
    EXPECT_EQ(out, "");

    out = "unchanged";
    EXPECT_FALSE(ReadFileBytes(folder / "missing", 100, out));
    EXPECT_FALSE(ReadFileBytes(folder.Path, 100, out));
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileBytes(folder / "pipe", 100, out)); // refused, not waited on
    EXPECT_EQ(out, "unchanged");
}

TEST(FolderOfPath, IsEverythingBeforeTheLastSlash)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/home/user/games/game.vgr", "/home/user/games"},
        {"/game.vgr", "/"},
        {"/", "/"},
        {"game.vgr", ""},
        {"relative/game.vgr", "relative"},
        {"/home/user/", "/home/user"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
}
