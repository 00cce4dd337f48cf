#include "library/formlibrary.h"

TFormLib* FormLib = nullptr;

TFormLib::TFormLib(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName("FormLib");
    setWindowTitle(QStringLiteral("データベース"));
}
