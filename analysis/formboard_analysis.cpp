// The main window's exact analysis: the score of every legal move drawn on its square, and the
// review window of the game's endgame.
//
// The solving runs on the analysis' worker thread (analysis/analysisworker.h); the window only
// says which position is on show, from Redraw, and takes the worker's results when a queued call
// tells it to. The call goes by name, so what Qt carries across holds nothing of ours. Nothing
// here waits for the worker: a new position stops the search of the old one and starts its own,
// and results of a search that was replaced are dropped by the analysis before they are drawn.
//
// Problem play keeps its own rules: there the scores would give the answer away, so the toggle
// is disabled and nothing is drawn or solved while a problem is on the board.
#include "analysis/formreview.h"
#include "analysis/gameanalysis.h"
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "platform/imagewidget.h"
#include "settings/settings.h"

#include <QAction>
#include <QLabel>
#include <QScreen>

namespace {

constexpr int StatusHeight = 22;
constexpr int StatusBottomGap = 3;

QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

bool TFormBoard::AnalysisOn() const
{
    return analysisItem->isChecked();
}

bool TFormBoard::AnalysisVisible() const
{
    return AnalysisOn() && Session->Mode() == TSessionMode::Normal;
}

analysis::TGameAnalysis& TFormBoard::UseAnalysis()
{
    if (!Analysis) {
        const profile::Document ini = profile::Document::Load(IniFile);
        const int table = settings::AnalysisTable.Read(ini);
        const int threads = settings::AnalysisThreads.Read(ini);
        Analysis = std::make_unique<analysis::TGameAnalysis>(
            std::size_t(table), threads, exact::TCountRule::Standard,
            [this] { QMetaObject::invokeMethod(this, "DrainAnalysis", Qt::QueuedConnection); });
    }
    return *Analysis;
}

void TFormBoard::MnuAnalysisClick()
{
    // The action toggled its own check mark already.
    Redraw();
}

void TFormBoard::SetAnalysisEmpties(int empties)
{
    empties = std::clamp(empties, settings::AnalysisEmpties.Min, settings::AnalysisEmpties.Max);
    if (empties == AnalysisEmpties) return;
    AnalysisEmpties = empties;
    Redraw(); // an open review starts again for the new limit
}

void TFormBoard::SetAnalysisEmpties10(int empties)
{
    empties = std::clamp(empties, settings::AnalysisEmpties10.Min, settings::AnalysisEmpties10.Max);
    if (empties == AnalysisEmpties10) return;
    AnalysisEmpties10 = empties;
    Redraw(); // an open review starts again for the new limit
}

void TFormBoard::RefreshAnalysis()
{
    const QRect board = boardView->geometry();
    analysisStatus->setGeometry(board.x(), board.bottom() + 1 - StatusHeight - StatusBottomGap,
                                board.width(), StatusHeight);
    if (FormReview && FormReview->isVisible()) FormReview->GameMayHaveChanged();
    if (!AnalysisVisible()) {
        if (Analysis) Analysis->Show(std::nullopt);
        analysisStatus->hide();
        return;
    }
    const analysis::TBoardPosition position = analysis::PositionAt(*Engine, Engine->GetCurrent());
    const bool wanted = analysis::Solvable(position.Variant) &&
                        analysis::EmptiesOf(position) <= AnalysisEmptiesOf(position.Variant);
    if (wanted)
        UseAnalysis().Show(position);
    else if (Analysis)
        Analysis->Show(std::nullopt);
    ShowAnalysisStatus();
}

void TFormBoard::ShowAnalysisStatus()
{
    QString text;
    const analysis::TBoardPosition position = analysis::PositionAt(*Engine, Engine->GetCurrent());
    const analysis::TPositionScores* scores = Analysis ? Analysis->Shown() : nullptr;
    if (!analysis::Solvable(position.Variant)) {
        text = QStringLiteral("解析はスタンダード盤のみ");
    } else if (const int limit = AnalysisEmptiesOf(position.Variant);
               analysis::EmptiesOf(position) > limit) {
        text = QStringLiteral("解析は空き%1以下の局面から").arg(limit);
    } else if (!scores) {
        text.clear();
    } else if (!scores->Complete) {
        const int total = Engine->LegalMoveCount(Engine->SideToMove());
        text = QStringLiteral("解析中… %1/%2").arg(scores->Moves.size()).arg(total);
    } else if (scores->Kind == exact::TRootKind::Pass) {
        text = QStringLiteral("パス　評価 %1").arg(Qs(analysis::ScoreText(scores->Score)));
    } else if (scores->Kind == exact::TRootKind::GameOver) {
        text = QStringLiteral("終局");
    } else {
        QStringList best;
        for (int square : scores->BestMoves())
            best << Qs(SquareLabel(*Engine, square, Engine->SideToMove()));
        text = QStringLiteral("最善 %1（%2）")
                   .arg(Qs(analysis::ScoreText(scores->Score)), best.join(QStringLiteral(" ")));
    }
    analysisStatus->setText(text);
    analysisStatus->setVisible(!text.isEmpty());
}

std::vector<TGameBoard::TSquareMark> TFormBoard::AnalysisMarks() const
{
    std::vector<TGameBoard::TSquareMark> marks;
    if (!AnalysisVisible() || !Analysis) return marks;
    const analysis::TPositionScores* scores = Analysis->Shown();
    if (!scores) return marks;
    for (const exact::TMoveScore& m : scores->Moves)
        marks.push_back(
            {m.Square, analysis::ScoreText(m.Score), scores->Complete && m.Score == scores->Score});
    return marks;
}

void TFormBoard::DrawBoardImage()
{
    Engine->SetImages(&boardPanels, &discSprites);
    Engine->Draw(boardView->Canvas, AnalysisMarks());
}

void TFormBoard::DrainAnalysis()
{
    if (!Analysis) return;
    const analysis::TGameAnalysis::TChanges changes = Analysis->Drain();
    if (changes.Shown && AnalysisVisible()) {
        DrawBoardImage();
        ShowAnalysisStatus();
    }
    if (changes.Solved && FormReview && FormReview->isVisible()) FormReview->Refresh();
}

void TFormBoard::AnalysisGameReplaced()
{
    // Scores are kept per position of the current game only.
    if (Analysis) Analysis->Forget();
}

void TFormBoard::MnuReviewClick()
{
    if (Session->InProblemMode()) return;
    if (!FormReview) FormReview = new TFormReview(this);
    // Placed at every opening, since the main window's width changes with the board.
    if (!FormReview->isVisible()) PlaceReview();
    FormReview->show();
    FormReview->raise();
    FormReview->StartReview();
}

void TFormBoard::PlaceReview()
{
    // Beside the main window, where it leaves the board in view.
    QPoint at = frameGeometry().topRight() + QPoint(8, 0);
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - FormReview->width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - FormReview->height())));
    }
    FormReview->move(at);
}

void TFormBoard::KeepReviewBeside()
{
    if (FormReview && FormReview->isVisible() &&
        FormReview->frameGeometry().intersects(frameGeometry()))
        PlaceReview();
}

void TFormBoard::ShowPositionOfRecord(int n)
{
    if (!Session->ShowPositionOfRecord(n)) return;
    Redraw();
    SyncMoveList();
}
