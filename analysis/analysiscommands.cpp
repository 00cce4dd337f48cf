#include "analysis/analysiscommands.h"

#include "analysis/formreview.h"
#include "analysis/gameanalysis.h"
#include "engine/gameboard.h"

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
        Analysis = std::make_unique<analysis::TGameAnalysis>(
            std::size_t(table), threads, exact::TCountRule::Standard,
            [this] { QMetaObject::invokeMethod(this, "DrainAnalysis", Qt::QueuedConnection); });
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
}

void TAnalysisCommands::CancelGameReview()
{
    if (Analysis) Analysis->CancelReview();
}

analysis::TValueLookup TAnalysisCommands::ReviewValues() const
{
    const analysis::TGameAnalysis* known = Analysis.get();
    return analysis::PreferExact(
        [known](const std::string& key) { return known ? known->Known(key) : nullptr; });
}

bool TAnalysisCommands::EstimatesAvailable() const
{
    return false;
}

std::string TAnalysisCommands::NoEstimatesReason() const
{
    return "評価関数なし";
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
        Window.HideAnalysisStatus();
        return;
    }
    const TGameBoard& engine = Session.Engine();
    const analysis::TBoardPosition position = analysis::PositionAt(engine, engine.GetCurrent());
    const bool wanted = analysis::Solvable(position.Variant) &&
                        analysis::EmptiesOf(position) <= EmptiesOf(position.Variant);
    if (wanted)
        UseAnalysis().Show(position);
    else if (Analysis)
        Analysis->Show(std::nullopt);
    ShowStatus();
}

void TAnalysisCommands::ShowStatus()
{
    QString text;
    const TGameBoard& engine = Session.Engine();
    const analysis::TBoardPosition position = analysis::PositionAt(engine, engine.GetCurrent());
    const analysis::TPositionScores* scores = Analysis ? Analysis->Shown() : nullptr;
    if (!analysis::Solvable(position.Variant)) {
        text = QStringLiteral("解析はスタンダード盤のみ");
    } else if (const int limit = EmptiesOf(position.Variant);
               analysis::EmptiesOf(position) > limit) {
        text = QStringLiteral("解析は空き%1以下の局面から").arg(limit);
    } else if (!scores) {
        text.clear();
    } else if (!scores->Complete) {
        const int total = engine.LegalMoveCount(engine.SideToMove());
        text = QStringLiteral("解析中… %1/%2").arg(scores->Moves.size()).arg(total);
    } else if (scores->Kind == exact::TRootKind::Pass) {
        text = QStringLiteral("パス　評価 %1").arg(Qs(analysis::ScoreText(scores->Score)));
    } else if (scores->Kind == exact::TRootKind::GameOver) {
        text = QStringLiteral("終局");
    } else {
        QStringList best;
        for (int square : scores->BestMoves())
            best << Qs(SquareLabel(engine, square, engine.SideToMove()));
        text = QStringLiteral("最善 %1（%2）")
                   .arg(Qs(analysis::ScoreText(scores->Score)), best.join(QStringLiteral(" ")));
    }
    Window.SetAnalysisStatus(text);
}

std::vector<TGameBoard::TSquareMark> TAnalysisCommands::Marks() const
{
    std::vector<TGameBoard::TSquareMark> marks;
    if (!Visible() || !Analysis) return marks;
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

void TAnalysisCommands::GameReplaced()
{
    if (Analysis) Analysis->Forget();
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
