#include "library/formselect.h"

TFormSelectGame* FormSelectGame = nullptr;

TFormSelectGame::TFormSelectGame(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormSelectGame");
    setWindowTitle(QStringLiteral("ゲームの選択"));
}
