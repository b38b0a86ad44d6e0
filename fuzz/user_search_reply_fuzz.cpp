// User search answers from outside, into the search's reply handling: a signed-in frame with a
// live store and the user grid registered, kept across inputs. The first byte picks the kind of
// input: raw bytes as the body (or, rarely, a network failure), or, when the rest decodes as JSON,
// that value as the whole answer, as `data`, or as `data.searchResults` or `data.userData` of a
// good answer. Nothing may crash or trip a sanitizer; the result table holds only whole-number
// ids and the store stays readable and intact.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/people/user_grid_scene.h"
#include "app/people/user_search_request.h"
#include "platform/store/database.h"
#include "platform/system/json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;

struct World {
  qv::test::AppHarness h;
  Frame& f = h.frame();
  World() {
    h.signIn(7, "secret-token", "tester", "0");
    if (!h.openStore({.userFileOnDisk = true, .launched = true})) std::abort();
    qv::app::registerScreen<qv::app::UserListScene>(f);
    h.addScreen("mainScene");
    h.addScreen("viewProfile");
    qv::app::sceneOpen(f, qv::app::kMainScene);
    h.advance(300);
  }
};

World& world() {
  static World* w = new World;
  return *w;
}

std::string placed(const json& value, int slot) {
  json good = {{"status", 1}, {"data", {{"searchResults", json::array()}, {"userData", json::array()}}}};
  switch (slot % 4) {
    case 0:
      return qv::toJsonText(value);
    case 1:
      good["data"] = value;
      break;
    case 2:
      good["data"]["searchResults"] = value;
      break;
    default:
      good["data"]["userData"] = value;
  }
  return qv::toJsonText(good);
}

void check(Frame& f) {
  auto integrity = f.store.globalDB->prepare("PRAGMA integrity_check");
  if (!integrity) std::abort();
  auto q = integrity->query();
  auto row = q.step();
  if (!row || !*row || q.text(0) != "ok") std::abort();
  auto ids =
      f.store.globalDB->prepare("SELECT COUNT(*) FROM searchResults WHERE typeof(userid) != 'integer'");
  if (!ids) std::abort();
  auto c = ids->query();
  auto r = c.step();
  if (!r || !*r || c.int64(0) != 0) std::abort();
}

}  // namespace

void qv::fuzz::ready() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  const uint8_t kind = size > 0 ? data[0] : 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  qv::HttpResponse response;
  response.status = 200;
  if (kind % 16 == 0) {
    response.networkError = true;
    response.errorReason = "closed";
  } else if (kind % 2 == 0) {
    response.body = std::string(rest);
  } else if (auto value = qv::parseJson(rest)) {
    response.body = placed(*value, kind >> 1);
  } else {
    response.body = std::string(rest);
  }
  const auto mode = static_cast<qv::app::UserListMode>((kind >> 4) % 5);
  qv::app::handleUserSearchReply(w.f, response, mode, qv::app::UserSearchSender::now(w.f));
  w.h.advance(300);
  check(w.f);
  // Back to the main screen for the next answer.
  qv::app::sceneOpen(w.f, qv::app::kMainScene);
  w.h.advance(300);
  return 0;
}
