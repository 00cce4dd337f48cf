#include "analysis/formreview.h"

#include "analysis/analysiscommands.h"
#include "analysis/gameanalysis.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "session/movelines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Column { ColNumber, ColColour, ColMove, ColScore, ColBest, ColBestScore, ColLoss, Columns };
const char* const ColumnTitles[Columns] = {
    QT_TRANSLATE_NOOP("TFormReview", "手数"),   QT_TRANSLATE_NOOP("TFormReview", "色"),
    QT_TRANSLATE_NOOP("TFormReview", "着手"),   QT_TRANSLATE_NOOP("TFormReview", "評価"),
    QT_TRANSLATE_NOOP("TFormReview", "最善手"), QT_TRANSLATE_NOOP("TFormReview", "最善"),
    QT_TRANSLATE_NOOP("TFormReview", "損失")};
// The widest text of each column (the best moves' column takes the room left); each column is as
// wide as it or its caption in the list's fonts, whatever the language.
// The colour's is the white side's name, translated with the column's texts.
const char* const WidestTexts[Columns] = {
    "60", QT_TRANSLATE_NOOP("TFormReview", "白"), "J10", "+64", "", "+64", "64"};
QString PendingText()
{
    return TFormReview::tr("…");
}

QString CancelCaption()
{
    return TFormReview::tr("中止");
}

QString ResumeCaption()
{
    return TFormReview::tr("再開");
}

const QString ProgressFormat = QStringLiteral("%v / %m");
constexpr uint32_t LossColour = 0x0000C0;    // dark red
constexpr uint32_t LossRowColour = 0xE8E8FF; // pale red
const QString ListFace = QStringLiteral("ＭＳ ゴシック");
const QString WindowFace = QStringLiteral("ＭＳ Ｐゴシック");

QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QFont PixelFont(const QString& face, int height, bool bold = false)
{
    QFont font(SubstituteFontFace(face));
    font.setPixelSize(height);
    font.setBold(bold);
    return font;
}

} // namespace

TFormReview::TFormReview(TAnalysisCommands* analysis, QWidget* owner)
    : QWidget(owner, Qt::Window), Analysis(analysis)
{
    setObjectName("FormReview");
    setWindowTitle(tr("終盤解析"));
    setFont(PixelFont(WindowFace, 12));

    LabelReview = new QLabel(this);
    LabelReview->setObjectName("LabelReview");
    LabelReview->setFont(PixelFont(WindowFace, 13));

    ListReview = new QTreeWidget(this);
    ListReview->setObjectName("ListReview");
    ListReview->setColumnCount(Columns);
    QStringList titles;
    for (const char* t : ColumnTitles) titles << tr(t);
    ListReview->setHeaderLabels(titles);
    ListReview->setRootIsDecorated(false);
    ListReview->setUniformRowHeights(true);
    ListReview->setAlternatingRowColors(true);
    ListReview->setSelectionMode(QAbstractItemView::SingleSelection);
    ListReview->setFont(PixelFont(ListFace, 13));
    ListReview->header()->setStretchLastSection(false);
    ListReview->header()->setSectionsMovable(false);
    ListReview->header()->setDefaultAlignment(Qt::AlignCenter);
    {
        QFont bold = ListReview->font();
        bold.setBold(true); // a loss is shown in bold
        const QFontMetrics fm(bold);
        const int margin = 2 * (ListReview->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                 nullptr, ListReview) +
                                1) +
                           6;
        for (int c = 0; c < Columns; ++c)
            ListReview->setColumnWidth(c,
                                       std::max(ListReview->header()->sectionSizeHint(c),
                                                fm.horizontalAdvance(tr(WidestTexts[c])) + margin));
    }
    ListReview->header()->setSectionResizeMode(ColBest, QHeaderView::Stretch);
    connect(ListReview, &QTreeWidget::itemClicked, this, [this] { ListReviewClick(); });
    connect(ListReview, &QTreeWidget::itemActivated, this, [this] { ListReviewClick(); });
    // Stepping through the rows with the keys shows each position, as the move list does; rows
    // the window selects itself to follow the main board do not.
    connect(ListReview, &QTreeWidget::currentItemChanged, this, [this] {
        if (!SelectingRow) ListReviewClick();
    });

    LabelReviewTotal = new QLabel(this);
    LabelReviewTotal->setObjectName("LabelReviewTotal");
    LabelReviewTotal->setFont(PixelFont(WindowFace, 13));

    ProgressReview = new QProgressBar(this);
    ProgressReview->setObjectName("ProgressReview");
    ProgressReview->setFormat(ProgressFormat);
    BtnReviewCancel = new QPushButton(CancelCaption(), this);
    BtnReviewCancel->setObjectName("BtnReviewCancel");
    connect(BtnReviewCancel, &QPushButton::clicked, this, &TFormReview::BtnReviewCancelClick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressReview, 1);
    bottom->addWidget(BtnReviewCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelReview);
    layout->addWidget(ListReview, 1);
    layout->addWidget(LabelReviewTotal);
    layout->addLayout(bottom);
    resize(440, 400);

    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

std::string TFormReview::RecordOnBoard() const
{
    const TGameBoard& engine = Analysis->Engine();
    return analysis::KeyOf(analysis::PositionAt(engine, 0)) + engine.GetMoveString() + "/" +
           std::to_string(Analysis->EmptiesOf(engine.GetVariant()));
}

void TFormReview::StartReview()
{
    Record = RecordOnBoard();
    Cancelled = false;
    ListReview->clear();
    RowsShown.clear();
    const TGameBoard& engine = Analysis->Engine();
    const auto positions =
        analysis::ReviewPositions(engine, Analysis->EmptiesOf(engine.GetVariant()));
    if (!positions.empty())
        Analysis->UseAnalysis().Review(positions);
    else if (Analysis->GetAnalysis())
        Analysis->GetAnalysis()->CancelReview();
    Refresh();
}

