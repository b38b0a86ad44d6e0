// The smallest Qt program that does what the client's start does up to its first frame: a widget
// of the phone's size shown, drawn once and written to a PNG, then the end. The start-up benchmark
// (startup_bench) holds the client's start to a ratio of this one's.
//
//   minimal_qt_window FILE
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

class Screen final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(64, 64, 64));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("first frame"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString file = QString::fromLocal8Bit(argv[1]);
  Screen screen;
  screen.resize(480, 800);
  screen.show();
  int code = 1;
  QTimer::singleShot(0, [&] {
    code = screen.grab().save(file, "PNG") ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return code;
}
