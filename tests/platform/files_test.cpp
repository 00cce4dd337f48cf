// The one writer and the readers of every file the program touches, against the links, pipes and
// modes that a hostile folder can hold.
#include "platform/files.h"
#include "platform/profile.h"
#include "tests/gamefile/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using fixtures::ReadBytes;
using fixtures::TempFolder;
using fixtures::WriteBytes;

namespace {

const std::string OldContent = "[Option]\r\nGuide=1\r\n";
const std::string Victim = "somebody else's file";

mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool IsLink(const fs::path& path)
{
    std::error_code ec;
    return fs::is_symlink(path, ec);
}

// Fixes the umask for as long as it lives, so that the modes of new files are known.
class Umask {
public:
    explicit Umask(mode_t mask) : Saved(umask(mask)) {}
    ~Umask() { umask(Saved); }

private:
    mode_t Saved;
};

// Each way the program replaces an existing file: a game or name list, and the settings.
struct TWriter {
    const char* Name;
    std::function<bool(const fs::path&)> Write;
    std::string Expected;
};

const TWriter Writers[] = {
    {"whole file", [](const fs::path& p) { return WriteFileReplacing(p, "new content"); },
     "new content"},
    {"settings", [](const fs::path& p) { return profile::WriteText(p, "Option", "Guide", "0"); },
     "[Option]\r\nGuide=0\r\n"},
    {"settings batch",
     [](const fs::path& p) {
         profile::Document ini = profile::Document::Load(p);
         return ini.WriteText("Option", "Guide", "0") && ini.Save();
     },
     "[Option]\r\nGuide=0\r\n"},
};

} // namespace

TEST(SafeReplace, APlantedLinkAtTheTemporaryNameSendsNoWriteElsewhere)
{
    const std::function<void(const fs::path&, const fs::path&)> plants[] = {
        [](const fs::path& victim, const fs::path& temp) { fs::create_symlink(victim, temp); },
        [](const fs::path& victim, const fs::path& temp) { fs::create_hard_link(victim, temp); },
    };
    for (const TWriter& writer : Writers) {
        for (const auto& plant : plants) {
            TempFolder folder;
            const fs::path target = folder / "velmora.ini", victim = folder / "victim";
            WriteBytes(target, OldContent);
            WriteBytes(victim, Victim);
            plant(victim, ReplacementPath(target));

            EXPECT_TRUE(writer.Write(target)) << writer.Name;
            EXPECT_EQ(ReadBytes(victim), Victim) << writer.Name;
            EXPECT_EQ(ReadBytes(target), writer.Expected) << writer.Name;
            EXPECT_FALSE(fs::exists(fs::symlink_status(ReplacementPath(target)))) << writer.Name;
        }
    }
}

TEST(SafeReplace, SavingThroughALinkReplacesTheFileItNames)
{
    for (const TWriter& writer : Writers) {
        TempFolder folder;
        fs::create_directory(folder / "games");
        fs::create_directory(folder / "links");
        const fs::path real = folder / "games" / "real.vgr";
        WriteBytes(real, OldContent);
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        // A relative link, named through an absolute one: the chain is followed to its end.
        const fs::path link = folder / "links" / "link.vgr", outer = folder / "outer.vgr";
        fs::create_symlink("../games/real.vgr", link);
        fs::create_symlink(link, outer);

        ASSERT_TRUE(writer.Write(outer)) << writer.Name;
        EXPECT_TRUE(IsLink(outer)) << writer.Name;
        EXPECT_TRUE(IsLink(link)) << writer.Name;
        EXPECT_EQ(ReadBytes(real), writer.Expected) << writer.Name;
        EXPECT_EQ(ModeOf(real), 0600u) << writer.Name;
        // The temporary file stood beside the target and is gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(ReplacementPath(real)))) << writer.Name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(ReplacementPath(link)))) << writer.Name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(ReplacementPath(outer)))) << writer.Name;
    }
}

TEST(SafeReplace, TheNewFileHasTheOldFilesPermissionBits)
{
    const Umask mask(022);
    for (const mode_t mode : {0600u, 0640u, 0604u, 0660u, 0755u, 0666u}) {
        TempFolder folder;
        const fs::path target = folder / "velmora.ini";
        WriteBytes(target, OldContent);
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        for (const TWriter& writer : Writers) {
            WriteBytes(target, OldContent); // so that each writer has a change to make
            ASSERT_TRUE(writer.Write(target)) << writer.Name;
            EXPECT_EQ(ModeOf(target), mode) << writer.Name << " " << std::oct << mode;
        }
    }
    // A file written new gets the usual mode.
    TempFolder folder;
    ASSERT_TRUE(WriteFileReplacing(folder / "new.vgr", "x"));
    EXPECT_EQ(ModeOf(folder / "new.vgr"), 0644u);
    ASSERT_TRUE(profile::WriteText(folder / "new.ini", "Option", "Guide", "1"));
    EXPECT_EQ(ModeOf(folder / "new.ini"), 0644u);
}

TEST(SafeReplace, ALinkThatLeadsNowhereIsRefused)
{
    TempFolder folder;
    const fs::path dangling = folder / "dangling.vgr";
    fs::create_symlink(folder / "nowhere" / "x.vgr", dangling);
    fs::create_directory(folder / "nowhere");
    const fs::path a = folder / "a.vgr", b = folder / "b.vgr";
    fs::create_symlink(b, a);
    fs::create_symlink(a, b);
    for (const fs::path& path : {dangling, a}) {
        EXPECT_FALSE(WriteFileReplacing(path, "new")) << path;
        EXPECT_TRUE(IsLink(path)) << path;
    }
    EXPECT_FALSE(fs::exists(folder / "nowhere" / "x.vgr"));
    EXPECT_EQ(ResolveLinks(a), std::nullopt);
    EXPECT_EQ(ResolveLinks(dangling), folder / "nowhere" / "x.vgr");
    EXPECT_EQ(ResolveLinks(folder / "plain"), folder / "plain");
}

TEST(FileReaders, RefuseWhatIsNoRegularFileWithoutWaitingOnIt)
{
    TempFolder folder;
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    for (const fs::path& path : {pipe, folder / "folder", fs::path("/dev/zero")}) {
        ReadOnlyFile file;
        EXPECT_EQ(file.Open(path), ReadOnlyFile::OpenResult::Refused) << path;
        EXPECT_FALSE(file.IsOpen());
        std::string out = "unchanged";
        EXPECT_EQ(ReadWholeFile(path, 100, out), ReadResult::Refused) << path;
        EXPECT_EQ(out, "unchanged");
        EXPECT_EQ(profile::ReadInteger(path, "Option", "Guide", 7), 7) << path;
        // A settings file that cannot be read is not replaced either.
        EXPECT_FALSE(profile::WriteText(path, "Option", "Guide", "0")) << path;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    ReadOnlyFile missing;
    EXPECT_EQ(missing.Open(folder / "missing"), ReadOnlyFile::OpenResult::Missing);
}

TEST(FileReaders, ReadAtLeavesTheSequentialPositionAlone)
{
    TempFolder folder;
    WriteBytes(folder / "f", "0123456789");
    ReadOnlyFile file;
    ASSERT_EQ(file.Open(folder / "f"), ReadOnlyFile::OpenResult::Opened);
    EXPECT_EQ(file.Size(), 10);
    char buffer[8] = {};
    EXPECT_EQ(file.ReadAt(6, buffer, 8), 4); // cut short at the end
    EXPECT_EQ(std::string(buffer, 4), "6789");
    ASSERT_TRUE(file.ReadExactly(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_FALSE(file.ReadExactly(buffer, 8));
}
