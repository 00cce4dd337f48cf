#include "analysis/analysiscommands.h"

#include "analysis/formreview.h"
#include "analysis/gameanalysis.h"
#include "analysis/gameestimates.h"
#include "engine/gameboard.h"
#include "solver/evaluation.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TAnalysisCommands::TAnalysisCommands(TGameSession& session, TAnalysisWindow& window)
    : Session(session), Window(window)
{
}

TAnalysisCommands::~TAnalysisCommands()
{
    // The review reads this analysis; it goes first.
    delete Review;
    Review = nullptr;
}

bool TAnalysisCommands::Visible() const
{
    return Window.AnalysisOn() && Session.Mode() == TSessionMode::Normal;
}

analysis::TGameAnalysis& TAnalysisCommands::UseAnalysis()
{
    if (!Analysis) {
        const profile::Document ini = profile::Document::Load(Window.GetIniFile());
        const int table = settings::AnalysisTable.Read(ini);
        const int threads = settings::AnalysisThreads.Read(ini);
        // The evaluation, when there is one, orders the solver's moves: the same scores, sooner.
        Analysis = std::make_unique<analysis::TGameAnalysis>(
            std::size_t(table), threads, exact::TCountRule::Standard,
            [this] { QMetaObject::invokeMethod(this, "DrainAnalysis", Qt::QueuedConnection); },
            HaveWeights() ? Weights.get() : nullptr);
    }
    return *Analysis;
}

void TAnalysisCommands::TakeLimits(int empties, int empties10)
{
    Empties = empties;
    Empties10 = empties10;
}

void TAnalysisCommands::TakeReviewSettings(const profile::Document& ini)
{
    MistakeLoss = settings::MistakeLoss.Read(ini);
    Depth = settings::AnalysisDepth.Read(ini);
}

void TAnalysisCommands::SetDepth(int depth)
{
    depth = std::clamp(depth, settings::AnalysisDepth.Min, settings::AnalysisDepth.Max);
    if (depth == Depth) return;
    Depth = depth;
    Window.Redraw(); // an open review starts again for the new depth
}

bool TAnalysisCommands::HaveWeights()
{
    if (!WeightsTried) {
        WeightsTried = true;
        eval::TLoadResult loaded = eval::LoadWeights(eval::DefaultWeightsPath());
        Weights = std::move(loaded.Weights);
        WeightsError = Weights ? std::string() : loaded.Error;
    }
    return Weights != nullptr;
}

analysis::TGameEstimates* TAnalysisCommands::UseEstimates()
{
    if (!Estimates && HaveWeights()) {
        const profile::Document ini = profile::Document::Load(Window.GetIniFile());
        Estimates = std::make_unique<analysis::TGameEstimates>(
            *Weights, std::size_t(settings::AnalysisTable.Read(ini)),
            settings::AnalysisThreads.Read(ini),
            [this] { QMetaObject::invokeMethod(this, "DrainEstimates", Qt::QueuedConnection); });
    }
    return Estimates.get();
}

void TAnalysisCommands::SetMistakeLoss(int loss)
{
    loss = std::clamp(loss, settings::MistakeLoss.Min, settings::MistakeLoss.Max);
    if (loss == MistakeLoss) return;
    MistakeLoss = loss;
    if (Review && Review->isVisible()) Review->Refresh();
}

void TAnalysisCommands::StartGameReview()
{
    const TGameBoard& engine = Session.Engine();
    const analysis::TReviewPlan plan =
        analysis::PlanGameReview(engine, EmptiesOf(engine.GetVariant()));
    if (!plan.Exact.empty())
        UseAnalysis().Review(plan.Exact);
    else if (Analysis)
        Analysis->CancelReview();
    analysis::TGameEstimates* estimates = EstimatesAvailable() ? UseEstimates() : nullptr;
    if (estimates && !plan.Estimated.empty())
        estimates->Review(plan.Estimated, Depth);
    else if (Estimates)
        Estimates->CancelReview();
}

void TAnalysisCommands::CancelGameReview()
{
    if (Analysis) Analysis->CancelReview();
    if (Estimates) Estimates->CancelReview();
}

