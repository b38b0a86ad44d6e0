// quorvine-assetgen: writes every picture of the asset table as a PNG into OUTDIR (default: the
// source tree's assets/). With --list it prints the file names instead.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  bool list = false;
  QString out = QV_ASSETS_DIR;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else
      out = QString::fromLocal8Bit(argv[i]);
  }
  if (list) {
    for (const auto& a : assetgen::assets()) std::printf("%s\n", a.file);
    return 0;
  }
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(out));
    return 1;
  }
  int failed = 0;
  for (const auto& a : assetgen::assets()) {
    QString path = QDir(out).filePath(a.file);
    if (!assetgen::render(a).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
