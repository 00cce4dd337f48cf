#include "analysis/formreview.h"

#include "analysis/analysiscommands.h"
#include "analysis/gameanalysis.h"
#include "analysis/reviewgraph.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/fileprompts.h"
#include "problems/mistakeproblems.h"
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

enum Column {
    ColNumber,
    ColColour,
    ColMove,
    ColScore,
    ColBest,
    ColBestScore,
    ColLoss,
    ColKind,
    Columns
};
const char* const ColumnTitles[Columns] = {
    QT_TRANSLATE_NOOP("TFormReview", "手数"),   QT_TRANSLATE_NOOP("TFormReview", "色"),
    QT_TRANSLATE_NOOP("TFormReview", "着手"),   QT_TRANSLATE_NOOP("TFormReview", "評価"),
    QT_TRANSLATE_NOOP("TFormReview", "最善手"), QT_TRANSLATE_NOOP("TFormReview", "最善"),
    QT_TRANSLATE_NOOP("TFormReview", "損失"),   QT_TRANSLATE_NOOP("TFormReview", "読み")};
// The widest text of each column (the best moves' column takes the room left), in the windows'
// language; each column is as wide as it or its caption in the list's fonts.
QString WidestText(int column)
{
    switch (column) {
    case ColNumber:
        return QStringLiteral("60");
    case ColColour:
        return TFormReview::tr("白");
    case ColMove:
        return QStringLiteral("J10");
    case ColScore:
    case ColBestScore:
        return QStringLiteral("+64");
    case ColLoss:
        return QStringLiteral("64");
    case ColKind:
        return TFormReview::tr("深さ%1").arg(30);
    case ColBest: // takes the room the others leave
    case Columns:
        break;
    }
    return QString();
}
QString PendingText()
{
    return TFormReview::tr("…");
}

