#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "tests/engine/board_fixtures.h"
#include "tests/export/game_fixtures.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using fixtures::Play;
using fixtures::Sq;

namespace {

constexpr int32_t BoardBlue = 0xFF9900;
constexpr int32_t Margin = 0xCCFFFF;
constexpr int32_t Corner = 0x660000;
constexpr int32_t Red = 0x0000FF;

// An engine with the main window's geometry and its rendered panels and sprites.
struct Drawn {
    TGameBoard engine;
    TCanvas panels{3 * 337, 337};
    TCanvas sprites{3 * 28, 2 * 28};
    TCanvas view;

    explicit Drawn(int variant, int setup = 0, int cell = 28)
    {
        engine.SetMargins(cell, cell);
        engine.SetCellSize(cell, cell);
        sprites.SetSize(3 * cell, 2 * cell);
        Render();
        engine.SetImages(&panels, &sprites);
        engine.NewGame(variant, setup);
        const int n = engine.GetWidth();
        view.SetSize(n * cell + 2 * cell + 1, n * cell + 2 * cell + 1);
    }
    void Render()
    {
        for (int v = 0; v < 3; ++v) engine.DrawBoardBackground(panels, v, v * 337, 0);
        engine.DrawDiscSprites(sprites);
    }
    // Centre pixel of a square in the view.
    int32_t Centre(int square, int cell = 28) const
    {
        const int n = engine.GetWidth();
        return view.Pixel(cell + (square % n) * cell + cell / 2,
                          cell + (square / n) * cell + cell / 2);
    }
};

} // namespace

TEST(Canvas, RectanglesLeaveOutTheirRightAndBottomEdges)
{
    TCanvas c(10, 10);
    c.SetBrushColor(0x00FF00);
    c.SetPenColor(0x0000FF);
    c.Rectangle(2, 3, 7, 8);
    EXPECT_EQ(c.Pixel(2, 3), 0x0000FF); // outline
    EXPECT_EQ(c.Pixel(6, 7), 0x0000FF); // last covered pixel, on the outline
    EXPECT_EQ(c.Pixel(4, 5), 0x00FF00); // interior
    EXPECT_EQ(c.Pixel(7, 5), 0xFFFFFF); // right edge excluded
    EXPECT_EQ(c.Pixel(4, 8), 0xFFFFFF); // bottom edge excluded
    EXPECT_EQ(c.Pixel(1, 3), 0xFFFFFF);
}

TEST(Canvas, LinesLeaveOutTheirEndPoint)
{
    TCanvas c(10, 10);
    c.SetPenColor(0);
    c.Line(1, 4, 6, 4);
    EXPECT_EQ(c.Pixel(1, 4), 0);
    EXPECT_EQ(c.Pixel(5, 4), 0);
    EXPECT_EQ(c.Pixel(6, 4), 0xFFFFFF);
}

TEST(Canvas, EllipseStaysInItsBoxAndIsSymmetric)
{
    TCanvas c(30, 30);
    c.SetBrushColor(0x123456);
    c.SetPenColor(0);
    c.Ellipse(3, 3, 25, 25); // radius 11 around (14, 14)
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool painted = c.Pixel(x, y) != 0xFFFFFF;
            if (x < 3 || x >= 25 || y < 3 || y >= 25) {
                EXPECT_FALSE(painted) << x << "," << y;
            } else {
                EXPECT_EQ(painted, c.Pixel(27 - x, y) != 0xFFFFFF) << x << "," << y;
                EXPECT_EQ(painted, c.Pixel(x, 27 - y) != 0xFFFFFF) << x << "," << y;
            }
        }
    EXPECT_EQ(c.Pixel(14, 14), 0x123456);
    EXPECT_EQ(c.Pixel(3, 14), 0);  // leftmost column of the outline
    EXPECT_EQ(c.Pixel(24, 14), 0); // rightmost
}