analysis::TValueLookup TAnalysisCommands::ReviewValues() const
{
    const analysis::TGameAnalysis* known = Analysis.get();
    const analysis::TGameEstimates* estimates = Estimates.get();
    return analysis::PreferExact(
        [known](const std::string& key) { return known ? known->Known(key) : nullptr; },
        [estimates](const analysis::TBoardPosition&,
                    const std::string& key) -> std::optional<analysis::TPositionValues> {
            const analysis::TPositionValues* values = estimates ? estimates->Known(key) : nullptr;
            if (!values) return std::nullopt;
            return *values;
        });
}

bool TAnalysisCommands::EstimatesAvailable() const
{
    // The evaluation knows the Standard board only.
    if (Session.Engine().GetVariant() != 0) return false;
    return const_cast<TAnalysisCommands*>(this)->HaveWeights();
}

std::string TAnalysisCommands::NoEstimatesReason() const
{
    // Kept as the source texts; the window shows them translated (TAnalysisCommands::tr).
    if (Session.Engine().GetVariant() != 0)
        return QT_TRANSLATE_NOOP("TAnalysisCommands", "評価はスタンダード盤のみ");
    return QT_TRANSLATE_NOOP("TAnalysisCommands", "評価関数を読み込めません");
}

void TAnalysisCommands::SetEmpties(int empties)
{
    empties = std::clamp(empties, settings::AnalysisEmpties.Min, settings::AnalysisEmpties.Max);
    if (empties == Empties) return;
    Empties = empties;
    Window.Redraw(); // an open review starts again for the new limit
}

void TAnalysisCommands::SetEmpties10(int empties)
{
    empties = std::clamp(empties, settings::AnalysisEmpties10.Min, settings::AnalysisEmpties10.Max);
    if (empties == Empties10) return;
    Empties10 = empties;
    Window.Redraw(); // an open review starts again for the new limit
}

void TAnalysisCommands::Refresh()
{
    Window.PlaceAnalysisStatus();
    if (Review && Review->isVisible()) Review->GameMayHaveChanged();
    if (!Visible()) {
        if (Analysis) Analysis->Show(std::nullopt);
        if (Estimates) Estimates->Show(std::nullopt, Depth);
        Window.HideAnalysisStatus();
        return;
    }
    const TGameBoard& engine = Session.Engine();
    const analysis::TBoardPosition position = analysis::PositionAt(engine, engine.GetCurrent());
    const bool solvable = analysis::Solvable(position.Variant);
    const bool wanted = solvable && analysis::EmptiesOf(position) <= EmptiesOf(position.Variant);
    if (wanted)
        UseAnalysis().Show(position);
    else if (Analysis)
        Analysis->Show(std::nullopt);
    const bool estimated = solvable && !wanted && EstimatesAvailable() &&
                           engine.LegalMoveCount(engine.SideToMove()) > 0;
    if (estimated)
        UseEstimates()->Show(position, Depth);
    else if (Estimates)
        Estimates->Show(std::nullopt, Depth);
    ShowStatus();
}

void TAnalysisCommands::ShowStatus()
{
    QString text;
    const TGameBoard& engine = Session.Engine();
    const analysis::TBoardPosition position = analysis::PositionAt(engine, engine.GetCurrent());
    const analysis::TPositionScores* scores = Analysis ? Analysis->Shown() : nullptr;
    if (!analysis::Solvable(position.Variant)) {
        text = tr("解析はスタンダード盤のみ");
    } else if (const int limit = EmptiesOf(position.Variant);
               analysis::EmptiesOf(position) > limit) {
        const bool estimable =
            position.Variant == 0 && const_cast<TAnalysisCommands*>(this)->HaveWeights();
        if (estimable && engine.LegalMoveCount(engine.SideToMove()) > 0) {
            ShowEstimateStatus(Estimates ? Estimates->Shown() : nullptr);
            return;
        }
        if (position.Variant == 0 && !estimable && !WeightsNoticeShown) {
            // Said once: after that the line says what the analysis does instead.
            WeightsNoticeShown = true;
            text = tr("評価関数を読み込めないため完全読みのみ（%1）").arg(Qs(WeightsError));
        } else {
            text = tr("解析は空き%1以下の局面から").arg(limit);
        }
    } else if (!scores) {
        text.clear();
    } else if (!scores->Complete) {
        const int total = engine.LegalMoveCount(engine.SideToMove());
        text = tr("解析中… %1/%2").arg(scores->Moves.size()).arg(total);
    } else if (scores->Kind == exact::TRootKind::Pass) {
        text = tr("パス　評価 %1").arg(Qs(analysis::ScoreText(scores->Score)));
    } else if (scores->Kind == exact::TRootKind::GameOver) {
        text = tr("終局");
    } else {
        QStringList best;
        for (int square : scores->BestMoves())
            best << Qs(SquareLabel(engine, square, engine.SideToMove()));
        text = tr("最善 %1（%2）")
                   .arg(Qs(analysis::ScoreText(scores->Score)), best.join(QStringLiteral(" ")));
    }
    Window.SetAnalysisStatus(text);
}

