// The program as a new user first sees it: on a fresh data directory, without a saved sign-in,
// the headless snapshot shows the welcome page over the dimmed header.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/harness.h"

namespace {

TEST(WelcomeGoldenTest, AFreshStartShowsTheWelcomePage) {
  QTemporaryDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  env.insert("XDG_CACHE_HOME", home.path() + "/cache");
  for (const char* name :
       {"QV_SERVICE", "QV_SETTINGS_FILE", "QV_DOCUMENTS_DIR", "QV_CACHES_DIR", "QV_DEVICE_PROFILE"})
    env.remove(name);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  QString png = home.path() + "/out.png";
  p.start(QString(QV_TEST_BINARY_DIR) + "/quorvine", {"--headless", "--snapshot", png, "--after", "1500"});
  ASSERT_TRUE(p.waitForFinished(30000));
  std::string output = p.readAll().toStdString();
  ASSERT_EQ(p.exitCode(), 0) << output;
  QImage shot(png);
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(qv::test::comparePng(shot, qv::test::goldenPath("signin/welcome.png"), 8, 0.002));
}

}  // namespace