TEST(Canvas, AndThenXorStampingKeepsTheBackgroundOutsideTheShape)
{
    Drawn d(0);
    TCanvas target(28, 28);
    target.SetBrushColor(0x336699);
    target.SetPenColor(0x336699);
    target.Rectangle(0, 0, 28, 28);
    target.CopyRect(0, 0, 28, 28, d.sprites, 28, 28, TCanvas::RasterOp::And);
    target.CopyRect(0, 0, 28, 28, d.sprites, 28, 0, TCanvas::RasterOp::Xor);
    int disc = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            const int32_t mask = d.sprites.Pixel(28 + x, 28 + y);
            if (mask == 0xFFFFFF) {
                EXPECT_EQ(target.Pixel(x, y), 0x336699) << x << "," << y;
            } else {
                ++disc;
                EXPECT_EQ(target.Pixel(x, y), 0) << x << "," << y; // black disc, black rim
            }
        }
    EXPECT_GT(disc, 300); // about pi * 11 * 11
}

TEST(Draw, StandardCrossStart)
{
    Drawn d(0);
    d.engine.Draw(d.view);
    EXPECT_EQ(d.view.Width(), 281);
    // Panel margin, playing area, grid line.
    EXPECT_EQ(d.view.Pixel(5, 5), Margin);
    EXPECT_EQ(d.view.Pixel(28 + 5, 28 + 5), BoardBlue);
    EXPECT_EQ(d.view.Pixel(28 + 28, 28 + 14), 0);
    EXPECT_EQ(d.view.Pixel(28, 28), 0);            // outline of the playing area
    EXPECT_EQ(d.view.Pixel(28 + 224, 28 + 10), 0); // right edge, inclusive of the + 1
    // The four centre discs, radius 11.
    const struct {
        const char* square;
        int32_t colour;
    } discs[] = {{"D4", 0xFFFFFF}, {"E4", 0}, {"D5", 0}, {"E5", 0xFFFFFF}};
    for (const auto& disc : discs) {
        const int s = Sq(disc.square);
        EXPECT_EQ(d.Centre(s), disc.colour) << disc.square;
        const int cx = 28 + (s % 8) * 28 + 14, cy = 28 + (s / 8) * 28 + 14;
        EXPECT_EQ(d.view.Pixel(cx - 11, cy), 0) << disc.square;         // rim
        EXPECT_EQ(d.view.Pixel(cx - 12, cy), BoardBlue) << disc.square; // outside
        EXPECT_EQ(d.view.Pixel(cx + 11, cy), BoardBlue) << disc.square;
    }
    // Labels: dark pixels in the strip above column A and left of row 1.
    auto hasInk = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (d.view.Pixel(x, y) != Margin) return true;
        return false;
    };
    EXPECT_TRUE(hasInk(28, 0, 56, 24));
    EXPECT_TRUE(hasInk(0, 28, 27, 56));
    EXPECT_FALSE(hasInk(0, 0, 27, 27)); // the corner has no label
}

TEST(Draw, GuideMarksTheLegalSquaresOrTheCentreWhilePlacing)
{
    for (int setup : {0, 2}) {
        Drawn d(1, setup);
        d.engine.SetGuide(true);
        d.engine.Draw(d.view);
        for (int s = 0; s < 100; ++s) {
            const int x = s % 10, y = s / 10;
            const bool expected =
                setup == 0 ? d.engine.CanPlay(x, y, 1) : (x >= 4 && x <= 5 && y >= 4 && y <= 5);
            EXPECT_EQ(d.Centre(s) == Red, expected) << setup << " " << s;
        }
        d.engine.SetGuide(false);
        d.engine.Draw(d.view);
        for (int s = 0; s < 100; ++s) EXPECT_NE(d.Centre(s), Red);
    }
}

TEST(Draw, OctoCornersAreFilledAndNeverMarked)
{
    Drawn d(2);
    d.engine.SetGuide(true);
    d.engine.Draw(d.view);
    for (int s : {0, 1, 10, 8, 9, 19, 80, 90, 91, 89, 98, 99}) EXPECT_EQ(d.Centre(s), Corner) << s;
    EXPECT_EQ(d.Centre(2), BoardBlue);
}

