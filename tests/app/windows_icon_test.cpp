// Every window of the program carries the program's icon, drawn from data/velmora.svg.
#include "about/aboutbox.h"
#include "about/programicon.h"
#include "gamefile/formfileinfo.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "problems/formsolitaire.h"
#include "settings/formopt.h"
#include "tests/support/mainwindowtest.h"

#include <QApplication>
#include <QImage>

#include <memory>

namespace {

// Colours of the picture at a few points, in 64-pixel coordinates of the drawing: the board,
// the white disc top left, the black one top right.
void ExpectTheProgramsPicture(const QIcon& icon, const std::string& window)
{
    ASSERT_FALSE(icon.isNull()) << window;
    const QImage picture = icon.pixmap(64, 64).toImage();
    ASSERT_EQ(picture.width(), 64) << window;
    EXPECT_EQ(picture.pixelColor(4, 30).rgb(), qRgb(0x00, 0x99, 0xFF)) << window;
    EXPECT_EQ(picture.pixelColor(17, 17).rgb(), qRgb(0xFF, 0xFF, 0xFF)) << window;
    EXPECT_EQ(picture.pixelColor(47, 17).rgb(), qRgb(0x00, 0x00, 0x00)) << window;
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << window; // the rounded corner lets through
    // The task bar's sizes are drawn, not scaled from one picture.
    EXPECT_GE(icon.availableSizes().size(), 4u) << window;
}

TEST_F(MainWindowTest, EveryWindowCarriesTheProgramsIcon)
{
    ASSERT_TRUE(QApplication::windowIcon().isNull()); // nothing above the windows provides it
    std::unique_ptr<QWidget> windows[] = {
        std::make_unique<TFormLib>(),  std::make_unique<TFormFileInfo>(),
        std::make_unique<TFormOpt>(),  std::make_unique<TFormSelectGame>(),
        std::make_unique<TAboutBox>(), std::make_unique<TFormSol>(),
    };
    ExpectTheProgramsPicture(f->windowIcon(), "FormBoard");
    for (const auto& w : windows) {
        EXPECT_TRUE(w->isWindow());
        ExpectTheProgramsPicture(w->windowIcon(), w->objectName().toStdString());
        EXPECT_EQ(w->windowIcon().cacheKey(), ProgramIcon().cacheKey());
    }
}

} // namespace
