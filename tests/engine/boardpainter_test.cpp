#include "engine/boardpainter.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "tests/export/game_fixtures.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Marks on the legal squares of the position shown, the first one best, as the analysis gives them.
std::vector<TGameBoard::TSquareMark> MarksOnLegalSquares(const TGameBoard& b)
{
    std::vector<TGameBoard::TSquareMark> marks;
    const int n = b.GetWidth();
    for (int s = 0; s < n * n; ++s)
        if (b.CanPlay(s % n, s / n, b.SideToMove()))
            marks.push_back({s, std::to_string(6 - 8 * int(marks.size())), marks.empty()});
    return marks;
}

constexpr int32_t Red = 0x0000FF;
constexpr int32_t MarkTile = 0x99FFFF;

// A board painted at one size, read back by logical points.
struct Painted {
    QImage image;
    TBoardLayout layout;
    qreal dpr;

    Painted(const TGameBoard& b, QSize size, qreal ratio,
            const std::vector<TGameBoard::TSquareMark>& marks = {})
        : image(RenderBoard(b, size, ratio, marks)),
          layout(b.GetVariant(), QRectF(QPointF(0, 0), QSizeF(size)), ratio), dpr(ratio)
    {
    }
    // 0x00BBGGRR of the device pixel under a logical point.
    int32_t At(const QPointF& p) const { return AtDevice(int(p.x() * dpr), int(p.y() * dpr)); }
    int32_t AtDevice(int x, int y) const { return RgbToColorRef(image.pixel(x, y)); }
};

// A board some moves into a game, guide on.
void Midgame(TGameBoard& b, int variant, uint32_t seed = 3)
{
    b.NewGame(variant, 0);
    fixtures::PlayRandomMoves(b, seed, 20 + 10 * variant);
    b.SetGuide(true);
}

struct Size {
    int width, height;
    qreal dpr;
};
// Today's window, a grown one (not square), a large one, and the small one at twice the density.
const Size Sizes[] = {{281, 281, 1}, {620, 540, 1}, {1000, 1100, 1}, {281, 281, 2}, {500, 420, 2}};

std::string Where(const Size& s, int variant)
{
    return "board " + std::to_string(variant) + " at " + std::to_string(s.width) + " x " +
           std::to_string(s.height) + ", ratio " + std::to_string(s.dpr);
}

} // namespace

// The layout: squares of whole device pixels, as large as fit, the panel centred in the target;
// at the window's bitmap size they are the bitmap's 28 pixels.
TEST(BoardPainter, LayoutFillsTheTargetWithWholePixelSquares)
{
    for (int variant = 0; variant < 3; ++variant) {
        const QSize bitmap = TBoardLayout::BitmapSize(variant);
        EXPECT_EQ(bitmap.width(), TGameBoard::SideOf(variant) * 28 + 57);
        for (qreal dpr : {1.0, 2.0})
            EXPECT_DOUBLE_EQ(
                TBoardLayout(variant, QRectF(QPointF(0, 0), QSizeF(bitmap)), dpr).Cell(), 28);
        for (const Size& s : Sizes) {
            const QRectF target(10, 20, s.width, s.height);
            const TBoardLayout l(variant, target, s.dpr);
            const qreal device = l.Cell() * s.dpr;
            EXPECT_EQ(device, std::floor(device)) << Where(s, variant);
            EXPECT_TRUE(target.contains(l.Panel())) << Where(s, variant);
            // Not a square larger would fit.
            const qreal shortSide = std::min(s.width, s.height);
            EXPECT_GT((l.Side() + 2) * (l.Cell() + 1 / s.dpr) + l.LineWidth(), shortSide)
                << Where(s, variant);
            EXPECT_NEAR(l.Panel().center().x(), target.center().x(), 1) << Where(s, variant);
            EXPECT_NEAR(l.Panel().center().y(), target.center().y(), 1) << Where(s, variant);
            EXPECT_NEAR(l.Grid().width(), l.Side() * l.Cell() + l.LineWidth(), 1e-9);
        }
    }
}

