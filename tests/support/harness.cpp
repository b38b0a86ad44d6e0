/*
 * Drives the engine on a manual clock for a test and compares pictures with stored ones. Touches
 * and keys go to the stage and are each followed by settle(), so work already due has run before a
 * helper returns, while later timers wait until the clock is advanced. tap(), tapOn() and drag()
 * are built on touch(). comparePng() is independent of the app and takes any picture and a PNG
 * path.
 */
#include "support/harness.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/render/painter.h"
#include "platform/system/console.h"

namespace qv::test {

HeadlessApp::HeadlessApp(const DeviceProfile& profile) {
  HostOptions o;
  o.profile = profile;
  // The host is given a pointer to this clock, so clock_ must outlive host_.
  o.clock = &clock_;
  host_ = std::make_unique<HeadlessHost>(o);
  transitions_ = std::make_unique<Transitions>(loop());
  scenes_ = std::make_unique<SceneManager>(stage(), loop(), *transitions_,
                                           [](const std::string& line) { consoleLine(line); });
}

HeadlessApp::~HeadlessApp() {
  // Screens and transitions go before the stage and the loop they use.
  scenes_.reset();
  transitions_.reset();
  host_.reset();
}

void HeadlessApp::touch(int id, TouchPhase phase, float x, float y) {
  TouchEvent e;
  e.id = id;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.timeMs = clock_.nowMs();
  stage().dispatchTouch(e);
  settle();
}

void HeadlessApp::tap(float x, float y, int id) {
  touch(id, TouchPhase::Began, x, y);
  touch(id, TouchPhase::Ended, x, y);
}

bool HeadlessApp::tapOn(const std::string& nameOrText, int id) {
  // An object of any kind can match by name, but the text is compared only when the kind is Text,
  // which is what makes the static_cast valid.
  auto all = findAll(*stage().root(), [&](const DisplayObject& o) {
    if (!isShown(o)) return false;
    if (o.name == nameOrText) return true;
    return o.kind() == ObjectKind::Text && static_cast<const Text&>(o).text() == nameOrText;
  });
  if (all.empty()) return false;
  // Drawing order: the last one is the topmost.
  Bounds b = all.back()->contentBounds();
  // Bounds of 10..30 by 40..60 are tapped at 20,50. The true below says that an object was found,
  // not that anything reacted.
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, id);
  return true;
}

void HeadlessApp::drag(Point from, Point to, int steps, int64_t stepMs, int id) {
  touch(id, TouchPhase::Began, from.x, from.y);
  for (int i = 1; i <= steps; ++i) {
    if (stepMs > 0) advance(stepMs);
    // t ends at exactly 1, so the last move is already at `to`: from x 0 to 80 in 4 steps the
    // moves are at 20, 40, 60 and 80, then the touch ends at 80. Zero steps gives only Began and
    // Ended.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    touch(id, TouchPhase::Moved, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
  }
  touch(id, TouchPhase::Ended, to.x, to.y);
}

bool HeadlessApp::key(const std::string& name, KeyPhase phase) {
  bool handled = stage().dispatchKey(KeyEvent{name, phase});
  settle();
  return handled;
}

bool HeadlessApp::pressKey(const std::string& name) {
  key(name, KeyPhase::Down);
  return key(name, KeyPhase::Up);
}

DisplayObject* HeadlessApp::find(const std::string& nameOrText) const {
  // A name match anywhere wins over a matching text, even one drawn earlier.
  if (auto* o = findByName(*host_->stage().root(), nameOrText)) return o;
  return findText(nameOrText);
}

Text* HeadlessApp::findText(const std::string& text) const {
  return qv::findText(*host_->stage().root(), text);
}

std::string goldenPath(const std::string& name) {
  return std::string(QV_TEST_SOURCE_DIR) + "/tests/golden/" + name;
}

namespace {
QString actualPathFor(const QString& expected) {
  QFileInfo info(expected);
  // completeBaseName() drops only the last suffix: chat.v2.png gives chat.v2.actual.png.
  return info.dir().filePath(info.completeBaseName() + ".actual.png");
}
}  // namespace

::testing::AssertionResult comparePng(const QImage& actualIn, const std::string& expectedPath, int tolerance,
                                      double allowedFraction) {
  const QString expectedFile = QString::fromStdString(expectedPath);
  // ARGB32 holds one QRgb per pixel, which the scan line casts below rely on.
  const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
  const char* update = std::getenv("QV_UPDATE_GOLDEN");
  // Update mode returns before any comparison, so it succeeds whenever the file can be written.
  if (update && std::string(update) == "1") {
    QFileInfo(expectedFile).dir().mkpath(".");
    if (!actual.save(expectedFile, "PNG"))
      return ::testing::AssertionFailure() << "cannot write " << expectedPath;
    return ::testing::AssertionSuccess() << "wrote " << expectedPath;
  }
  const QString actualFile = actualPathFor(expectedFile);
  auto fail = [&](const std::string& why) {
    actual.save(actualFile, "PNG");
    return ::testing::AssertionFailure() << why << "; the actual picture is in " << actualFile.toStdString();
  };
  QImage expected(expectedFile);
  if (expected.isNull())
    return fail("no expected picture " + expectedPath + " (QV_UPDATE_GOLDEN=1 writes it)");
  expected = expected.convertToFormat(QImage::Format_ARGB32);
  if (expected.size() != actual.size()) {
    std::ostringstream s;
    s << "size " << actual.width() << "x" << actual.height() << " differs from the expected "
      << expected.width() << "x" << expected.height();
    return fail(s.str());
  }
  int64_t differing = 0;
  int worst = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < actual.height(); ++y) {
    auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    for (int x = 0; x < actual.width(); ++x) {
      // A pixel's difference is its largest channel difference, not a sum: 2 in all four channels
      // passes the default tolerance of 2, while 3 in a single channel counts.
      int d = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                        std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
      if (d > tolerance) ++differing;
      if (d > worst) worst = d, worstX = x, worstY = y;
    }
  }
  const int64_t total = int64_t(actual.width()) * actual.height();
  // The allowance is cut to a whole number: 0.01 of 101x50 = 5050 pixels is 50.5, so 50 may differ
  // and 51 fail. With the default of 0 one pixel is enough to fail.
  if (differing > static_cast<int64_t>(allowedFraction * static_cast<double>(total))) {
    std::ostringstream s;
    s << differing << " of " << total << " pixels differ by more than " << tolerance << " from "
      << expectedPath << " (the largest difference, " << worst << ", at " << worstX << "," << worstY << ")";
    return fail(s.str());
  }
  QFile::remove(actualFile);  // a stale picture of an earlier failure
  return ::testing::AssertionSuccess();
}

QImage HeadlessApp::renderStageOnly() const {
  const DeviceProfile& p = host_->profile();
  return renderStage(host_->stage(), QSize(p.screenWidthPx, p.screenHeightPx));
}

}  // namespace qv::test
