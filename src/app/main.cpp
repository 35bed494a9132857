#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tokora");
    QMainWindow w;
    w.setWindowTitle("Tokora v2.0");
    w.show();
    return app.exec();
}