// A target with no room, as a widget has before it is laid out: the smallest squares, no fault.
TEST(BoardPainter, EmptyTargetGetsTheSmallestSquares)
{
    TGameBoard b;
    b.NewGame(1, 0);
    for (const QRectF& target : {QRectF(), QRectF(5, 5, 30, 0), QRectF(0, 0, -20, -20)}) {
        const TBoardLayout l(1, target, 2);
        EXPECT_DOUBLE_EQ(l.Cell(), 4); // 8 device pixels
        EXPECT_EQ(l.SquareAt(l.Square(13).center()), 13);
    }
    EXPECT_TRUE(RenderBoard(b, QSize(0, 100), 1).isNull());
    QImage small(10, 10, QImage::Format_ARGB32);
    QPainter p(&small);
    PaintBoard(p, b, TBoardLayout(1, QRectF(0, 0, 10, 10), 1), QRectF(0, 0, 10, 10));
}

// Mouse positions: the centre of every square finds it, the margins and removed corners none.
TEST(BoardPainter, SquareAtFindsTheSquareUnderAPoint)
{
    for (int variant = 0; variant < 3; ++variant)
        for (const Size& s : Sizes) {
            const TBoardLayout l(variant, QRectF(0, 0, s.width, s.height), s.dpr);
            const int n = l.Side();
            for (int q = 0; q < n * n; ++q) {
                const bool removed = variant == 2 && TGameBoard::IsRemovedOctoCell(q);
                const QRectF sq = l.Square(q);
                for (const QPointF p :
                     {sq.center(), sq.topLeft(), sq.bottomRight() - QPointF(0.01, 0.01)})
                    EXPECT_EQ(l.SquareAt(p), removed ? -1 : q) << Where(s, variant) << " " << q;
            }
            const QRectF g = l.Grid();
            for (const QPointF p :
                 {g.topLeft() - QPointF(0.5, 0.5), QPointF(g.center().x(), g.top() - 1),
                  QPointF(g.right() + 1, g.center().y()), QPointF(g.center().x(), g.bottom() + 1)})
                EXPECT_EQ(l.SquareAt(p), -1) << Where(s, variant);
        }
}

// Every square shows at its centre what the position holds, on all three boards at every size;
// discs keep their share of the square, and the grid lines are whole device pixels of the line
// colour with the board's colour beside them, not blurred.
TEST(BoardPainter, SquaresShowThePositionAtEverySize)
{
    for (int variant = 0; variant < 3; ++variant) {
        TGameBoard b;
        Midgame(b, variant);
        const TGameBoard::TBoardColours c = b.Colours();
        for (const Size& s : Sizes) {
            const Painted p(b, QSize(s.width, s.height), s.dpr);
            const TBoardLayout& l = p.layout;
            const int n = l.Side();
            const qreal cell = l.Cell();
            EXPECT_EQ(p.At(QPointF(1, 1)), c.Margin) << Where(s, variant);
            int discs = 0, guides = 0;
            for (int q = 0; q < n * n; ++q) {
                const QPointF centre = l.Square(q).center();
                const int v = b.CellShown(q);
                const int32_t expected = v < 0                 ? c.Corner
                                         : v == 1              ? c.Black
                                         : v == 2              ? c.White
                                         : b.GuideShown(q, {}) ? Red
                                                               : c.Board;
                const std::string at = Where(s, variant) + ", square " + std::to_string(q);
                EXPECT_EQ(p.At(centre), expected) << at;
                if (v == 1 || v == 2) {
                    ++discs;
                    for (const QPointF d : {QPointF(0.3 * cell, 0), QPointF(0, -0.3 * cell)})
                        EXPECT_EQ(p.At(centre + d), expected) << at;
                    for (const QPointF d : {QPointF(0.45 * cell, 0), QPointF(0, -0.45 * cell)})
                        EXPECT_EQ(p.At(centre + d), c.Board) << at;
                }
                guides += expected == Red;
                if (v < 0) continue;
                // The line left of the square, crisp: its device pixels exactly the line colour,
                // the square's first column exactly the board colour.
                const int lineX = int(std::lround((l.Square(q).left() - l.LineWidth()) * s.dpr));
                const int y = int(centre.y() * s.dpr) - int(0.3 * cell * s.dpr);
                for (int w = 0; w < int(std::lround(l.LineWidth() * s.dpr)); ++w)
                    EXPECT_EQ(p.AtDevice(lineX + w, y), c.Line) << at;
                const int32_t inside = p.AtDevice(int(std::lround(l.Square(q).left() * s.dpr)), y);
                EXPECT_EQ(inside, c.Board) << at;
            }
            EXPECT_GT(discs, 20) << Where(s, variant);
            EXPECT_GT(guides, 2) << Where(s, variant);
        }
    }
}

