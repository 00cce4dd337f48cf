#include "problems/formsolitaire.h"

TFormSol* FormSol = nullptr;

TFormSol::TFormSol(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName("FormSol");
    setWindowTitle(QStringLiteral("終盤問題"));
}

void TFormSol::NewProblem()
{
    // Problems come with the problem window; until it reads a problem file there is none to pose.
}
