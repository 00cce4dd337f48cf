#include "analysis/reviewgraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int LeftMargin = 34; // the value labels
constexpr int RightMargin = 10;
constexpr int TopMargin = 20;        // the key
constexpr int BottomMargin = 20;     // the move numbers
constexpr int FewestMoves = 10;      // a short record still gets a readable scale
constexpr int SmallestRange = 8;     // discs above and below zero
constexpr int NumberStep = 10;       // moves between labelled numbers
constexpr double MinGridPixels = 16; // between labelled values
constexpr double DotRadius = 2.2;
constexpr double MistakeRadius = 4.5;
constexpr double CurrentRadius = 6.5;

const QColor Background(0xff, 0xff, 0xff);
const QColor ExactBand(0xe9, 0xf0, 0xfb);
const QColor GridColour(0xdd, 0xdd, 0xdd);
const QColor ZeroColour(0x55, 0x55, 0x55);
const QColor TextColour(0x44, 0x44, 0x44);
const QColor BlackAhead(0x30, 0x30, 0x30, 0x38);
const QColor WhiteAhead(0x30, 0x30, 0x30, 0x0c);

// The range above and below zero: the largest value rounded up to a multiple of the grid step.
int RangeOf(const std::vector<analysis::TGraphPoint>& points)
{
    int largest = 0;
    for (const analysis::TGraphPoint& p : points)
        if (p.Known) largest = std::max(largest, std::abs(p.BlackValue));
    int range = SmallestRange;
    while (range < largest) range *= 2;
    return range;
}

// The values between grid lines: a quarter of the range, or more where the lines would crowd.
int GridStep(int range, double plotHeight)
{
    const double pixelsPerDisc = plotHeight / 2 / range;
    int step = range / 4;
    while (step < range && step * pixelsPerDisc < MinGridPixels) step *= 2;
    return step;
}

QString ValueLabel(int value)
{
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

} // namespace

struct TReviewGraph::TFrame {
    QRectF Plot;
    int Span = FewestMoves; // move numbers 0 .. Span across the plot
    int Range = SmallestRange;

    double X(int number) const { return Plot.left() + Plot.width() * number / Span; }
    double Y(int value) const { return Plot.center().y() - Plot.height() / 2 * value / Range; }
    double Column() const { return Plot.width() / Span; }
};

TReviewGraph::TReviewGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReviewGraph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void TReviewGraph::SetPoints(std::vector<analysis::TGraphPoint> points)
{
    GraphPoints = std::move(points);
    if (Current >= int(GraphPoints.size())) Current = -1;
    update();
}

void TReviewGraph::SetCurrentRow(int row)
{
    Current = row >= 0 && row < int(GraphPoints.size()) ? row : -1;
    update();
}

QSize TReviewGraph::sizeHint() const
{
    return {560, 170};
}

QSize TReviewGraph::minimumSizeHint() const
{
    return {240, 110};
}

TReviewGraph::TFrame TReviewGraph::Frame() const
{
    TFrame f;
    f.Plot = QRectF(LeftMargin, TopMargin, std::max(1, width() - LeftMargin - RightMargin),
                    std::max(1, height() - TopMargin - BottomMargin));
    for (const analysis::TGraphPoint& p : GraphPoints) f.Span = std::max(f.Span, p.Number);
    f.Range = RangeOf(GraphPoints);
    return f;
}

QPointF TReviewGraph::PointPosition(int row) const
{
    if (row < 0 || row >= int(GraphPoints.size())) return {};
    const TFrame f = Frame();
    const analysis::TGraphPoint& p = GraphPoints[row];
    return {f.X(p.Number), f.Y(p.Known ? p.BlackValue : 0)};
}

