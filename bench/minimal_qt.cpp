// The anchor of the start-up benchmark: the least a Qt Widgets program does to put a window
// on screen.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("minimal"));
  window.setWindowTitle(QStringLiteral("minimal Qt"));
  window.show();
  return QApplication::exec();
}
