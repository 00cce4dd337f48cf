#include "about/aboutbox.h"
#include "about/programicon.h"
#include "app/formboard.h"
#include "gamefile/formfileinfo.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "platform/canvas.h"
#include "problems/formsolitaire.h"
#include "settings/formopt.h"

#include "platform/dialogs.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <exception>

namespace {

void CreateWindows()
{
    FormBoard = new TFormBoard;
    FormLib = new TFormLib;
    FormFileInfo = new TFormFileInfo;
    FormOpt = new TFormOpt;
    FormSelectGame = new TFormSelectGame;
    AboutBox = new TAboutBox;
    FormSol = new TFormSol;
}

void DestroyWindows()
{
    delete FormSol;
    delete AboutBox;
    delete FormSelectGame;
    delete FormOpt;
    delete FormFileInfo;
    delete FormLib;
    delete FormBoard;
    FormSol = nullptr;
    AboutBox = nullptr;
    FormSelectGame = nullptr;
    FormOpt = nullptr;
    FormFileInfo = nullptr;
    FormLib = nullptr;
    FormBoard = nullptr;
}

void CentreOnDesktop(QWidget* window)
{
    if (const QScreen* screen = window->screen()) {
        const QRect desk = screen->availableGeometry();
        window->move(desk.center() - window->rect().center());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    InstallFontSubstitutes();
    // Also for the message boxes and dialogs that have no window of the program above them.
    QApplication::setWindowIcon(ProgramIcon());
    // Qt's own dialog texts (file and colour dialogs) in Japanese, like the program's.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    try {
        CreateWindows();
        CentreOnDesktop(FormBoard);
        FormBoard->show();
        // A game file handed over by the desktop or typed after the program's name.
        FormBoard->OpenCommandLineFile(argc, argv);
        // Closing the main window ends the program even while a secondary window is open.
        QObject::connect(FormBoard, &TFormBoard::Closed, &app, &QApplication::quit);
        const int result = app.exec();
        DestroyWindows();
        return result;
    } catch (const std::exception& e) {
        AppDialogs().MessageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Velmora"),
                                MsgIcon::Error, MsgButtons::Ok, nullptr);
        return 0;
    }
}
