#include "gamefile/formfileinfo.h"

TFormFileInfo* FormFileInfo = nullptr;

TFormFileInfo::TFormFileInfo(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName("FormFileInfo");
    setWindowTitle(QStringLiteral("ファイル情報"));
}