TEST(Draw, EditModeShowsTheEditBoardWithoutGuides)
{
    Drawn d(0);
    d.engine.SetGuide(true);
    d.engine.BeginEdit();
    d.engine.SetEditCell(0, 0, 1);
    d.engine.SetEditCell(3, 3, 0);
    d.engine.Draw(d.view);
    EXPECT_EQ(d.Centre(0), 0);
    EXPECT_EQ(d.Centre(Sq("D4")), BoardBlue);
    EXPECT_EQ(d.Centre(Sq("F5")), BoardBlue); // a legal square, but no guide in edit mode
}

TEST(Draw, NumberedShowsLaterMovesWithTheirNumbers)
{
    Drawn d(0);
    for (const char* m : {"F5", "D6", "C3"}) ASSERT_GT(Play(d.engine, m), 0);
    d.engine.GoToMove(1);
    d.engine.DrawNumbered(d.view);
    // F5 is already on the board; D6 (white) and C3 (black) are stamped on top with numbers.
    auto ink = [&](int square, int32_t colour) {
        int n = 0;
        const int x0 = 28 + (square % 8) * 28, y0 = 28 + (square / 8) * 28;
        for (int y = y0 + 4; y < y0 + 24; ++y)
            for (int x = x0 + 4; x < x0 + 24; ++x) n += d.view.Pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(ink(Sq("D6"), 0), 10);        // black digits on the white disc
    EXPECT_GT(ink(Sq("C3"), 0xFFFFFF), 10); // white digits on the black disc
    EXPECT_EQ(ink(Sq("F5"), 0xFFFFFF), 0);  // the move shown is not numbered
}

TEST(Draw, HundredthMoveShowsItsNumberInFull)
{
    Drawn d(1, 2);
    // Random games from the Original start on the Perfect board until one fills all 100 squares.
    std::mt19937 rng(7);
    for (int tries = 0; tries < 200 && d.engine.GetMoveCount() < 100; ++tries) {
        d.engine.NewGame(1, 2);
        while (!d.engine.IsGameOver()) {
            std::vector<int> legal;
            for (int s = 0; s < 100; ++s)
                if (d.engine.GetCurrent() < 4
                        ? (s / 10 >= 4 && s / 10 <= 5 && s % 10 >= 4 && s % 10 <= 5 &&
                           d.engine.CellAt(d.engine.GetCurrent(), s % 10, s / 10) == 0)
                        : d.engine.CanPlay(s % 10, s / 10, d.engine.SideToMove()))
                    legal.push_back(s);
            const int s = legal[rng() % legal.size()];
            ASSERT_GT(d.engine.PlayMove(s % 10, s / 10, d.engine.SideToMove()), 0);
        }
    }
    ASSERT_EQ(d.engine.GetMoveCount(), 100);
    d.engine.GoToMove(0);
    d.engine.DrawNumbered(d.view);
    const int last = d.engine.MoveAt(99);
    const int x0 = 28 + (last % 10) * 28, y0 = 28 + (last / 10) * 28;
    int left = 28, right = 0;
    const int32_t ink = d.engine.SideToMoveAt(99) == 1 ? 0xFFFFFF : 0;
    // Inside the rim only, so the disc's outline is not taken for a digit.
    for (int y = y0; y < y0 + 28; ++y)
        for (int x = x0; x < x0 + 28; ++x) {
            const int dx = x - x0 - 14, dy = y - y0 - 14;
            if (dx * dx + dy * dy < 81 && d.view.Pixel(x, y) == ink)
                left = std::min(left, x - x0), right = std::max(right, x - x0);
        }
    EXPECT_GT(right - left, 12); // three digits, not one
}

TEST(Draw, NumbersAreCentredOnTheirDiscs)
{
    for (int variant : {0, 1, 2}) {
        Drawn d(variant);
        fixtures::PlayRandomMoves(d.engine, 11 + variant);
        ASSERT_GT(d.engine.GetMoveCount(), 40);
        d.engine.GoToMove(0);
        d.engine.DrawNumbered(d.view);
        const int w = d.engine.GetWidth();
        // Numbers of one and two digits, which stay inside the rim; "100" may touch it.
        for (int q = 0; q < std::min(d.engine.GetMoveCount(), 99); ++q) {
            const int s = d.engine.MoveAt(q);
            const int32_t ink = d.engine.SideToMoveAt(q) == 1 ? 0xFFFFFF : 0;
            // The disc's centre lies between pixels: it covers 3 to 24 of its 28-pixel cell.
            const int cx = 28 + (s % w) * 28 + 14, cy = 28 + (s / w) * 28 + 14;
            int left = cx, right = cx, top = cy, bottom = cy; // [left, right) x [top, bottom)
            bool any = false;
            for (int y = cy - 14; y < cy + 14; ++y)
                for (int x = cx - 14; x < cx + 14; ++x) {
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    if (dx * dx + dy * dy >= 9.5 * 9.5 || d.view.Pixel(x, y) != ink) continue;
                    if (!any) left = right = x, top = bottom = y;
                    any = true;
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
            const std::string where =
                "board " + std::to_string(variant) + ", move " + std::to_string(q + 1);
            ASSERT_TRUE(any) << where;
            EXPECT_GE(bottom - top, 8) << where; // the font's digits, not a stray pixel
            // Centred to the pixel: an odd width or height leaves the odd one to one side.
            EXPECT_LE(std::abs(left + right - 2 * cx), 1) << where << ": " << left << ".." << right;
            EXPECT_LE(std::abs(top + bottom - 2 * cy), 1) << where << ": " << top << ".." << bottom;
        }
    }
}

TEST(Draw, NewBoardColourReachesAllThreePanels)
{
    Drawn d(0);
    d.engine.SetBoardColor(0x00AA00);
    d.Render();
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(d.panels.Pixel(v * 337 + 28 + 30, 28 + 40), 0x00AA00) << v;
}

// Marks stand on the empty squares they name, in place of the guide mark, on every board; a mark
// on a disc or off the board is not drawn, nor any in edit mode; no marks draw exactly Draw.
TEST(Draw, SquareMarksReplaceTheGuideOnEmptySquaresOnly)
{
    for (int variant = 0; variant < 3; ++variant) {
        Drawn d(variant);
        d.engine.SetGuide(true);
        d.engine.Draw(d.view);
        const QImage plain = d.view.GetImage().copy();
        d.engine.Draw(d.view, {});
        EXPECT_EQ(d.view.GetImage(), plain) << variant;

        const int n = d.engine.GetWidth();
        int legal = -1, disc = -1;
        for (int s = 0; s < n * n; ++s) {
            if (legal < 0 && d.engine.CanPlay(s % n, s / n, 1)) legal = s;
            if (disc < 0 && d.engine.CellAt(0, s % n, s / n) > 0) disc = s;
        }
        ASSERT_GE(legal, 0);
        ASSERT_GE(disc, 0);
        ASSERT_EQ(d.Centre(legal), Red);
        d.engine.Draw(d.view, {{legal, "+4", true}, {disc, "-2", false}, {n * n, "0", false}});
        const QImage marked = d.view.GetImage().copy();
        EXPECT_NE(d.Centre(legal), Red) << variant;
        EXPECT_EQ(d.view.Pixel(28 + (legal % n) * 28 + 4, 28 + (legal / n) * 28 + 4), 0x99FFFF);
        // Everything outside the marked square is as before.
        const QRect cell(28 + (legal % n) * 28, 28 + (legal / n) * 28, 28, 28);
        QImage outside = marked, before = plain;
        for (QImage* image : {&outside, &before})
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) image->setPixel(x, y, 0);
        EXPECT_EQ(outside, before) << variant;

        d.engine.BeginEdit();
        d.engine.Draw(d.view);
        const QImage editPlain = d.view.GetImage().copy();
        d.engine.Draw(d.view, {{legal, "+4", true}});
        EXPECT_EQ(d.view.GetImage(), editPlain) << variant;
    }
}

namespace {

// The bitmap drawing's pixels, as a digest: exports and the 28-pixel window depend on every one.
std::string PixelDigest(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4));
    return hash.result().toHex().toStdString();
}

