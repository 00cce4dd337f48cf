#include "play/playcommands.h"

#include "analysis/analysisboard.h"
#include "engine/gameboard.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "play/playworker.h"
#include "settings/settings.h"
#include "solver/evaluation.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int StandardBoard = 0;
constexpr int MinLevel = 1;
constexpr int MaxLevel = 20;
QString Caption()
{
    return TPlayCommands::tr("対局");
}

const QString BaseTitle = QStringLiteral("Velmora");

QRadioButton* Radio(const QString& text, QButtonGroup* group, int id, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    group->addButton(button, id);
    return button;
}

} // namespace

TFormPlayStart::TFormPlayStart(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormPlayStart");
    setWindowTitle(tr("対局の開始"));

    auto* colourBox = new QGroupBox(tr("あなたの色"), this);
    RGColour = new QButtonGroup(this);
    RGColour->setObjectName("RGColour");
    auto* colourRow = new QHBoxLayout(colourBox);
    colourRow->addWidget(Radio(tr("黒（先手）"), RGColour, 1, colourBox));
    colourRow->addWidget(Radio(tr("白（後手）"), RGColour, 2, colourBox));

    auto* levelLabel = new QLabel(tr("プログラムのレベル（読みの深さ）："), this);
    EditLevel = new QSpinBox(this);
    EditLevel->setObjectName("EditLevel");
    EditLevel->setRange(MinLevel, MaxLevel);
    levelLabel->setBuddy(EditLevel);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(levelLabel);
    levelRow->addWidget(EditLevel);
    levelRow->addStretch();

    auto* startBox = new QGroupBox(tr("開始局面"), this);
    RGStart = new QButtonGroup(this);
    RGStart->setObjectName("RGStart");
    auto* startColumn = new QVBoxLayout(startBox);
    startColumn->addWidget(Radio(tr("盤上の局面から"), RGStart, 0, startBox));
    startColumn->addWidget(Radio(tr("新しい対局（クロス）"), RGStart, 1, startBox));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(colourBox);
    layout->addLayout(levelRow);
    layout->addWidget(startBox);
    layout->addWidget(buttons);
    SetChoice({});
}

void TFormPlayStart::SetChoice(const TPlayChoice& choice)
{
    RGColour->button(choice.UserColour == 2 ? 2 : 1)->setChecked(true);
    EditLevel->setValue(choice.Level);
    RGStart->button(choice.NewGame ? 1 : 0)->setChecked(true);
}

TPlayChoice TFormPlayStart::Choice() const
{
    return {RGColour->checkedId() == 2 ? 2 : 1, EditLevel->value(), RGStart->checkedId() == 1};
}

TPlayCommands::TPlayCommands(TGameSession& session, TAnalysisWindow& window)
    : Session(session), Window(window)
{
}

TPlayCommands::~TPlayCommands() = default;

bool TPlayCommands::UseWorker()
{
    if (Worker) return true;
    if (!Weights) {
        eval::TLoadResult loaded = eval::LoadWeights(eval::DefaultWeightsPath());
        Weights = std::move(loaded.Weights);
        WeightsError = loaded.Error;
        if (!Weights) return false;
    }
    const profile::Document ini = profile::Document::Load(Window.GetIniFile());
    Worker = std::make_unique<play::TPlayWorker>(
        *Weights, std::size_t(settings::AnalysisTable.Read(ini)),
        settings::AnalysisThreads.Read(ini),
        [this] { QMetaObject::invokeMethod(this, "TakeProgramMove", Qt::QueuedConnection); });
    return true;
}

void TPlayCommands::Open()
{
    TFormPlayStart dialog(Window.DialogOwner());
    dialog.SetChoice(Current);
    if (dialog.exec() != QDialog::Accepted) return;
    Start(dialog.Choice());
}

bool TPlayCommands::Start(const TPlayChoice& choice)
{
    QWidget* owner = Window.DialogOwner();
    if (Session.Mode() != TSessionMode::Normal) return false;
    if (!choice.NewGame && Session.Engine().GetVariant() != StandardBoard) {
        AppDialogs().MessageBox(tr("対局はスタンダード盤のみです。"), Caption(),
                                MsgIcon::Information, MsgButtons::Ok, owner);
        return false;
    }
    if (!UseWorker()) {
        AppDialogs().MessageBox(tr("評価関数を読み込めないため対局できません。\n%1")
                                    .arg(QString::fromStdString(WeightsError)),
                                Caption(), MsgIcon::Warning, MsgButtons::Ok, owner);
        return false;
    }
    Current = choice;
    Current.Level = std::clamp(choice.Level, MinLevel, MaxLevel);
    if (choice.NewGame) {
        ChangingGame = true;
        Session.NewGame(StandardBoard, 0);
        ChangingGame = false;
    }
    IsPlaying = true;
    AskedTicket = 0;
    AskedKey.clear();
    Window.Redraw();
    Window.ShowMoveList();
    return true;
}

