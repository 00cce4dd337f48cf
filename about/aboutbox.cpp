#include "about/aboutbox.h"

#include "about/programicon.h"
#include "platform/canvas.h"
#include "platform/system.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int PictureSize = 48;

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(ProgramIcon());
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramIcon().pixmap(PictureSize, PictureSize));
    picture->setAlignment(Qt::AlignCenter);

    ProductName = new QLabel(QStringLiteral("Velmora"), this);
    ProductName->setObjectName("ProductName");
    QFont big(SubstituteFontFace(QStringLiteral("ＭＳ Ｐゴシック")));
    big.setPixelSize(20);
    big.setBold(true);
    ProductName->setFont(big);
    ProductName->setAlignment(Qt::AlignCenter);

    Version = new QLabel(QStringLiteral("Ver.1.20"), this);
    Version->setObjectName("Version");
    Version->setAlignment(Qt::AlignCenter);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addSpacing(8);
    layout->addWidget(OKButton, 0, Qt::AlignCenter);
    setFixedSize(240, 200);
}

void OpenHelp()
{
    AppSystem().ShellOpen(AppSystem().ProgramFolder() + "/readme.txt");
}