// The Octo board's corners are one shape each: no line between two removed squares, the line
// between a removed square and a playing one kept.
TEST(BoardPainter, OctoCornersAreFilledWithoutInnerLines)
{
    TGameBoard b;
    b.NewGame(2, 0);
    const TGameBoard::TBoardColours c = b.Colours();
    for (const Size& s : Sizes) {
        const Painted p(b, QSize(s.width, s.height), s.dpr);
        const TBoardLayout& l = p.layout;
        const qreal line = l.LineWidth() / 2; // into the line from a square's edge
        // Between A1 and B1, A1 and A2 (both removed), then B1 and C1, B2 and B1.
        EXPECT_EQ(p.At(QPointF(l.Square(0).right() + line, l.Square(0).center().y())), c.Corner);
        EXPECT_EQ(p.At(QPointF(l.Square(0).center().x(), l.Square(0).bottom() + line)), c.Corner);
        EXPECT_EQ(p.At(QPointF(l.Square(1).right() + line, l.Square(1).center().y())), c.Line);
        EXPECT_EQ(p.At(QPointF(l.Square(11).center().x(), l.Square(11).top() - line)), c.Line);
        EXPECT_EQ(p.At(l.Square(99).center()), c.Corner);
    }
}

// A mark's text stands inside its square, centred, in place of the guide mark; the best mark on
// its tile. Nothing outside the marked squares changes, and a mark on a disc or in edit mode is
// not drawn.
TEST(BoardPainter, MarksAreDrawnInsideTheirSquares)
{
    for (int variant = 0; variant < 3; ++variant) {
        TGameBoard b;
        Midgame(b, variant, 8);
        std::vector<TGameBoard::TSquareMark> marks = MarksOnLegalSquares(b);
        ASSERT_GE(marks.size(), 3u);
        marks.resize(3);
        marks[2].Text = "-12";
        const TGameBoard::TBoardColours c = b.Colours();
        for (const Size& s : Sizes) {
            const QSize size(s.width, s.height);
            const Painted plain(b, size, s.dpr), marked(b, size, s.dpr, marks);
            const TBoardLayout& l = marked.layout;
            QRect changedOutside;
            for (int y = 0; y < marked.image.height(); ++y)
                for (int x = 0; x < marked.image.width(); ++x) {
                    if (marked.image.pixel(x, y) == plain.image.pixel(x, y)) continue;
                    const QPointF at((x + 0.5) / s.dpr, (y + 0.5) / s.dpr);
                    bool inside = false;
                    for (const auto& m : marks) inside |= l.Square(m.Square).contains(at);
                    if (!inside) changedOutside |= QRect(x, y, 1, 1);
                }
            EXPECT_TRUE(changedOutside.isNull()) << Where(s, variant);
            for (const auto& m : marks) {
                const QRectF sq = l.Square(m.Square);
                const int32_t ground = m.Best ? MarkTile : c.Board;
                const int32_t ink = m.Best ? 0x000000 : 0xFFFFFF;
                QRectF inked;
                int full = 0;
                for (int y = int(sq.top() * s.dpr); y < int(sq.bottom() * s.dpr); ++y)
                    for (int x = int(sq.left() * s.dpr); x < int(sq.right() * s.dpr); ++x) {
                        const int32_t v = marked.AtDevice(x, y);
                        if (v == ink) ++full;
                        if (v != ground && v != c.Board)
                            inked |= QRectF((x) / s.dpr, (y) / s.dpr, 1 / s.dpr, 1 / s.dpr);
                    }
                const std::string at = Where(s, variant) + ", mark " + m.Text;
                EXPECT_NE(marked.At(sq.center()), Red) << at;
                EXPECT_GT(full, 4 * s.dpr * s.dpr) << at;
                if (m.Best) {
                    EXPECT_EQ(marked.At(sq.topLeft() + QPointF(0.2, 0.2) * l.Cell()), MarkTile)
                        << at;
                    continue; // the tile's edges are ink against the board
                }
                EXPECT_TRUE(sq.contains(inked)) << at;
                EXPECT_GT(inked.height(), 0.25 * l.Cell()) << at;
                EXPECT_NEAR(inked.center().x(), sq.center().x(), 0.08 * l.Cell()) << at;
                EXPECT_NEAR(inked.center().y(), sq.center().y(), 0.08 * l.Cell()) << at;
            }
            // On a disc: nothing.
            int disc = 0;
            while (b.CellShown(disc) <= 0) ++disc;
            EXPECT_EQ(Painted(b, size, s.dpr, {{disc, "+8", true}}).image, plain.image);
        }
        b.BeginEdit();
        const QSize size(400, 400);
        EXPECT_EQ(Painted(b, size, 2, marks).image, Painted(b, size, 2).image) << variant;
    }
}

