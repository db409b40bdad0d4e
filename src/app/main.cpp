#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled"));
    window.resize(800, 509);
    window.show();
    return app.exec();
}