struct BitmapScene {
    const char* name;
    int variant, setup;
    uint32_t seed; // random moves played from the start
    int moves;     // of them, at most
    int showAt;    // the position shown; -1 the last
    bool guide, edit, numbered, marks;
    int32_t boardColour; // 0: the default
    const char* digest;  // of the drawing as it was laid out
};

} // namespace

// The drawing at 28-pixel squares stays exactly what it was, pixel for pixel, in every mode: the
// bitmaps exported from it and the window showing it must not move when other drawing changes.
TEST(Draw, BitmapDrawingStaysPixelForPixel)
{
    const BitmapScene scenes[] = {
        {"start 8", 0, 0, 0, 0, -1, true, false, false, false, 0,
         "0feccb2ae3e8f0c0e254e91552e2826d59da88379026f4928f040e691eef6036"},
        {"midgame 8 marks", 0, 0, 3, 30, -1, true, false, false, true, 0,
         "e97ec4d0007af8ff70caccadce0e0391a018f7a2e08ed620f9aa4cfd26646e57"},
        {"perfect parallel", 1, 1, 5, 40, -1, true, false, false, true, 0,
         "f754f752f2591e80583cdf2a1253be5588a093e317eb1fa680f8eaec12923790"},
        {"perfect placement", 1, 2, 0, 2, -1, true, false, false, false, 0,
         "7ee32ab86be791fd0711af071c895c56c35b9229b24e847269419ff42d3c18aa"},
        {"octo marks", 2, 0, 9, 50, -1, true, false, false, true, 0x00AA00,
         "3544714dc6c1625e4deffd0ece07714d797fff20113dbaa36a2fe1fd3a53e89c"},
        {"edit 8", 0, 0, 4, 20, -1, true, true, false, true, 0,
         "fda7fedce4cbed36ea7e01403c2660d9aff2f54260d568065007086682ab55d7"},
        {"numbered 8", 0, 0, 11, 60, 10, false, false, true, false, 0,
         "4814e19a72b1a4c5cf208565ffc723573db5a6253423de15fe7b8b9da6c3c2b0"},
        {"numbered perfect", 1, 0, 12, 100, 0, false, false, true, false, 0,
         "ac71d084477d2afb71a0202a166f89284aab442f73e37e7b22ca275d1b807fc3"},
        {"numbered octo", 2, 0, 13, 100, 30, false, false, true, false, 0,
         "223524f324941fa9aa473b150106257aea4b02c2f41f0c6ba0b2e702beb3efc2"},
    };
    for (const BitmapScene& s : scenes) {
        Drawn d(s.variant, s.setup);
        if (s.boardColour) {
            d.engine.SetBoardColor(s.boardColour);
            d.Render();
        }
        if (s.moves) fixtures::PlayRandomMoves(d.engine, s.seed, s.moves);
        if (s.showAt >= 0) d.engine.GoToMove(s.showAt);
        d.engine.SetGuide(s.guide);
        std::vector<TGameBoard::TSquareMark> marks;
        if (s.marks) {
            const int n = d.engine.GetWidth();
            int k = 0;
            for (int q = 0; q < n * n; ++q)
                if (d.engine.CanPlay(q % n, q / n, d.engine.SideToMove())) {
                    marks.push_back({q, std::to_string(8 - 4 * k), k == 0});
                    ++k;
                }
            marks.push_back({0, "+2", false}); // a corner, empty or removed
        }
        if (s.edit) {
            d.engine.BeginEdit();
            d.engine.SetEditCell(0, 0, 2);
        }
        if (s.numbered)
            d.engine.DrawNumbered(d.view);
        else
            d.engine.Draw(d.view, marks);
        EXPECT_EQ(PixelDigest(d.view.GetImage()), s.digest) << s.name;
    }
}
