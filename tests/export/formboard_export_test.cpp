#include "app/formboard.h"
#include "engine/gameboard.h"
#include "export/appletblock.h"
#include "gamefile/datafiles.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "tests/engine/board_fixtures.h"
#include "tests/export/game_fixtures.h"
#include "tests/platform/fakedialogs.h"
#include "tests/support/children.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Given a main window on a fresh program folder with scripted dialogs, the export commands are
// triggered as the user would and the files, the clipboard and the prompts are checked.
class ExportTest : public MainWindowTest {
protected:
    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void PlayOpening()
    {
        for (const char* m : {"F5", "d6", "C3"}) fixtures::Play(f->GetEngine(), m);
        f->RebuildView();
        f->Redraw();
    }
    QByteArray Block() const
    {
        return QByteArray::fromStdString(AppletBlockText(f->GetEngine(), f->GetAppletData()));
    }
};

TEST_F(ExportTest, AppletPageIsTheTemplateWithTheBlockAtItsMarker)
{
    PlayOpening();
    f->GetEngine().GoStart(); // the whole record goes in, whatever is shown
    Write("velapl.dat", "<html>\n<body>\n  <AppletCode>\t\n</body>\n</html>\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    dialogs->ExpectSaveFile({Path("out/page")});
    Child<QAction>(f, "MnuApplet")->trigger();
    EXPECT_EQ(dialogs->Calls()[0].File.Filter,
              QStringLiteral("HTMLﾌｧｲﾙ(*.html;*.htm)|*.html;*.htm"));
    EXPECT_EQ(dialogs->Calls()[0].File.DefaultExt, "html");
    EXPECT_EQ(dialogs->Calls()[0].File.InitialDir, dir.path().toStdString());
    EXPECT_EQ(Read(Path("out/page.html")),
              "<html>\r\n<body>\r\n" + Block() + "</body>\r\n</html>\r\n");
    EXPECT_TRUE(Block().contains("VALUE=\"|  |  | 3|  |  |  |  |  |\""));
    EXPECT_EQ(f->DialogFolders().Applet, Path("out"));

    // The same name again asks first; No keeps the dialog open and the next name is taken.
    dialogs->ExpectSaveFile({Path("out/page"), Path("out/other.htm")});
    dialogs->ExpectMessageBox(MsgResult::No);
    Child<QAction>(f, "MnuApplet")->trigger();
    EXPECT_EQ(dialogs->Calls()[1].File.InitialDir, Path("out"));
    EXPECT_EQ(dialogs->Calls()[1].File.DefaultExt, "html");
    EXPECT_EQ(dialogs->Calls()[1].Refused, std::vector<std::string>{Path("out/page.html")});
    EXPECT_EQ(Read(Path("out/other.htm")), Read(Path("out/page.html")));
}

TEST_F(ExportTest, MissingTemplateGivesTheDefaultPageAndCancelWritesNothing)
{
    dialogs->ExpectSaveFile({});
    Child<QAction>(f, "MnuApplet")->trigger();
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.html"}).isEmpty());

    dialogs->ExpectSaveFile({Path("page.html")});
    Child<QAction>(f, "MnuApplet")->trigger();
    EXPECT_EQ(Read(Path("page.html")), "<HTML>\r\n" + Block() + "</HTML>\r\n");
}

TEST_F(ExportTest, AnUnwritablePageShowsTheErrorAndKeepsTheFolder)
{
    const std::string before = f->DialogFolders().Applet;
    dialogs->ExpectSaveFile({Path("missing/page.html")});
    dialogs->ExpectMessageBox(MsgResult::Ok);
    Child<QAction>(f, "MnuApplet")->trigger();
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[1].Icon, MsgIcon::Error);
    EXPECT_EQ(dialogs->Calls()[1].Caption, "Velmora");
    EXPECT_TRUE(
        dialogs->Calls()[1].Text.contains(QString::fromStdString(Path("missing/page.html"))));
    EXPECT_EQ(f->DialogFolders().Applet, before);
}