QString UnreviewedText()
{
    return TFormReview::tr("－");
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
QString Caption()
{
    return TFormReview::tr("棋譜解析");
}

QString ProblemFilter()
{
    return TFormReview::tr("問題ﾌｧｲﾙ(*.db)|*.db|全てのﾌｧｲﾙ(*.*)|*.*");
}

const std::string ProblemExt = "db";
constexpr uint32_t LossColour = 0x0000C0;       // dark red
constexpr uint32_t MistakeRowColour = 0xE0E0FF; // pale red
constexpr uint32_t EstimateColour = 0x606060;   // grey: a guess, not a proof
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

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TFormReview::TFormReview(TAnalysisCommands* analysis, QWidget* owner)
    : QWidget(owner, Qt::Window), Analysis(analysis)
{
    setObjectName("FormReview");
    setWindowTitle(Caption());
    setFont(PixelFont(WindowFace, 12));

    LabelReview = new QLabel(this);
    LabelReview->setObjectName("LabelReview");
    LabelReview->setFont(PixelFont(WindowFace, 13));

    GraphReview = new TReviewGraph(this);
    GraphReview->setObjectName("GraphReview");
    connect(GraphReview, &TReviewGraph::MoveClicked, this,
            [this](int, int position) { Analysis->ShowPositionOfRecord(position); });

    BtnPrevMistake = Button(tr("前の悪手(&P)"), "BtnPrevMistake", this);
    BtnNextMistake = Button(tr("次の悪手(&N)"), "BtnNextMistake", this);
    BtnMistakeProblems = Button(tr("悪手を問題に(&M)…"), "BtnMistakeProblems", this);
    connect(BtnPrevMistake, &QPushButton::clicked, this, &TFormReview::BtnPrevMistakeClick);
    connect(BtnNextMistake, &QPushButton::clicked, this, &TFormReview::BtnNextMistakeClick);
    connect(BtnMistakeProblems, &QPushButton::clicked, this, &TFormReview::BtnMistakeProblemsClick);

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
            ListReview->setColumnWidth(c, std::max(ListReview->header()->sectionSizeHint(c),
                                                   fm.horizontalAdvance(WidestText(c)) + margin));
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

    auto* jumps = new QHBoxLayout;
    jumps->addWidget(BtnPrevMistake);
    jumps->addWidget(BtnNextMistake);
    jumps->addStretch(1);
    jumps->addWidget(BtnMistakeProblems);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressReview, 1);
    bottom->addWidget(BtnReviewCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelReview);
    layout->addWidget(GraphReview);
    layout->addLayout(jumps);
    layout->addWidget(ListReview, 1);
    layout->addWidget(LabelReviewTotal);
    layout->addLayout(bottom);
    resize(520, 620);

    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

std::string TFormReview::RecordOnBoard() const
{
    const TGameBoard& engine = Analysis->Engine();
    return analysis::KeyOf(analysis::PositionAt(engine, 0)) + engine.GetMoveString() + "/" +
           std::to_string(Analysis->EmptiesOf(engine.GetVariant())) + "/" +
           std::to_string(Analysis->ReviewDepth()) + "/" +
           std::to_string(Analysis->GetMistakeLoss());
}

void TFormReview::StartReview()
{
    Record = RecordOnBoard();
    Cancelled = false;
    ListReview->clear();
    RowsShown.clear();
    Analysis->StartGameReview();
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
    const int row = analysis::RowAtPosition(RowsShown, Analysis->Engine().GetCurrent());
    SelectingRow = true;
    if (row >= 0) {
        ListReview->setCurrentItem(ListReview->topLevelItem(row));
    } else {
        ListReview->setCurrentItem(nullptr);
        ListReview->clearSelection();
    }
    SelectingRow = false;
    GraphReview->SetCurrentRow(row);
    const int shown = Analysis->Engine().GetCurrent();
    BtnPrevMistake->setEnabled(analysis::PreviousMistake(RowsShown, shown) >= 0);
    BtnNextMistake->setEnabled(analysis::NextMistake(RowsShown, shown) >= 0);
}

analysis::TReviewProgress TFormReview::Progress() const
{
    const TGameBoard& engine = Analysis->Engine();
    const int limit = Analysis->EmptiesOf(engine.GetVariant());
    if (Analysis->EstimatesAvailable())
        return analysis::ReviewProgressOf(RowsShown, limit, Analysis->ReviewDepth());
    // Exact only: the rows before the limit get no value, so they are not counted as work.
    std::vector<analysis::TGameReviewRow> exactRows;
    for (const analysis::TGameReviewRow& row : RowsShown)
        if (row.Empties <= limit) exactRows.push_back(row);
    return analysis::ReviewProgressOf(exactRows, limit, 0);
}

bool TFormReview::Running() const
{
    if (Cancelled) return false;
    const analysis::TReviewProgress progress = Progress();
    return progress.Done < progress.Total;
}

void TFormReview::Refresh()
{
    const TGameBoard& engine = Analysis->Engine();
    const int limit = Analysis->EmptiesOf(engine.GetVariant());
    const auto rows =
        analysis::BuildGameReview(engine, Analysis->ReviewValues(), Analysis->GetMistakeLoss());
    if (rows.size() != RowsShown.size()) {
        ListReview->clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            ListReview->addTopLevelItem(new QTreeWidgetItem);
    }
    RowsShown = rows;
    for (int i = 0; i < int(rows.size()); ++i) FillRow(i, rows[i]);
    GraphReview->SetPoints(analysis::GraphPoints(rows));

    if (!analysis::Solvable(engine.GetVariant()))
        LabelReview->setText(tr("棋譜解析はスタンダード盤のみです"));
    else if (rows.empty())
        LabelReview->setText(tr("解析する手はありません"));
    else if (Analysis->EstimatesAvailable())
        LabelReview->setText(tr("全%1手　空き%2以下は完全読み、その前は深さ%3の評価")
                                 .arg(rows.size())
                                 .arg(limit)
                                 .arg(Analysis->ReviewDepth()));
    else
        LabelReview->setText(
            tr("全%1手　空き%2以下を完全読み（%3）")
                .arg(rows.size())
                .arg(limit)
                .arg(TAnalysisCommands::tr(Analysis->NoEstimatesReason().c_str())));
    SelectShownRow();
    const analysis::TGameReviewTotals totals = analysis::SumGameReview(rows);
    // While rows are still unknown (or the review was stopped) the sums cover the known rows
    // only, and say so.
    const bool partial =
        std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.Known; });
    LabelReviewTotal->setText(rows.empty()
                                  ? QString()
                                  : tr("損失の合計%1　黒 %2　白 %3　　悪手（%4以上）　黒 %5　白 %6")
                                        .arg(partial ? tr("（解析済みの手のみ）") : QString())
                                        .arg(totals.Lost[0])
                                        .arg(totals.Lost[1])
                                        .arg(Analysis->GetMistakeLoss())
                                        .arg(totals.Mistakes[0])
                                        .arg(totals.Mistakes[1]));
    BtnMistakeProblems->setEnabled(engine.GetVariant() == 0 && totals.Known > 0);
    ShowProgress();
}

void TFormReview::ShowProgress()
{
    const analysis::TReviewProgress progress = Progress();
    ProgressReview->setRange(0, std::max(1, progress.Total));
    ProgressReview->setValue(progress.Total == 0 ? 1 : progress.Done);
    // With no row to find the bar stays full but counts nothing.
    ProgressReview->setFormat(progress.Total == 0 ? QString() : ProgressFormat);
    const bool running = Running();
    BtnReviewCancel->setText(running || !Cancelled ? CancelCaption() : ResumeCaption());
    BtnReviewCancel->setEnabled(running || Cancelled);
}