void TPlayCommands::Stop()
{
    if (!IsPlaying) return;
    IsPlaying = false;
    AskedTicket = 0;
    AskedKey.clear();
    if (Worker) Worker->Cancel();
    ShowTitle();
}

void TPlayCommands::GameReplaced()
{
    if (!ChangingGame) Stop();
}

bool TPlayCommands::ProgramToMove() const
{
    if (!IsPlaying) return false;
    const TGameBoard& engine = Session.Engine();
    const int side = engine.SideToMove();
    return side != 0 && side != Current.UserColour;
}

bool TPlayCommands::Thinking() const
{
    return IsPlaying && AskedTicket != 0;
}

void TPlayCommands::Refresh()
{
    if (!IsPlaying) return;
    if (Session.Mode() != TSessionMode::Normal) {
        Stop();
        return;
    }
    const TGameBoard& engine = Session.Engine();
    const bool due = engine.GetCurrent() == engine.GetMoveCount() && ProgramToMove() &&
                     engine.LegalMoveCount(engine.SideToMove()) > 0;
    if (!due) {
        if (AskedTicket != 0) Worker->Cancel();
        AskedTicket = 0;
        AskedKey.clear();
        ShowTitle();
        return;
    }
    const analysis::TBoardPosition position = analysis::PositionAt(engine, engine.GetCurrent());
    const std::string key = analysis::KeyOf(position);
    if (AskedTicket == 0 || key != AskedKey) {
        const profile::Document ini = profile::Document::Load(Window.GetIniFile());
        AskedKey = key;
        AskedTicket = Worker->Ask(position, Current.Level, settings::AnalysisEmpties.Read(ini));
    }
    ShowTitle();
}

void TPlayCommands::TakeProgramMove()
{
    if (!Worker) return;
    for (const play::TProgramMove& move : Worker->TakeMoves()) {
        if (!IsPlaying || move.Ticket != AskedTicket || move.Key != AskedKey) continue;
        const TGameBoard& engine = Session.Engine();
        const analysis::TBoardPosition position = analysis::PositionAt(engine, engine.GetCurrent());
        // Only for the position it was asked for, still the last one on show.
        if (analysis::KeyOf(position) != move.Key || engine.GetCurrent() != engine.GetMoveCount())
            continue;
        AskedTicket = 0;
        AskedKey.clear();
        if (move.Square < 0 || !Session.PlayUserMove(move.Square)) continue;
        // The move list follows the game to its end, as after the user's own move.
        Session.SelectLastLine();
        Window.Redraw();
        Window.ShowMoveList();
    }
}

bool TPlayCommands::StepBack()
{
    if (!IsPlaying) return false;
    const TGameBoard& engine = Session.Engine();
    if (engine.GetCurrent() == 0) return true;
    Session.StepBack();
    while (engine.GetCurrent() > 0 && engine.SideToMove() != Current.UserColour) Session.StepBack();
    Window.Redraw();
    Window.ShowMoveList();
    return true;
}

QString TPlayCommands::TitleText() const
{
    if (!IsPlaying) return BaseTitle;
    const TGameBoard& engine = Session.Engine();
    const QString user = Current.UserColour == 1 ? tr("黒") : tr("白");
    QString state;
    if (engine.SideToMove() == 0 || engine.LegalMoveCount(engine.SideToMove()) == 0)
        state = tr("終局");
    else if (ProgramToMove())
        state = engine.GetCurrent() == engine.GetMoveCount() ? tr("考慮中…") : tr("手戻し中");
    else
        state = tr("あなたの番");
    return tr("%1 - 対局 レベル%2　あなたは%3　%4")
        .arg(BaseTitle)
        .arg(Current.Level)
        .arg(user, state);
}

void TPlayCommands::ShowTitle()
{
    Window.DialogOwner()->setWindowTitle(TitleText());
}
