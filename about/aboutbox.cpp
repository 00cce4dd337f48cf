#include "about/aboutbox.h"

#include "platform/canvas.h"
#include "platform/system.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

namespace {

// The program's picture: a disc of each colour on the board green.
QPixmap ProgramPicture()
{
    QPixmap pm(48, 48);
    pm.fill(QColor(0, 153, 255));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(4, 4, 22, 22));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(22, 22, 22, 22));
    return pm;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("バージョン情報"));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramPicture());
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
