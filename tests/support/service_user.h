#pragma once
// End-to-end tests: another seeded user acts on the stand-in service directly, through enveloped
// requests sent over the client's frame (to come online in a room, to post, to befriend).
#include <gtest/gtest.h>

#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "platform/system/codecs.h"
#include "support/service_process.h"

namespace qv::test {

inline constexpr int kServiceWaitMs = 20000;

// One enveloped request to the data endpoint, waited for; its reply object, or null.
inline nlohmann::json callService(app::Frame& f, nlohmann::json request) {
  nlohmann::json reply;
  bool done = false;
  Handle sent = app::postEnvelope(f, request, [&](const HttpResponse& r) {
    done = true;
    if (auto o = app::replyObject(r)) reply = *o;
  });
  EXPECT_TRUE(spinUntil([&] { return done; }, kServiceWaitMs));
  return reply;
}

// Another user, signed in on the service: sends data requests as that user.
struct ServiceUser {
  app::Frame& frame;
  nlohmann::json login;

  ServiceUser(app::Frame& f, const std::string& username, const std::string& password)
      : frame(f),
        login(callService(f, {{"action", "login"}, {"username", username}, {"password", md5Hex(password)}})) {
  }
  bool signedIn() const { return login.is_object() && login.value("status", 0) == 1; }
  nlohmann::json request(nlohmann::json fields) {
    fields["action"] = "datarequest";
    fields["userid"] = login["userid"];
    fields["token"] = login["token"];
    return callService(frame, std::move(fields));
  }
};

}  // namespace qv::test