TEST_F(ExportTest, CopyPutsTheBlockAloneOnTheClipboardEvenWhileEditing)
{
    PlayOpening();
    Child<QAction>(f, "Mnu_CopyApplet")->trigger();
    const auto text = ClipboardText();
    ASSERT_TRUE(text);
    EXPECT_EQ(QByteArray::fromStdString(*text), Block());
    EXPECT_TRUE(text->starts_with("<APPLET CODE=Quoril.class WIDTH=298 HEIGHT=310>\r\n"));

    // While the board is edited the file command is greyed with its submenu, the copy is not and
    // still gives the game as it stood.
    f->Mnu_EditBoardClick();
    ASSERT_TRUE(f->InEditMode());
    f->GetEngine().SetEditCell(0, 0, 1);
    EXPECT_FALSE(Child<QMenu>(f, "MnuExport")->menuAction()->isEnabled());
    EXPECT_TRUE(Child<QAction>(f, "Mnu_CopyApplet")->isEnabled());
    SetClipboardText("");
    Child<QAction>(f, "Mnu_CopyApplet")->trigger();
    EXPECT_EQ(QByteArray::fromStdString(ClipboardText().value_or("")), Block());
}

TEST_F(ExportTest, AppletCommandsOnlyForTheStandardBoardWithoutTheOriginalStart)
{
    const struct {
        int variant, setup;
        bool enabled;
    } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 0, false}, {2, 1, false}};
    for (const auto& c : cases) {
        f->StartNewGame(c.variant, c.setup);
        EXPECT_EQ(Child<QAction>(f, "MnuApplet")->isEnabled(), c.enabled)
            << c.variant << " " << c.setup;
        EXPECT_EQ(Child<QAction>(f, "Mnu_CopyApplet")->isEnabled(), c.enabled)
            << c.variant << " " << c.setup;
        EXPECT_TRUE(Child<QAction>(f, "MnuBitMap")->isEnabled());
    }
}

// A bitmap file read with nothing but its documented layout: file header, information header,
// colour table, then rows bottom-up, each padded to four bytes.
struct Bitmap {
    explicit Bitmap(QByteArray data) : Bytes(std::move(data)) {}
    uint32_t U32(int at) const
    {
        if (at < 0 || at + 4 > Bytes.size()) return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(Bytes[at + i]);
        return v;
    }
    uint16_t U16(int at) const
    {
        if (at < 0 || at + 2 > Bytes.size()) return 0;
        return static_cast<uint16_t>(static_cast<uint8_t>(Bytes[at]) |
                                     static_cast<uint8_t>(Bytes[at + 1]) << 8);
    }
    int Width() const { return static_cast<int>(U32(18)); }
    int Height() const { return static_cast<int>(U32(22)); }
    // The palette entry as 0x00BBGGRR.
    int32_t PaletteColour(int i) const
    {
        const int at = 14 + static_cast<int>(U32(14)) + 4 * i;
        if (at + 3 > Bytes.size()) return -1;
        return static_cast<uint8_t>(Bytes[at]) << 16 | static_cast<uint8_t>(Bytes[at + 1]) << 8 |
               static_cast<uint8_t>(Bytes[at + 2]);
    }
    int Index(int x, int y) const
    {
        const int stride = (Width() + 3) / 4 * 4;
        const qsizetype at = U32(10) + qsizetype(Height() - 1 - y) * stride + x;
        if (x < 0 || x >= Width() || y < 0 || y >= Height() || at >= Bytes.size()) return -1;
        return static_cast<uint8_t>(Bytes[at]);
    }
    int32_t Colour(int x, int y) const
    {
        const int i = Index(x, y);
        return i < 0 ? -1 : PaletteColour(i);
    }
    QByteArray Bytes;
};

// The 6 x 6 x 6 colour cube in steps of 51, then black.
int32_t CubeColour(int i)
{
    if (i >= 216) return 0;
    return (i % 6) * 51 << 16 | ((i / 6) % 6) * 51 << 8 | (i / 36) * 51;
}

int32_t NearestCubeColour(int32_t colour)
{
    const auto level = [](int v) { return (v * 2 + 51) / 102 * 51; };
    return level(colour >> 16 & 0xFF) << 16 | level(colour >> 8 & 0xFF) << 8 | level(colour & 0xFF);
}

