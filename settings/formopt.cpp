#include "settings/formopt.h"

TFormOpt* FormOpt = nullptr;

TFormOpt::TFormOpt(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormOpt");
    setWindowTitle(QStringLiteral("オプション"));
}
