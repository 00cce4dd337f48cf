#include "about/programicon.h"
#include "app/application.h"
#include "app/formboard.h"
#include "platform/canvas.h"

#include "platform/dialogs.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <exception>

namespace {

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
        TApplication program;
        TFormBoard& board = program.MainWindow();
        CentreOnDesktop(&board);
        board.show();
        // A game file handed over by the desktop or typed after the program's name.
        board.OpenCommandLineFile(argc, argv);
        // Closing the main window ends the program even while a secondary window is open.
        QObject::connect(&board, &TFormBoard::Closed, &app, &QApplication::quit);
        return app.exec();
    } catch (const std::exception& e) {
        AppDialogs().MessageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Velmora"),
                                MsgIcon::Error, MsgButtons::Ok, nullptr);
        return 0;
    }
}