void TFormReview::GameMayHaveChanged()
{
    if (RecordOnBoard() != Record)
        StartReview();
    else
        SelectShownRow();
}

void TFormReview::SelectShownRow()
{
    // The row of the position on the main board, if it has one; selecting it is not a click.
    const int shown = Analysis->Engine().GetCurrent();
    SelectingRow = true;
    int row = -1;
    for (int i = 0; i < int(RowsShown.size()) && row < 0; ++i)
        if (RowsShown[i].Position == shown) row = i;
    if (row >= 0) {
        ListReview->setCurrentItem(ListReview->topLevelItem(row));
    } else {
        ListReview->setCurrentItem(nullptr);
        ListReview->clearSelection();
    }
    SelectingRow = false;
}

bool TFormReview::Running() const
{
    if (Cancelled) return false;
    for (const analysis::TReviewRow& row : RowsShown)
        if (!row.Known) return true;
    return false;
}

void TFormReview::Refresh()
{
    const TGameBoard& engine = Analysis->Engine();
    const int limit = Analysis->EmptiesOf(engine.GetVariant());
    const analysis::TGameAnalysis* known = Analysis->GetAnalysis();
    const auto rows = analysis::BuildReviewRows(engine, limit, [known](const std::string& key) {
        return known ? known->Known(key) : nullptr;
    });
    if (rows.size() != RowsShown.size()) {
        ListReview->clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            ListReview->addTopLevelItem(new QTreeWidgetItem);
    }
    RowsShown = rows;
    for (int i = 0; i < int(rows.size()); ++i) FillRow(i, rows[i]);

    if (!analysis::Solvable(engine.GetVariant()))
        LabelReview->setText(tr("終盤解析はスタンダード盤のみです"));
    else if (rows.empty())
        LabelReview->setText(tr("空きが%1以下の局面で打たれた手はありません").arg(limit));
    else
        LabelReview->setText(
            tr("%1手目（空き%2）から最後の手まで")
                .arg(rows.front().Number)
                .arg(analysis::EmptiesOf(analysis::PositionAt(engine, rows.front().Position))));
    SelectShownRow();
    const analysis::TReviewTotals totals = analysis::SumReview(rows);
    // While rows are still unsolved (or the review was stopped) the sums cover the solved rows
    // only, and say so.
    const bool partial =
        std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.Known; });
    LabelReviewTotal->setText(rows.empty()
                                  ? QString()
                                  : tr("損失の合計%1　黒 %2　白 %3")
                                        .arg(partial ? tr("（解析済みの手のみ）") : QString())
                                        .arg(totals.Lost[0])
                                        .arg(totals.Lost[1]));
    ShowProgress();
}

void TFormReview::ShowProgress()
{
    int done = 0;
    for (const analysis::TReviewRow& row : RowsShown) done += row.Known;
    ProgressReview->setRange(0, std::max<int>(1, int(RowsShown.size())));
    ProgressReview->setValue(RowsShown.empty() ? 1 : done);
    // With no row to solve the bar stays full but counts nothing.
    ProgressReview->setFormat(RowsShown.empty() ? QString() : ProgressFormat);
    const bool running = Running();
    BtnReviewCancel->setText(running || !Cancelled ? CancelCaption() : ResumeCaption());
    BtnReviewCancel->setEnabled(running || Cancelled);
}

void TFormReview::FillRow(int index, const analysis::TReviewRow& row)
{
    QTreeWidgetItem* item = ListReview->topLevelItem(index);
    const TGameBoard& engine = Analysis->Engine();
    QStringList best;
    for (int square : row.BestMoves) best << Qs(SquareLabel(engine, square, row.Colour));
    const QString texts[Columns] = {
        QString::number(row.Number),
        row.Colour == 1 ? tr("黒") : tr("白"),
        Qs(SquareLabel(engine, row.Square, row.Colour)),
        row.Known ? Qs(analysis::ScoreText(row.Score)) : PendingText(),
        row.Known ? best.join(QStringLiteral(" ")) : PendingText(),
        row.Known ? Qs(analysis::ScoreText(row.BestScore)) : PendingText(),
        row.Known ? QString::number(row.Loss) : PendingText(),
    };
    const bool lost = row.Known && row.Loss > 0;
    for (int c = 0; c < Columns; ++c) {
        item->setText(c, texts[c]);
        item->setTextAlignment(c, Qt::AlignCenter);
        item->setBackground(c, lost ? QBrush(QColor(ColorRefToRgb(LossRowColour))) : QBrush());
    }
    item->setForeground(ColLoss, lost ? QBrush(QColor(ColorRefToRgb(LossColour))) : QBrush());
    QFont bold = ListReview->font();
    bold.setBold(lost);
    item->setFont(ColLoss, bold);
}

void TFormReview::BtnReviewCancelClick()
{
    if (Cancelled) {
        StartReview();
        return;
    }
    Cancelled = true;
    if (Analysis->GetAnalysis()) Analysis->GetAnalysis()->CancelReview();
    ShowProgress();
}

void TFormReview::ListReviewClick()
{
    const int index = ListReview->indexOfTopLevelItem(ListReview->currentItem());
    if (index < 0 || index >= int(RowsShown.size())) return;
    Analysis->ShowPositionOfRecord(RowsShown[index].Position);
}

void TFormReview::closeEvent(QCloseEvent* event)
{
    if (Analysis->GetAnalysis()) Analysis->GetAnalysis()->CancelReview();
    Record.clear();
    event->accept();
}