// Edit mode shows the edit board and no guide.
TEST(BoardPainter, EditModeShowsTheEditBoardWithoutGuides)
{
    TGameBoard b;
    Midgame(b, 0);
    b.BeginEdit();
    b.SetEditCell(0, 0, 1);
    b.SetEditCell(3, 3, 0);
    const Painted p(b, QSize(500, 500), 2);
    const TGameBoard::TBoardColours c = b.Colours();
    for (int q = 0; q < 64; ++q) {
        const int v = b.GetEditCell(q % 8, q / 8);
        EXPECT_EQ(p.At(p.layout.Square(q).center()), v == 1   ? c.Black
                                                     : v == 2 ? c.White
                                                              : c.Board)
            << q;
    }
}

// Labels: each column's above it and each row's beside it, inked within its margin square and
// centred there; the corner stays empty.
TEST(BoardPainter, LabelsStandInTheirMarginSquares)
{
    for (int variant : {0, 1}) {
        TGameBoard b;
        b.NewGame(variant, 0);
        const int32_t margin = b.Colours().Margin;
        for (const Size& s : {Sizes[0], Sizes[2], Sizes[4]}) {
            const Painted p(b, QSize(s.width, s.height), s.dpr);
            const TBoardLayout& l = p.layout;
            const qreal cell = l.Cell();
            auto ink = [&](const QRectF& box) {
                QRectF inked;
                for (int y = int(box.top() * s.dpr); y < int(box.bottom() * s.dpr); ++y)
                    for (int x = int(box.left() * s.dpr); x < int(box.right() * s.dpr); ++x)
                        if (p.AtDevice(x, y) != margin)
                            inked |= QRectF(x / s.dpr, y / s.dpr, 1 / s.dpr, 1 / s.dpr);
                return inked;
            };
            const QRectF panel = l.Panel();
            EXPECT_TRUE(ink(QRectF(panel.topLeft(), QSizeF(cell, cell))).isNull());
            for (int i = 0; i < l.Side(); ++i) {
                const QRectF sq = l.Square(i, i);
                const QRectF above(sq.left() - l.LineWidth(), panel.top(), cell,
                                   cell - l.LineWidth());
                const QRectF beside(panel.left(), sq.top() - l.LineWidth(), cell - l.LineWidth(),
                                    cell);
                for (const QRectF& box : {above, beside}) {
                    const QRectF inked = ink(box);
                    const std::string at = Where(s, variant) + ", label " + std::to_string(i);
                    ASSERT_FALSE(inked.isNull()) << at;
                    EXPECT_GT(inked.height(), 0.4 * cell) << at;
                    EXPECT_NEAR(inked.center().x(), box.center().x(), 0.1 * cell) << at;
                    EXPECT_NEAR(inked.center().y(), box.center().y(), 0.1 * cell) << at;
                }
            }
        }
    }
}

// With VELMORA_BOARD_SAMPLES naming a folder, writes the boards at a few sizes there to be looked
// at; skipped otherwise.
TEST(BoardPainter, WritesSamplesToLookAt)
{
    const char* folder = std::getenv("VELMORA_BOARD_SAMPLES");
    if (!folder) GTEST_SKIP() << "VELMORA_BOARD_SAMPLES not set";
    for (int variant = 0; variant < 3; ++variant) {
        TGameBoard b;
        b.NewGame(variant, 0);
        fixtures::PlayRandomMoves(b, 5 + variant, 24 + 10 * variant);
        b.SetGuide(true);
        std::vector<TGameBoard::TSquareMark> marks = MarksOnLegalSquares(b);
        if (marks.size() > 3) marks.resize(3); // the rest keep their guide marks
        for (int size : {281, 500, 900})
            for (qreal dpr : {1.0, 2.0}) {
                if (dpr == 2 && size == 900) continue;
                const QImage image = RenderBoard(b, QSize(size, size * 3 / 4 + 100), dpr, marks);
                EXPECT_TRUE(image.save(QString("%1/board%2-%3-dpr%4.png")
                                           .arg(folder)
                                           .arg(variant)
                                           .arg(size)
                                           .arg(dpr)));
            }
    }
}
