#pragma once
// The client as the program builds it, on a headless host on the machine's clock with the real
// HTTP client, pointed at a service (the stand-in service in end-to-end tests) and living in a data
// directory of its own. Helpers drive it as a person would: taps on named objects and typed keys.
#include <functional>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "platform/display/display_object.h"
#include "platform/host/headless_host.h"

namespace qv::test {

class LiveClient {
 public:
  // `configure` adjusts the client's settings before it starts (a test camera, for one).
  LiveClient(const std::string& root, const std::string& service,
             const std::function<void(Settings&)>& configure = {});
  ~LiveClient();

  app::Frame& frame() { return runtime_->frame(); }
  HeadlessHost& host() { return *host_; }
  SceneManager& scenes() { return runtime_->scenes(); }
  CredentialsStore& credentials() { return runtime_->credentials(); }
  std::string currentScreen() { return scenes().currentSceneName(); }

  // A finger lifted where it went down, on the middle of the object named `name` under `root`.
  bool tap(const DisplayObject& root, const std::string& name);
  // A key pressed and released; `type` presses one key per character.
  void press(const std::string& key);
  void type(const std::string& text);

  // Starts the client as a fresh install does (the sign-in screen), then signs `username` in
  // through the login form as a person would: true once the launch has completed.
  bool startAndSignIn(const std::string& username, const std::string& password, int waitMs = 20000);

 private:
  std::unique_ptr<HeadlessHost> host_;
  Settings settings_;
  Directories dirs_;
  std::unique_ptr<app::Runtime> runtime_;
};

}  // namespace qv::test