class BitmapTest : public ExportTest {
protected:
    // The diagram saved under name, which gets the dialog's default extension.
    Bitmap Export(const char* name)
    {
        dialogs->ExpectSaveFile({Path(name)});
        Child<QAction>(f, "MnuBitMap")->trigger();
        return Bitmap(Read(Path(name) + ".bmp"));
    }
    // What the engine draws for the diagram, for comparison pixel by pixel.
    TCanvas Drawn(int size)
    {
        TCanvas canvas(size, size);
        f->GetEngine().DrawNumbered(canvas);
        return canvas;
    }
    void ExpectHeaderAndPalette(const Bitmap& bmp, int size)
    {
        ASSERT_GE(bmp.Bytes.size(), 54 + 1024);
        EXPECT_EQ(bmp.Bytes.left(2), "BM");
        EXPECT_EQ(bmp.U32(2), static_cast<uint32_t>(bmp.Bytes.size()));
        EXPECT_EQ(bmp.U32(14), 40u);
        EXPECT_EQ(bmp.Width(), size);
        EXPECT_EQ(bmp.Height(), size);
        EXPECT_EQ(bmp.U16(26), 1);    // planes
        EXPECT_EQ(bmp.U16(28), 8);    // bits per pixel
        EXPECT_EQ(bmp.U32(30), 0u);   // no compression
        EXPECT_EQ(bmp.U32(46), 256u); // colours used
        EXPECT_EQ(bmp.U32(10), 14u + 40u + 1024u);
        EXPECT_EQ(bmp.Bytes.size(), 14 + 40 + 1024 + (size + 3) / 4 * 4 * size);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(bmp.PaletteColour(i), CubeColour(i)) << i;
        // The bytes that pad each row to a multiple of 4 are zero, not what memory held.
        const std::size_t stride = (size + 3) / 4 * 4, pixels = 14 + 40 + 1024;
        int stray = 0;
        for (int y = 0; y < size; ++y)
            for (std::size_t x = size; x < stride; ++x)
                stray += bmp.Bytes[pixels + y * stride + x] != 0;
        EXPECT_EQ(stray, 0);
    }
    void ExpectPixelsOf(const Bitmap& bmp, const TCanvas& drawn)
    {
        int wrong = 0;
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x)
                wrong += bmp.Colour(x, y) != NearestCubeColour(drawn.Pixel(x, y));
        EXPECT_EQ(wrong, 0);
    }
    // Pixels of a colour within the disc's rim on a square (28-pixel cells, 28 margins), so the
    // outline does not count.
    static int Ink(const Bitmap& bmp, int square, int width, int32_t colour)
    {
        const int x0 = 28 + square % width * 28, y0 = 28 + square / width * 28;
        int n = 0;
        for (int y = y0; y < y0 + 28; ++y)
            for (int x = x0; x < x0 + 28; ++x) {
                const int dx = x - x0 - 14, dy = y - y0 - 14;
                n += dx * dx + dy * dy < 81 && bmp.Colour(x, y) == colour;
            }
        return n;
    }
};