int TReviewGraph::RowAt(QPointF pixel) const
{
    const TFrame f = Frame();
    const double half = f.Column() / 2 + 1;
    if (pixel.y() < f.Plot.top() - half || pixel.y() > f.Plot.bottom() + BottomMargin) return -1;
    int best = -1;
    double nearest = half;
    for (int i = 0; i < int(GraphPoints.size()); ++i) {
        const double d = std::abs(f.X(GraphPoints[i].Number) - pixel.x());
        if (d <= nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

void TReviewGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int row = RowAt(event->position());
    if (row >= 0) emit MoveClicked(row, GraphPoints[row].Position);
}

void TReviewGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Background);
    const TFrame f = Frame();
    const QRectF& plot = f.Plot;
    QFont small = font();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.85));
    p.setFont(small);
    const QFontMetricsF metrics(small);

    // The part solved exactly: from the first exact move to the end.
    const auto firstExact = std::find_if(GraphPoints.begin(), GraphPoints.end(),
                                         [](const auto& g) { return g.Known && g.Exact; });
    if (firstExact != GraphPoints.end()) {
        const double from = std::max(plot.left(), f.X(firstExact->Number) - f.Column() / 2);
        p.fillRect(QRectF(from, plot.top(), plot.right() - from, plot.height()), ExactBand);
    }

    // The grid: values both ways, every tenth move.
    p.setPen(QPen(GridColour, 1));
    const int step = GridStep(f.Range, plot.height());
    for (int v = step; v <= f.Range; v += step) {
        p.drawLine(QPointF(plot.left(), f.Y(v)), QPointF(plot.right(), f.Y(v)));
        p.drawLine(QPointF(plot.left(), f.Y(-v)), QPointF(plot.right(), f.Y(-v)));
    }
    for (int n = NumberStep; n <= f.Span; n += NumberStep)
        p.drawLine(QPointF(f.X(n), plot.top()), QPointF(f.X(n), plot.bottom()));
    p.setPen(QPen(TextColour));
    for (int v = -f.Range; v <= f.Range; v += step) {
        const QRectF box(0, f.Y(v) - metrics.height() / 2, LeftMargin - 4, metrics.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, ValueLabel(v));
    }
    // The current move's number takes the place of a label it would overlap.
    const double currentX = Current >= 0 ? f.X(GraphPoints[Current].Number) : -1e9;
    for (int n = NumberStep; n <= f.Span; n += NumberStep) {
        if (std::abs(f.X(n) - currentX) < metrics.horizontalAdvance(QStringLiteral("000")))
            continue;
        const QRectF box(f.X(n) - 20, plot.bottom() + 2, 40, BottomMargin - 2);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(n));
    }
    p.drawText(QRectF(plot.left() + 4, plot.top() + 1, 40, metrics.height()),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("黒"));
    p.drawText(QRectF(plot.left() + 4, plot.bottom() - metrics.height() - 1, 40, metrics.height()),
               Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("白"));

    // The area between the curve and zero, dark where black is ahead; each run of known points
    // is a shape of its own.
    auto runEnd = [&](std::size_t i) {
        while (i + 1 < GraphPoints.size() && GraphPoints[i + 1].Known) ++i;
        return i;
    };
    for (std::size_t i = 0; i < GraphPoints.size(); ++i) {
        if (!GraphPoints[i].Known) continue;
        const std::size_t end = runEnd(i);
        QPainterPath area;
        area.moveTo(f.X(GraphPoints[i].Number), f.Y(0));
        for (std::size_t k = i; k <= end; ++k)
            area.lineTo(f.X(GraphPoints[k].Number), f.Y(GraphPoints[k].BlackValue));
        area.lineTo(f.X(GraphPoints[end].Number), f.Y(0));
        area.closeSubpath();
        p.save();
        p.setPen(Qt::NoPen);
        p.setClipRect(QRectF(plot.left(), plot.top(), plot.width(), plot.height() / 2));
        p.fillPath(area, BlackAhead);
        p.setClipRect(QRectF(plot.left(), plot.center().y(), plot.width(), plot.height() / 2));
        p.fillPath(area, WhiteAhead);
        p.restore();
        i = end;
    }

    p.setPen(QPen(GridColour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setPen(QPen(ZeroColour, 1.2));
    p.drawLine(QPointF(plot.left(), f.Y(0)), QPointF(plot.right(), f.Y(0)));

    // The move on the main board.
    if (Current >= 0) {
        const analysis::TGraphPoint& c = GraphPoints[Current];
        // On whole pixels, so the line stays crisp at any width of the graph.
        const double x = std::round(f.X(c.Number));
        p.setPen(QPen(CurrentColour(), 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        QFont bold = small;
        bold.setBold(true);
        p.setFont(bold);
        const QRectF box(f.X(c.Number) - 20, plot.bottom() + 2, 40, BottomMargin - 2);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(c.Number));
        p.setFont(small);
    }

    // The curve: solid where both ends are exact, dashed where an estimate is involved.
    const QPen exactPen(ExactColour(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen estimatePen(EstimateColour(), 2.2, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    estimatePen.setDashPattern({3.0, 2.0});
    for (std::size_t i = 0; i + 1 < GraphPoints.size(); ++i) {
        const analysis::TGraphPoint& a = GraphPoints[i];
        const analysis::TGraphPoint& b = GraphPoints[i + 1];
        if (!a.Known || !b.Known) continue;
        p.setPen(a.Exact && b.Exact ? exactPen : estimatePen);
        p.drawLine(QPointF(f.X(a.Number), f.Y(a.BlackValue)),
                   QPointF(f.X(b.Number), f.Y(b.BlackValue)));
    }
    p.setPen(Qt::NoPen);
    for (const analysis::TGraphPoint& g : GraphPoints) {
        if (!g.Known || g.Mistake) continue;
        p.setBrush(g.Exact ? ExactColour() : EstimateColour());
        p.drawEllipse(QPointF(f.X(g.Number), f.Y(g.BlackValue)), DotRadius, DotRadius);
    }
    p.setPen(QPen(Background, 1.5));
    p.setBrush(MistakeColour());
    for (const analysis::TGraphPoint& g : GraphPoints)
        if (g.Known && g.Mistake)
            p.drawEllipse(QPointF(f.X(g.Number), f.Y(g.BlackValue)), MistakeRadius, MistakeRadius);
    if (Current >= 0 && GraphPoints[Current].Known) {
        const QPointF at = PointPosition(Current);
        p.setPen(QPen(CurrentColour(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, CurrentRadius, CurrentRadius);
        // Its value beside it, on the side away from the zero line where the curve leaves room.
        QFont bold = small;
        bold.setBold(true);
        p.setFont(bold);
        const QString text = ValueLabel(GraphPoints[Current].BlackValue);
        const double w = QFontMetricsF(bold).horizontalAdvance(text) + 6;
        const double h = metrics.height();
        const bool right = at.x() + CurrentRadius + w < plot.right();
        const double left = right ? at.x() + CurrentRadius + 2 : at.x() - CurrentRadius - 2 - w;
        const bool above = GraphPoints[Current].BlackValue >= 0;
        const double top = std::clamp(above ? at.y() - CurrentRadius - h : at.y() + CurrentRadius,
                                      plot.top(), plot.bottom() - h);
        const QRectF box(left, top, w, h);
        p.fillRect(box, QColor(255, 255, 255, 210));
        p.setPen(QPen(CurrentColour()));
        p.drawText(box, Qt::AlignCenter, text);
        p.setFont(small);
    }

    // The key, in the top margin at the right.
    struct TKey {
        QString Text;
        QPen Pen;
        bool Dot;
    };
    const TKey keys[] = {
        {QStringLiteral("完全読み"), exactPen, false},
        {QStringLiteral("推定"), estimatePen, false},
        {QStringLiteral("悪手"), QPen(MistakeColour()), true},
    };
    double x = plot.right();
    for (int k = int(std::size(keys)) - 1; k >= 0; --k) {
        const double textWidth = metrics.horizontalAdvance(keys[k].Text);
        x -= textWidth;
        const double y = TopMargin / 2.0;
        p.setPen(QPen(TextColour));
        p.drawText(QRectF(x, 0, textWidth + 1, TopMargin), Qt::AlignLeft | Qt::AlignVCenter,
                   keys[k].Text);
        x -= 4;
        if (keys[k].Dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(MistakeColour());
            p.drawEllipse(QPointF(x - MistakeRadius, y), MistakeRadius, MistakeRadius);
            x -= 2 * MistakeRadius;
        } else {
            p.setPen(keys[k].Pen);
            p.drawLine(QPointF(x - 18, y), QPointF(x, y));
            x -= 18;
        }
        x -= 12;
    }
    p.setPen(QPen(TextColour));
    p.drawText(QRectF(plot.left(), 0, plot.width() / 2, TopMargin),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("黒から見た評価"));
}
