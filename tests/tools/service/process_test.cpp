// The built quorvine-service as a second process: started on a port the system picks, signed in to
// over real HTTP, stopped by SIGTERM, and started again on the same database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <nlohmann/json.hpp>

#include "service/credentials.h"
#include "service/envelope.h"
#include "service/service.h"

namespace qv::service::testing {
namespace {

using nlohmann::json;

// Starts the real service binary and talks to it over HTTP, which covers the command line, the
// port, the shutdown and the stored data. ServiceProcess owns one running process. A test first
// calls waitForPort(), since the port is known only from the service's output, then connects a
// client, and ends with stop() to check the exit code. For a process that should end by itself,
// waitForExit() takes the place of both.
class ServiceProcess {
 public:
  explicit ServiceProcess(const QStringList& arguments) {
    process_.setProgram(QV_SERVICE_BINARY);
    process_.setArguments(arguments);
    // start() returns before the service is ready, and a failed start shows only in the later
    // waits.
    process_.start();
  }
  ~ServiceProcess() {
    // A failed ASSERT leaves the test before stop() is reached. The process is killed here so that
    // it doesn't outlive the test or hold on to the database.
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  // The port of the "listening on" line, or 0 when the process ends or prints none in time.
  int waitForPort() {
    static const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)");
    // The output is collected over several reads, because the line may arrive in pieces and a
    // single read might not match.
    QByteArray output;
    // The ten seconds apply to each wait for more output, not to the whole start. The loop ends on
    // such a timeout or when the process ends.
    while (process_.waitForReadyRead(10000)) {
      output += process_.readAllStandardOutput();
      QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
      if (match.hasMatch()) return match.captured(1).toInt();
    }
    return 0;
  }
  // Stops the process with SIGTERM; its exit code, or -1 when it did not end normally.
  int stop() {
    process_.terminate();
    // The exit code means something only after a normal end, so a crash or a timeout gives -1,
    // which no test takes for success.
    if (!process_.waitForFinished(10000) || process_.exitStatus() != QProcess::NormalExit) return -1;
    return process_.exitCode();
  }
  // Sends no signal, unlike stop(): the process has to end by its own decision. If it doesn't, the
  // destructor kills it.
  int waitForExit() {
    process_.waitForFinished(10000);
    return process_.exitCode();
  }
  // Reading empties the buffer, so a second call returns only what was written since the first.
  QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }

 private:
  QProcess process_;
};

// Returns null when no answer came. Looking up "status" in it then gives null, which isn't 1, so
// the test fails at its own check.
json post(httplib::Client& client, const char* endpoint, const json& request) {
  httplib::Result result =
      client.Post(endpoint, encodeEnvelope(request), "application/x-www-form-urlencoded");
  if (!result) return json();
  return json::parse(result->body, nullptr, false);
}

// The password is given in plain form and sent as its digest, as in the registration below, so
// that both produce the same value for the same password.
json login(httplib::Client& client, const std::string& username, const std::string& password) {
  return post(client, kDataEndpoint,
              {{"action", "login"},
               {"username", username},
               {"password", passwordDigest(password)},
               {"deviceType", 3}});
}

// The two inner blocks run one after the other, so the first process is gone before the second
// opens the database.
TEST(ServiceProcessTest, AClientLogsInToTheRunningServiceOverHttp) {
  // Stands outside both blocks because the directory is deleted with this object, and the second
  // start needs the file of the first.
  QTemporaryDir dir;
  QString database = dir.filePath("service.sqlite");
  {
    // Port 0 lets the system choose a free port, so runs at the same time don't collide.
    ServiceProcess service({"--db", database, "--port", "0", "--clock-offset", "3600"});
    int port = service.waitForPort();
    ASSERT_GT(port, 0) << service.errors().toStdString();
    httplib::Client client("127.0.0.1", port);

    json session = login(client, "demo", "demo1234");
    ASSERT_EQ(session["status"], 1) << session.dump();
    json launch = post(client, kDataEndpoint,
                       {{"action", "datarequest"},
                        {"subaction", "launchRequest"},
                        {"userid", session["userid"]},
                        {"token", session["token"]},
                        {"launchMode", "chatroomList"},
                        {"launchType", 1},
                        {"userVersion", 112},
                        {"deviceType", 3}});
    ASSERT_EQ(launch["status"], 1) << launch.dump();
    int64_t wall =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The wall clock is read after the reply, so the difference can fall a little short of 3600,
    // for example 3599. The tolerance of 5 seconds allows for that.
    EXPECT_NEAR(launch["data"]["serverTimestamp"].get<int64_t>() - wall, 3600, 5) << "the clock offset";

    json registration = post(client, kDataEndpoint,
                             {{"action", "attemptRegistration"},
                              {"username", "newcomer"},
                              {"password", passwordDigest("s3cret-pass")},
                              {"email", "n@example.org"},
                              {"age", 40},
                              {"sex", "Male"}});
    ASSERT_EQ(registration["status"], 1) << registration.dump();
    // The exit code 0 shows that the service handled SIGTERM and ended by itself; being ended by
    // the signal would give -1.
    EXPECT_EQ(service.stop(), 0);
  }
  {
    ServiceProcess service({"--db", database});
    int port = service.waitForPort();
    ASSERT_GT(port, 0) << "a second start on the same database: " << service.errors().toStdString();
    httplib::Client client("127.0.0.1", port);
    // The newcomer was registered with the first process, so this login works only if the account
    // was stored in the file.
    EXPECT_EQ(login(client, "newcomer", "s3cret-pass")["status"], 1);
    EXPECT_EQ(login(client, "demo", "demo1234")["status"], 1);
    EXPECT_EQ(service.stop(), 0);
  }
}

// Each command line has one mistake, and all must end with exit code 2 and the usage text.
TEST(ServiceProcessTest, BadCommandLinesAreRefused) {
  QTemporaryDir dir;
  QString database = dir.filePath("service.sqlite");
  // In order: nothing at all, no database, a port above 65535, an offset that isn't a number, an
  // unknown option, and an option without its value.
  const QStringList cases[] = {
      {},
      {"--port", "8080"},
      {"--db", database, "--port", "70000"},
      {"--db", database, "--clock-offset", "soon"},
      {"--db", database, "--verbose", "1"},
      {"--db"},
  };
  for (const QStringList& arguments : cases) {
    ServiceProcess service(arguments);
    // The wait comes first, so the process has ended and its error output is complete when it is
    // read below.
    EXPECT_EQ(service.waitForExit(), 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(service.errors().contains("usage:")) << arguments.join(' ').toStdString();
  }
}

TEST(ServiceProcessTest, HelpPrintsTheUsageAndExitsWell) {
  for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"--port", "8080", "--help"}}) {
    QProcess process;
    process.start(QV_SERVICE_BINARY, arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* flag : {"--db", "--port", "--clock-offset", "--min-version", "--seed-scale", "--help"})
      EXPECT_TRUE(out.contains(flag)) << flag;
    EXPECT_TRUE(process.readAllStandardError().isEmpty());
  }
}

}  // namespace
}  // namespace qv::service::testing
