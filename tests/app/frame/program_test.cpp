// The quorvine program as a user starts it.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// Starts the built program as a child process in a temporary home and judges it by its exit code
// and printed text alone. Both tests go through runProgram, which gives the program 30 seconds to
// end.
struct ProgramRun {
  // Stays -1 when the program did not start or did not end in time, and becomes -2 after a crash,
  // so neither can pass for a real exit code of 0 or 2.
  int exitCode = -1;
  std::string output;
};

ProgramRun runProgram(const QStringList& args, const QTemporaryDir& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A home of its own, so that the run's settings and files stay in the test's directory.
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  env.insert("XDG_CACHE_HOME", home.path() + "/cache");
  env.remove("QV_SERVICE");
  env.remove("QV_SETTINGS_FILE");
  p.setProcessEnvironment(env);
  // Both channels go into one text, so a message is found whichever of them it was written to.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString(QV_TEST_BINARY_DIR) + "/quorvine", args);
  ProgramRun r;
  if (!p.waitForFinished(30000)) {
    // The second wait lets the killed process end before QProcess is destroyed.
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.output = p.readAll().toStdString();
  return r;
}

TEST(ProgramTest, HeadlessSnapshotAfterAWhile) {
  QTemporaryDir home;
  QString png = home.path() + "/out.png";
  ProgramRun r = runProgram({"--headless", "--snapshot", png, "--after", "500"}, home);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  QImage shot(png);
  ASSERT_FALSE(shot.isNull()) << r.output;
  EXPECT_EQ(shot.size(), QSize(480, 800));
  // The launch screen and the sign-in screen it hands over to (no saved sign-in) both exist.
  EXPECT_EQ(r.output.find("no screen is registered"), std::string::npos) << r.output;
}

// Every case must end with code 2 and name its problem. "--after 5" is refused although the number
// is good, because no snapshot goes with it.
TEST(ProgramTest, BadArgumentsEndWithAMessage) {
  struct Case {
    QStringList args;
    const char* says;
  } cases[] = {
      {{"--headless", "--bogus"}, "unknown argument --bogus"},
      {{"--headless", "--snapshot"}, "--snapshot needs a file"},
      {{"--headless", "--snapshot", "x.png", "--after", "soon"}, "--after needs a number"},
      {{"--headless", "--after", "5"}, "--after goes with --snapshot"},
      {{"--headless", "--service", "http://example.com"}, "loopback"},
  };
  for (const Case& c : cases) {
    QTemporaryDir home;
    ProgramRun r = runProgram(c.args, home);
    EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString() << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

}  // namespace
