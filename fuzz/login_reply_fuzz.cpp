// Login replies from outside, into the login form of the sign-in screen. The first byte picks
// whether the rest is the body as it stands or is put into a reply of the right shape at a chosen
// key. Nothing may crash or trip a sanitizer (a deep value once overflowed the stack); the
// "Logging In" box always goes; a reply without status 1 (or not JSON) shows "Login Error" and
// writes no saved sign-in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/saved_login.h"
#include "app/signin/login_form.h"
#include "app/signin/login_scene.h"
#include "platform/system/json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {
using nlohmann::json;
}  // namespace

void qv::fuzz::ready() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [mode, rest] = qv::fuzz::split(data, size);

  qv::test::AppHarness h;
  h.addScreen("launch");
  h.addScreen("mainScene");
  qv::app::registerScreen<qv::app::LoginScene>(h.frame());
  h.start();
  h.scenes().gotoScene("login");
  h.settle();
  auto* scene = static_cast<qv::app::LoginScene*>(h.scenes().find("login"));
  if (!scene || !scene->loginForm()) std::abort();
  qv::app::LoginForm& form = *scene->loginForm();
  form.setLoginValues({"tester", "d41d8cd98f00b204e9800998ecf8427e", 0});
  form.loginRequest(
      {{"action", "login"}, {"username", "tester"}, {"password", "d41d8cd98f00b204e9800998ecf8427e"}});

  std::string body;
  if (mode & 1) {
    static const char* const kKeys[] = {"status",   "userid",         "token",
                                        "username", "profileimageid", "failureReason"};
    json reply = {
        {"status", 1}, {"userid", 7}, {"token", "t"}, {"username", "tester"}, {"profileimageid", "0"}};
    auto value = qv::parseJson(rest);
    reply[kKeys[(mode >> 1) % 6]] = value ? *value : json(std::string(rest));
    body = qv::toJsonText(reply);
  } else {
    body = std::string(rest);
  }
  h.http().respond(h.http().count() - 1, 200, body);
  h.settle();

  if (h.app().findText("Logging In")) std::abort();
  auto reply = qv::parseJsonObject(body);
  bool refused = true;
  if (reply) {
    auto status = reply->find("status");
    refused = status == reply->end() || !status->is_number() || *status != 1;
  }
  if (refused) {
    if (h.platform().native.alertCount() != 1) std::abort();
    if (h.credentials().read(qv::app::kSavedSignInFile)) std::abort();
  }
  return 0;
}