TEST_F(BitmapTest, StandardDiagramIs253SquareWithNumberedLaterMoves)
{
    PlayOpening();
    f->GetEngine().GoToMove(1);
    const Bitmap bmp = Export("diagram");
    EXPECT_EQ(dialogs->Calls()[0].File.Filter, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp"));
    EXPECT_EQ(dialogs->Calls()[0].File.DefaultExt, "bmp");
    ExpectHeaderAndPalette(bmp, 253);
    ExpectPixelsOf(bmp, Drawn(253));
    EXPECT_EQ(f->ExportBitmap().format(), QImage::Format_Indexed8);
    EXPECT_EQ(f->ExportBitmap().width(), 253);
    EXPECT_EQ(f->DialogFolders().Bitmap, dir.path().toStdString());

    // The board, the margin and both disc colours lie on the cube and stay exact.
    EXPECT_EQ(bmp.Colour(28 + 5, 28 + 5), 0xFF9900);
    EXPECT_EQ(bmp.Colour(5, 5), 0xCCFFFF);
    // d6 (white, move 2) has black digits, C3 (black, move 3) white ones; F5 is shown, no number.
    const int d6 = fixtures::Sq("D6"), c3 = fixtures::Sq("C3"), f5 = fixtures::Sq("F5");
    EXPECT_GT(Ink(bmp, d6, 8, 0x000000), 10);
    EXPECT_GT(Ink(bmp, c3, 8, 0xFFFFFF), 10);
    EXPECT_EQ(Ink(bmp, f5, 8, 0xFFFFFF), 0);
    EXPECT_EQ(Ink(bmp, f5, 8, 0x000000), Ink(bmp, fixtures::Sq("E4"), 8, 0x000000));

    // At the last position nothing is numbered: the picture is the final position.
    f->GetEngine().GoLast();
    dialogs->ExpectSaveFile({Path("diagram.bmp")});
    dialogs->ExpectMessageBox(MsgResult::Yes); // it exists now
    Child<QAction>(f, "MnuBitMap")->trigger();
    const Bitmap last(Read(Path("diagram.bmp")));
    EXPECT_EQ(Ink(last, c3, 8, 0xFFFFFF), 0);
    EXPECT_EQ(Ink(last, d6, 8, 0x000000), 0);
}

TEST_F(BitmapTest, OctoDiagramIs309SquareWithItsCorners)
{
    f->StartNewGame(2, 0);
    fixtures::PlayRandomMoves(f->GetEngine(), 3, 40);
    f->GetEngine().GoToMove(10);
    const Bitmap bmp = Export("octo");
    ExpectHeaderAndPalette(bmp, 309);
    ExpectPixelsOf(bmp, Drawn(309));
    // 0x660000 lies between cube levels: dark blue 0x66 becomes 0x66 (2 x 51).
    EXPECT_EQ(bmp.Colour(28 + 10, 28 + 10), 0x660000);
}

TEST_F(BitmapTest, HundredthMoveOfAFullPerfectBoard)
{
    for (uint32_t seed = 1; seed < 200 && f->GetEngine().GetMoveCount() < 100; ++seed) {
        f->StartNewGame(1, 2);
        fixtures::PlayRandomMoves(f->GetEngine(), seed);
    }
    ASSERT_EQ(f->GetEngine().GetMoveCount(), 100);
    f->GetEngine().GoToMove(0);
    const Bitmap bmp = Export("full");
    ExpectHeaderAndPalette(bmp, 309);
    ExpectPixelsOf(bmp, Drawn(309));
    const int last = f->GetEngine().MoveAt(99);
    const int32_t ink = f->GetEngine().SideToMoveAt(99) == 1 ? 0xFFFFFF : 0;
    EXPECT_GT(Ink(bmp, last, 10, ink), 20);
}

TEST_F(BitmapTest, OtherColoursAreReducedToTheNearestOfThePalette)
{
    f->ChangeBoardColor(0x123456);
    const Bitmap bmp = Export("pal");
    // Red 0x56 -> 102, green 0x34 -> 51, blue 0x12 -> 0: palette entry 2 * 36 + 1 * 6 + 0.
    EXPECT_EQ(bmp.Index(28 + 5, 28 + 5), 78);
    ExpectPixelsOf(bmp, Drawn(253));
}

TEST_F(BitmapTest, FailureWarnsAndStillRemembersTheFolderCancelChangesNothing)
{
    const std::string before = f->DialogFolders().Bitmap;
    dialogs->ExpectSaveFile({});
    Child<QAction>(f, "MnuBitMap")->trigger();
    EXPECT_EQ(f->DialogFolders().Bitmap, before);

    QDir(dir.path()).mkdir("pic.bmp"); // a folder where the file should go
    dialogs->ExpectSaveFile({Path("pic.bmp")});
    dialogs->ExpectMessageBox(MsgResult::Ok, QStringLiteral("ファイルにアクセスできません"));
    f->DialogFolders().Bitmap = "/elsewhere";
    Child<QAction>(f, "MnuBitMap")->trigger();
    ASSERT_EQ(dialogs->Calls().size(), 3u);
    EXPECT_EQ(dialogs->Calls()[2].Icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs->Calls()[2].Buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs->Calls()[2].Caption, "Velmora");
    EXPECT_EQ(f->DialogFolders().Bitmap, dir.path().toStdString());
}

} // namespace
