// The launch against the stand-in service: the built quorvine-service runs as a child process on
// a loopback port, and the client (headless host on the machine's clock, Qt's event loop, the Qt
// HTTP client) starts with the saved sign-in of a seeded user. Every wait is bounded.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/launch_scene.h"
#include "app/frame/platform.h"
#include "app/frame/screens.h"
#include "app/frame/startup.h"
#include "app/signin/saved_login.h"
#include "platform/host/headless_host.h"
#include "platform/net/qt_http_client.h"
#include "platform/system/codecs.h"
#include "platform/system/console.h"
#include "platform/system/json.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kWaitMs = 20000;

// The client as the program builds it, pointed at `service`.
class Client {
 public:
  Client(const std::string& root, const std::string& service) {
    HostOptions o;  // the machine's clock
    host_ = std::make_unique<HeadlessHost>(o);
    transitions_ = std::make_unique<Transitions>(host_->loop());
    auto console = [](const std::string& line) { consoleLine(line); };
    scenes_ = std::make_unique<SceneManager>(host_->stage(), host_->loop(), *transitions_, console);
    native_ = std::make_unique<NativeUI>(host_->stage(), host_->loop(), o.profile.keyboardHeight);
    http_ = std::make_unique<QtHttpClient>(console);
    auto& dirs = Directories::instance();
    dirs.setDocuments(root + "/documents");
    dirs.setCaches(root + "/caches");
    dirs.setTemporary(root + "/tmp");
    settings_.serviceBase = service;
    device_ = std::make_unique<Device>(o.profile, root + "/documents/deviceId.txt");
    credentials_ = std::make_unique<CredentialsStore>(root + "/documents/credentials");
    SoundPlayer::instance().setOutputEnabled(false);
    platform_.reset(new Platform{*host_, host_->loop(), host_->stage(), *transitions_, *scenes_, *native_,
                                 *http_, settings_, *device_, *credentials_, dirs, notifications_,
                                 SoundPlayer::instance(), Vibrator::instance(), console});
    frame_ = std::make_unique<Frame>(*platform_);
    registerScreens(*frame_);
  }
  ~Client() {
    scenes_.reset();
    http_.reset();
    frame_.reset();
    native_.reset();
    transitions_.reset();
    host_.reset();
  }

  Frame& frame() { return *frame_; }
  HeadlessHost& host() { return *host_; }
  CredentialsStore& credentials() { return *credentials_; }

  // Logs `username` in the way the login form does; the reply, or null.
  json login(const std::string& username, const std::string& password) {
    json request = {{"action", "login"}, {"username", username}, {"password", md5Hex(password)}};
    std::optional<json> reply;
    bool answered = false;
    Handle h = postEnvelope(*frame_, request, [&](const HttpResponse& r) {
      reply = replyObject(r);
      answered = true;
    });
    host_->start();
    if (!test::spinUntil([&] { return answered; }, kWaitMs)) return nullptr;
    return reply ? *reply : json();
  }

  json rows(LocalDatabase& db, const std::string& sql) {
    json out = json::array();
    auto st = db.prepare(sql);
    EXPECT_TRUE(st) << st.error().message;
    if (!st) return out;
    auto q = st->query();
    while (q.step().value()) out.push_back(q.json(0));
    return out;
  }

 private:
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Transitions> transitions_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<NativeUI> native_;
  std::unique_ptr<QtHttpClient> http_;
  Settings settings_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<CredentialsStore> credentials_;
  NotificationSource notifications_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Frame> frame_;
};

TEST(LaunchEndToEndTest, ASeededUsersSavedSignInStartsTheClientThroughBothPhases) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  Client client(dir.path().toStdString(), service.baseAddress());
  Frame& frame = client.frame();
  json session = client.login("demo", "demo1234");
  ASSERT_EQ(session.value("status", json()), 1) << session.dump();
  ASSERT_TRUE(writeSavedSignIn(client.credentials(), session));

  startApp(frame);
  ASSERT_TRUE(test::spinUntil([&] { return frame.launchRequestCompleted == 1; }, kWaitMs))
      << "the launch did not complete";
  EXPECT_EQ(frame.globalUser.userid, session["userid"]);
  EXPECT_EQ(frame.globalUser.profileAge, 24) << "the own profile from the launch reply";
  EXPECT_NEAR(frame.serverTimeDifference, 0, 2) << "the service runs on this machine's clock";

  // The store holds the launch lists: rooms, friends, known users and the conversation with bob.
  ASSERT_TRUE(frame.globalDB.has_value());
  json rooms = client.rows(*frame.globalDB, "SELECT chatroom FROM openChatrooms ORDER BY chatroom");
  EXPECT_EQ(rooms, json::array({"Anything Goes", "General Chat", "Night Owls"}));
  json names = client.rows(*frame.globalDB, "SELECT username FROM userData ORDER BY username");
  EXPECT_NE(std::find(names.begin(), names.end(), "alice"), names.end()) << names.dump();
  EXPECT_NE(std::find(names.begin(), names.end(), "bob"), names.end()) << names.dump();
  EXPECT_EQ(client.rows(*frame.globalDB, "SELECT COUNT(*) FROM friendsList")[0], 1);
  EXPECT_GT(client.rows(*frame.globalDB, "SELECT COUNT(*) FROM privateMessages")[0], 0);
  EXPECT_EQ(client.rows(*frame.globalDB, "SELECT COUNT(*) FROM privateMessages WHERE readStatus = 0")[0], 0)
      << "a first launch on an empty file stores every message read";
  EXPECT_GT(client.rows(*frame.globalFileDB, "SELECT COUNT(*) FROM privateMessagesInbox")[0], 0)
      << "the inbox rows went to the user's file";
  EXPECT_GT(frame.lastPrivateMessageID, 0);

  // The poll runs: it is on, and its replies come in (the counters are taken from them).
  EXPECT_EQ(frame.globalPollEnabled, 1);
  EXPECT_TRUE(test::spinUntil([&] { return frame.activeUserCountGlobal > 0; }, kWaitMs))
      << "no poll reply was taken";
}

}  // namespace
}  // namespace qv::app
