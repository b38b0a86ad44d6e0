#include "platform/host/headless_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "support/harness.h"

namespace qv {
namespace {

TEST(HeadlessHost, SnapshotIsTheScreenAtItsPixelSize) {
  test::HeadlessApp app(DeviceProfile::named("ios"));
  auto r = Rect::make(0, 0, 10, 10);
  r->setFillColor(rgb(255, 0, 0));
  app.stage().scenesLayer()->insert(r);
  std::string path = QDir::temp().filePath("qv-headless-snapshot.png").toStdString();
  ASSERT_TRUE(app.renderPng(path));
  QImage img(QString::fromStdString(path));
  ASSERT_EQ(img.size(), QSize(640, 1136));
  EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(100, 100), qRgb(0, 0, 0));
  std::string error;
  EXPECT_FALSE(app.host().snapshot("/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST(HeadlessHost, SystemEventsReachTheAppsListener) {
  test::HeadlessApp app;
  std::vector<std::string> events;
  Handle listener = app.host().setSystemEventHandler([&](const std::string& e) { events.push_back(e); });
  app.host().systemEvent("applicationSuspend");
  app.host().systemEvent("applicationResume");
  EXPECT_EQ(events, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
}

TEST(HeadlessHost, AStageOfTheProfilesContentArea) {
  test::HeadlessApp app;  // Android: 480 x 800 pixels
  EXPECT_EQ(app.stage().contentWidth(), 320);
  EXPECT_EQ(app.stage().contentHeight(), 533);
  EXPECT_FLOAT_EQ(app.stage().visibleBounds().height(), 800 / 1.5f);
}

}  // namespace
}  // namespace qv