void TFormReview::FillRow(int index, const analysis::TGameReviewRow& row)
{
    QTreeWidgetItem* item = ListReview->topLevelItem(index);
    const TGameBoard& engine = Analysis->Engine();
    QStringList best;
    for (int square : row.BestMoves) best << Qs(SquareLabel(engine, square, row.Colour));
    const int limit = Analysis->EmptiesOf(engine.GetVariant());
    const QString& unknown =
        !Analysis->EstimatesAvailable() && row.Empties > limit ? UnreviewedText() : PendingText();
    const QString kind = !row.Known  ? QString()
                         : row.Exact ? tr("完全")
                                     : tr("深さ%1").arg(row.Depth);
    const QString texts[Columns] = {
        QString::number(row.Number),
        row.Colour == 1 ? tr("黒") : tr("白"),
        Qs(SquareLabel(engine, row.Square, row.Colour)),
        row.Known ? Qs(analysis::ScoreText(row.Value)) : unknown,
        row.Known ? best.join(QStringLiteral(" ")) : unknown,
        row.Known ? Qs(analysis::ScoreText(row.BestValue)) : unknown,
        row.Known ? QString::number(row.Loss) : unknown,
        kind,
    };
    const QBrush rowBrush =
        row.Mistake ? QBrush(QColor(ColorRefToRgb(MistakeRowColour))) : QBrush();
    // Estimates are grey and slanted, so that nobody reads them as proven scores.
    QFont font = ListReview->font();
    font.setItalic(row.Known && !row.Exact);
    const QBrush textBrush =
        row.Known && !row.Exact ? QBrush(QColor(ColorRefToRgb(EstimateColour))) : QBrush();
    for (int c = 0; c < Columns; ++c) {
        item->setText(c, texts[c]);
        item->setTextAlignment(c, Qt::AlignCenter);
        item->setBackground(c, rowBrush);
        item->setForeground(c, textBrush);
        item->setFont(c, font);
    }
    if (row.Known && row.Loss > 0)
        item->setForeground(ColLoss, QBrush(QColor(ColorRefToRgb(LossColour))));
    QFont lossFont = font;
    lossFont.setBold(row.Mistake);
    item->setFont(ColLoss, lossFont);
}

void TFormReview::BtnReviewCancelClick()
{
    if (Cancelled) {
        StartReview();
        return;
    }
    Cancelled = true;
    Analysis->CancelGameReview();
    ShowProgress();
}

void TFormReview::ShowRow(int row)
{
    if (row < 0 || row >= int(RowsShown.size())) return;
    Analysis->ShowPositionOfRecord(RowsShown[row].Position);
}

void TFormReview::ListReviewClick()
{
    ShowRow(ListReview->indexOfTopLevelItem(ListReview->currentItem()));
}

void TFormReview::BtnNextMistakeClick()
{
    ShowRow(analysis::NextMistake(RowsShown, Analysis->Engine().GetCurrent()));
}

void TFormReview::BtnPrevMistakeClick()
{
    ShowRow(analysis::PreviousMistake(RowsShown, Analysis->Engine().GetCurrent()));
}

void TFormReview::BtnMistakeProblemsClick()
{
    const TGameBoard& engine = Analysis->Engine();
    const TGameHeader& header = Analysis->Header();
    const GameHeaderTexts texts{header.Date, header.Place, header.Black, header.White};
    TProblemSet set;
    const int count = mistakes::MakeMistakeProblems(engine, texts, RowsShown, set);
    if (count == 0) {
        AppDialogs().MessageBox(
            tr("問題にできる悪手はありません。\n"
               "（空き%1以下で、勝ちか引き分けを逃した完全読みの悪手が問題になります）")
                .arg(mistakes::MaxEmpties),
            Caption(), MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    FileDialogOptions options;
    options.Filter = ProblemFilter();
    options.DefaultExt = ProblemExt;
    options.CanClose = [this](const std::string& path) {
        return ConfirmOverwrite(path, ProblemExt, this);
    };
    const std::optional<std::string> path = AppDialogs().SaveFile(options, this);
    if (!path) return;
    if (!WriteProblemFile(*path, set)) {
        WarnUnwritable(this);
        return;
    }
    AppDialogs().MessageBox(tr("%1問の問題を書き込みました。").arg(count), Caption(),
                            MsgIcon::Information, MsgButtons::Ok, this);
}

void TFormReview::closeEvent(QCloseEvent* event)
{
    Analysis->CancelGameReview();
    Record.clear();
    event->accept();
}