void TAnalysisCommands::ShowEstimateStatus(const analysis::TPositionValues* values)
{
    if (!values) {
        Window.SetAnalysisStatus(tr("評価中…"));
        return;
    }
    const TGameBoard& engine = Session.Engine();
    QStringList best;
    for (int square : values->BestMoves())
        best << Qs(SquareLabel(engine, square, engine.SideToMove()));
    Window.SetAnalysisStatus(tr("評価 深さ%1 最善 %2（%3）")
                                 .arg(values->Depth)
                                 .arg(Qs(analysis::ScoreText(*values->Best())))
                                 .arg(best.join(QStringLiteral(" "))));
}

std::vector<TGameBoard::TSquareMark> TAnalysisCommands::Marks() const
{
    std::vector<TGameBoard::TSquareMark> marks;
    if (!Visible()) return marks;
    if (const analysis::TPositionValues* values = Estimates ? Estimates->Shown() : nullptr) {
        const std::optional<int> best = values->Best();
        for (const analysis::TPositionValues::TMoveValue& m : values->Moves)
            marks.push_back({m.Square, analysis::ScoreText(m.Value), m.Value == best, true});
        return marks;
    }
    if (!Analysis) return marks;
    const analysis::TPositionScores* scores = Analysis->Shown();
    if (!scores) return marks;
    for (const exact::TMoveScore& m : scores->Moves)
        marks.push_back(
            {m.Square, analysis::ScoreText(m.Score), scores->Complete && m.Score == scores->Score});
    return marks;
}

void TAnalysisCommands::DrainAnalysis()
{
    if (!Analysis) return;
    const analysis::TGameAnalysis::TChanges changes = Analysis->Drain();
    if (changes.Shown && Visible()) {
        Window.DrawBoardImage();
        ShowStatus();
    }
    if (changes.Solved && Review && Review->isVisible()) Review->Refresh();
}

void TAnalysisCommands::DrainEstimates()
{
    if (!Estimates) return;
    const analysis::TGameEstimates::TChanges changes = Estimates->Drain();
    if (changes.Shown && Visible()) {
        Window.DrawBoardImage();
        ShowStatus();
    }
    if (changes.Known && Review && Review->isVisible()) Review->Refresh();
}

void TAnalysisCommands::GameReplaced()
{
    if (Analysis) Analysis->Forget();
    if (Estimates) Estimates->Forget();
}

void TAnalysisCommands::ModeChanged()
{
    if (Session.InProblemMode() && Review) Review->close();
}

void TAnalysisCommands::OpenReview()
{
    if (Session.InProblemMode()) return;
    if (!Review) Review = new TFormReview(this, Window.DialogOwner());
    // Placed at every opening, since the main window's width changes with the board.
    if (!Review->isVisible()) PlaceReview();
    Review->show();
    Review->raise();
    Review->StartReview();
}

void TAnalysisCommands::PlaceReview()
{
    // Beside the main window, where it leaves the board in view.
    const QWidget* main = Window.DialogOwner();
    QPoint at = main->frameGeometry().topRight() + QPoint(8, 0);
    if (const QScreen* screen = main->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - Review->width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - Review->height())));
    }
    Review->move(at);
}

void TAnalysisCommands::KeepReviewBeside()
{
    if (Review && Review->isVisible() &&
        Review->frameGeometry().intersects(Window.DialogOwner()->frameGeometry()))
        PlaceReview();
}

void TAnalysisCommands::ShowPositionOfRecord(int n)
{
    if (!Session.ShowPositionOfRecord(n)) return;
    Window.Redraw();
    Window.ShowMoveList();
}
