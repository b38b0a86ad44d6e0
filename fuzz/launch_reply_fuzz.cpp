// Launch replies from outside, into the launch screen of a signed-in start. The first byte picks
// the phase the input answers (phase 1, or phase 2 after a good phase 1) and whether the rest is
// the body as it stands or is put as `data` into a reply of the right shape. Nothing may crash or
// trip a sanitizer (a deep value once overflowed the stack); a reply that is not usable leaves the
// launch screen asking again, and a refusal opens `login`.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/launch_request.h"
#include "app/frame/launch_scene.h"
#include "app/frame/saved_login.h"
#include "platform/system/json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;

int lastLaunchRequest(qv::test::AppHarness& h) {
  for (int i = h.http().count() - 1; i >= 0; --i) {
    auto d = qv::test::AppHarness::decodeEnvelope(h.http().request(i).body);
    if (d && d->value("subaction", json()) == "launchRequest") return i;
  }
  return -1;
}

}  // namespace

void qv::fuzz::ready() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [mode, rest] = qv::fuzz::split(data, size);

  qv::test::AppHarness h;
  qv::app::Frame& frame = h.frame();
  qv::app::registerScreen<qv::app::LaunchScene>(frame);
  for (const char* name : {"login", "chatroomList", "messagingInbox", "messageThread"}) h.addScreen(name);
  frame.hooks.enableGlobalPoll = [] {};
  frame.hooks.requestAd = [] {};
  json saved = {{"username", "tester"}, {"userid", 7}, {"token", "secret-token"}, {"profileimageid", "0"}};
  if (!h.credentials().write(qv::app::kSavedSignInFile, saved).ok()) std::abort();
  qv::SceneOptions o;
  o.params = {{"wasLogin", 0}};
  h.scenes().gotoScene("launch", std::move(o));
  h.settle();

  int sent = lastLaunchRequest(h);
  if (sent < 0) std::abort();
  const char* phase = "1";
  if (mode & 1) {
    h.reply(sent,
            {{"status", 1}, {"launchMode", "chatroomList"}, {"launchType", "1"}, {"data", json::object()}});
    h.settle();
    sent = lastLaunchRequest(h);
    phase = "2";
  }
  const int before = h.http().count();
  std::string body;
  if (mode & 2) {
    auto value = qv::parseJson(rest);
    json reply = {{"status", 1}, {"launchMode", "chatroomList"}, {"launchType", phase}};
    reply["data"] = value ? *value : json(std::string(rest));
    body = qv::toJsonText(reply);
  } else {
    body = std::string(rest);
  }
  h.http().respond(sent, 200, body);
  h.advance(qv::app::kLaunchRetryDelayMs);

  auto reply = qv::parseJsonObject(body);
  if (!reply && h.currentScreen() == "launch" && lastLaunchRequest(h) < before)
    std::abort();  // not asked again
  if (reply) {
    auto status = reply->find("status");
    bool refused = status == reply->end() || !status->is_number() || *status != 1;
    if (refused && h.currentScreen() != "login") std::abort();
  }
  return 0;
}
