#pragma once
// End-to-end tests against the stand-in service: signs a seeded user in on the harness's frame the
// way the login form does, and sets the signed-in user from the reply.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/envelope.h"
#include "platform/system/codecs.h"
#include "support/app_harness.h"
#include "support/service_process.h"

namespace qv::test {

inline ::testing::AssertionResult signInToService(AppHarness& h, const std::string& username,
                                                  const std::string& password) {
  using nlohmann::json;
  app::Frame& f = h.frame();
  json request = {{"action", "login"}, {"username", username}, {"password", md5Hex(password)}};
  std::optional<json> reply;
  bool answered = false;
  Handle login = app::postEnvelope(f, request, [&](const HttpResponse& r) {
    reply = app::replyObject(r);
    answered = true;
  });
  if (!spinUntil([&] { return answered; })) return ::testing::AssertionFailure() << "no login reply";
  if (!reply || (*reply)["status"] != 1)
    return ::testing::AssertionFailure() << (reply ? reply->dump() : "no reply");
  f.session.globalUser.userid = (*reply)["userid"];
  f.session.globalUser.token = (*reply)["token"];
  f.session.globalUser.username = (*reply)["username"];
  f.session.globalUser.profileimageid = (*reply)["profileimageid"];
  return ::testing::AssertionSuccess();
}

}  // namespace qv::test
