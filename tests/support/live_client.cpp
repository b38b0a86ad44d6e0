/*
 * Builds the app's runtime on a headless host and drives it through the stage with touches and
 * keys. The constructor wires up directories, settings and the runtime; startAndSignIn() then
 * starts the host and the app and walks through the login form. tap(), press() and type() only
 * dispatch events, so a caller has to wait for their effects, as startAndSignIn() does with
 * spinUntil().
 */
#include "support/live_client.h"

#include "app/frame/constants.h"
#include "app/frame/startup.h"
#include "app/signin/login_form.h"
#include "app/signin/login_scene.h"
#include "platform/system/directories.h"
#include "support/service_process.h"

namespace qv::test {

LiveClient::LiveClient(const std::string& root, const std::string& service,
                       const std::function<void(Settings&)>& configure) {
  HostOptions o;  // the machine's clock
  host_ = std::make_unique<HeadlessHost>(o);
  dirs_.setDocuments(root + "/documents");
  dirs_.setCaches(root + "/caches");
  dirs_.setTemporary(root + "/tmp");
  settings_.serviceBase = service;
  settings_.adHost = service;  // the stand-in service is the ad network too
  // Runs after the defaults, so it can override the service addresses, and before the runtime is
  // built from these settings.
  if (configure) configure(settings_);
  runtime_ = std::make_unique<app::Runtime>(
      *host_, settings_, dirs_,
      app::Runtime::Options{root + "/documents/deviceId.txt", root + "/documents/credentials", false});
}

LiveClient::~LiveClient() {
  // The runtime was built on *host_, so it has to go first.
  runtime_.reset();
  host_.reset();
}

bool LiveClient::tap(const DisplayObject& root, const std::string& name) {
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

void LiveClient::press(const std::string& key) {
  host_->stage().dispatchKey(KeyEvent{key, KeyPhase::Down});
  host_->stage().dispatchKey(KeyEvent{key, KeyPhase::Up});
}

void LiveClient::type(const std::string& text) {
  for (char c : text) press(std::string(1, c));
}

bool LiveClient::startAndSignIn(const std::string& username, const std::string& password, int waitMs) {
  host_->start();
  app::startApp(frame());
  // Each of the three waits in this method gets the full waitMs, so with the default 20000 a
  // failure can take about 60 seconds to show.
  if (!spinUntil([&] { return currentScreen() == app::kLoginScene && scenes().find(app::kLoginScene); },
                 waitMs))
    return false;
  auto& login = *dynamic_cast<app::LoginScene*>(scenes().find(app::kLoginScene));
  DisplayObject* welcome = findByName(login.view(), "welcomeScreen");
  if (!welcome || !tap(*welcome, "Login")) return false;
  if (!spinUntil([&] { return login.loginFormShown() == 1; }, waitMs)) return false;
  if (!tap(*login.loginForm()->view(), "loginUsernameBox")) return false;
  // The password box is never tapped: the typing relies on enter to move from the username to the
  // password, and on the second enter to submit.
  type(username);
  press("enter");
  type(password);
  press("enter");
  return spinUntil([&] { return frame().session.launchRequestCompleted == 1; }, waitMs);
}

}  // namespace qv::test
