// The program's --help: the usage on standard output, one line for every flag, and a good exit,
// whatever else the command line holds (a bad settings flag included).
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::app {
namespace {

TEST(ProgramUsageTest, HelpPrintsEveryFlagAndExitsWell) {
  const QStringList cases[] = {{"--help"}, {"-h"}, {"--window-scale", "nonsense", "--help"}};
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    QProcess program;
    program.start(QV_CLIENT_BINARY, arguments);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith("usage: quorvine")) << out.toStdString();
    for (const char* flag : {"--service URL", "--device-profile NAME", "--camera-source S",
                             "--audio-source S", "--documents-dir DIR", "--caches-dir DIR", "--settings FILE",
                             "--headless", "--snapshot FILE", "--after MS", "--help"})
      EXPECT_TRUE(out.contains(flag)) << flag;
    EXPECT_TRUE(out.contains("[QV_SERVICE]"));
  }
  // Anything else unknown is still refused.
  QProcess program;
  program.start(QV_CLIENT_BINARY, {"--no-such-flag"});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_TRUE(program.readAllStandardError().contains("unknown argument --no-such-flag") ||
              program.readAllStandardOutput().contains("unknown argument --no-such-flag"));
}

}  // namespace
}  // namespace qv::app
