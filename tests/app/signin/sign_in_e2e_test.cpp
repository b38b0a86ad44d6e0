// A new user signs in, end to end: the stand-in service runs as a child process on loopback; the
// client runs headless on the machine's clock with the real HTTP client, from its very start on a
// fresh data directory. The user taps "Login", types the seeded account's name and password on the
// keyboard, submits with the return key, and the launch completes with the data poll running.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/local_schema.h"
#include "app/frame/platform.h"
#include "app/frame/screens.h"
#include "app/frame/startup.h"
#include "app/signin/login_form.h"
#include "app/signin/login_scene.h"
#include "platform/host/headless_host.h"
#include "platform/net/qt_http_client.h"
#include "platform/system/console.h"
#include "platform/system/files.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

// The client as the program builds it, pointed at `service`, on a data directory of its own.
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
    host_->start();
    startApp(*frame_);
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
  CredentialsStore& credentials() { return *credentials_; }
  LoginScene* login() const { return dynamic_cast<LoginScene*>(scenes_->find(kLoginScene)); }
  std::string currentScreen() const { return scenes_->currentSceneName(); }

  // A finger lifted where it went down, on the middle of the object named `name` under `root`.
  bool tap(const DisplayObject& root, const std::string& name) {
    DisplayObject* obj = findByName(root, name);
    if (!obj) return false;
    Bounds b = obj->contentBounds();
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      TouchEvent e;
      e.phase = phase;
      e.x = e.xStart = (b.xMin + b.xMax) / 2;
      e.y = e.yStart = (b.yMin + b.yMax) / 2;
      e.timeMs = host_->loop().nowMs();
      host_->stage().dispatchTouch(e);
    }
    return true;
  }
  void press(const std::string& key) {
    host_->stage().dispatchKey(KeyEvent{key, KeyPhase::Down});
    host_->stage().dispatchKey(KeyEvent{key, KeyPhase::Up});
  }
  void type(const std::string& text) {
    for (char c : text) press(std::string(1, c));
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

TEST(SignInEndToEndTest, ASeededUserTypesTheAccountAndTheLaunchCompletes) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  Client client(root, service.baseAddress());
  Frame& f = client.frame();

  ASSERT_TRUE(
      test::spinUntil([&] { return client.currentScreen() == kLoginScene && client.login(); }, kWaitMs))
      << "a fresh client starts on the sign-in screen";
  LoginScene& login = *client.login();
  ASSERT_TRUE(client.tap(*findByName(login.view(), "welcomeScreen"), "Login"));
  ASSERT_TRUE(test::spinUntil([&] { return login.loginFormShown() == 1; }, kWaitMs));

  LoginForm& form = *login.loginForm();
  ASSERT_TRUE(client.tap(*form.view(), "loginUsernameBox"));
  client.type("demo");
  client.press("enter");  // on to the password
  ASSERT_EQ(form.focusedField(), kLoginPassword);
  client.type("demo1234");
  client.press("enter");

  ASSERT_TRUE(test::spinUntil([&] { return f.launchRequestCompleted == 1; }, kWaitMs))
      << "the launch completes";
  EXPECT_EQ(f.globalUser.username, "demo");
  EXPECT_EQ(f.globalPollEnabled, 1) << "the data poll runs";
  EXPECT_TRUE(test::spinUntil([&] { return f.activeUserCountGlobal > 0; }, kWaitMs))
      << "its replies are taken";
  EXPECT_NE(client.currentScreen(), kLoginScene);

  auto database = userDatabasePath(f, f.globalUser.userid);
  ASSERT_TRUE(database);
  EXPECT_TRUE(files::exists(*database)) << *database;
  struct stat st {};
  ASSERT_EQ(stat((client.credentials().directory() + "/" + kSavedSignInFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((client.credentials().directory() + "/" + kSavedLoginFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace qv::app
