#pragma once
// End-to-end tests: a seeded user signed in on a LiveClient as the login form would do it (the
// sign-in saved, then the client started), waited for until its launch has completed; and a
// client in a folder of its own, signed in so as it is made.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/saved_login.h"
#include "app/frame/startup.h"
#include "platform/system/codecs.h"
#include "support/live_client.h"
#include "support/service_process.h"
#include "support/temp_dir.h"

namespace qv::test {

inline bool launchAs(LiveClient& client, const std::string& username, const std::string& password,
                     int waitMs = 20000) {
  using nlohmann::json;
  json request = {{"action", "login"}, {"username", username}, {"password", md5Hex(password)}};
  std::optional<json> reply;
  bool answered = false;
  Handle h = app::postEnvelope(client.frame(), request, [&](const HttpResponse& r) {
    reply = app::replyObject(r);
    answered = true;
  });
  client.host().start();
  if (!spinUntil([&] { return answered; }, waitMs) || !reply || reply->value("status", json()) != 1)
    return false;
  if (!app::writeSavedSignIn(client.credentials(), *reply)) return false;
  app::startApp(client.frame());
  return spinUntil([&] { return client.frame().session.launchRequestCompleted == 1; }, waitMs);
}

// A client of the service in a temporary folder of its own, `username` signed in by launchAs when
// it is made:
//   test::SignedInClient demo(service, "demo", "demo1234");
//   ASSERT_TRUE(demo.signedIn());
class SignedInClient : private TempDir, public LiveClient {
 public:
  SignedInClient(const ServiceProcess& service, const std::string& username, const std::string& password,
                 const std::function<void(Settings&)>& configure = {})
      : LiveClient(TempDir::path(), service.baseAddress(), configure),
        signedIn_(launchAs(*this, username, password)) {}

  bool signedIn() const { return signedIn_; }
  // The client's own folder.
  const std::string& root() const { return TempDir::path(); }

 private:
  bool signedIn_;
};

}  // namespace qv::test
