#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QMainWindow window;
    window.setWindowTitle("Velmora");
    window.resize(500, 400);
    window.show();
    return app.exec();
}
