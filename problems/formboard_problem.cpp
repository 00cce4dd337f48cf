// The main window's side of problem play that runs inside the board's mouse handler: the
// program's replies to the user's move and the judgement when the game is over.
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "problems/formsolitaire.h"

#include <QLabel>

namespace {
constexpr int ReplyPauseMs = 350;
}

void TFormBoard::AnswerUserMove()
{
    const QString kept = LabelSolitaire->text();
    LabelSolitaire->setText(QStringLiteral("思考中"));
    LabelSolitaire->repaint();
    const int computer = 3 - UserColor;
    while (Engine->SideToMove() != UserColor && !Engine->IsGameOver()) {
        AppSystem().Sleep(ReplyPauseMs);
        const int s = Engine->FindBestMove();
        if (s < 0) break;
        const int w = Engine->GetWidth();
        if (Engine->PlayMove(s % w, s / w, computer) == 0) break;
        Redraw();
        AddMoveLine(s, computer, Engine->GetCurrent());
        if (Engine->SideToMove() == computer && !Engine->IsGameOver())
            AddPassLine(Engine->GetCurrent());
    }
    LabelSolitaire->setText(kept);
}

void TFormBoard::JudgeProblemEnd()
{
    const int mine = Engine->DiscCount(GoalColor), theirs = Engine->DiscCount(3 - GoalColor);
    const bool solved = (GoalKind > 0 && mine > theirs) || (GoalKind == 0 && mine == theirs);
    if (!solved) return;
    const MsgResult answer = AppDialogs().MessageBox(
        QStringLiteral("正解！次の問題にすすみますか？"), QStringLiteral("Velmora"),
        MsgIcon::NoIcon, MsgButtons::YesNo, this);
    if (answer == MsgResult::Yes && FormSol) FormSol->NewProblem();
}
