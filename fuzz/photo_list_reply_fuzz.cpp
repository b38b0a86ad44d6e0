// `openPhotoList` replies from outside, into a profile's Uploads pane. The first byte picks whether
// the rest is the body as it stands, or, when it decodes as JSON, is the reply's `data` (or one
// upload record of it) in a reply with status 1. Nothing may crash or trip a sanitizer; the pane
// shows a grid of ceil(n / 3) rows for the n listed uploads, or, for anything but a status-1
// reply with a list, nothing changes: the spinner still turns and no row is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/navigation.h"
#include "app/people/profile_view.h"
#include "platform/system/json.h"
#include "platform/widgets/table_view.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {
using nlohmann::json;
}  // namespace

void qv::fuzz::ready() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [mode, rest] = qv::fuzz::split(data, size);

  qv::test::AppHarness h;
  qv::app::Frame& f = h.frame();
  h.signIn(1, "t", "demo", "0");
  if (!h.openStore()) std::abort();
  qv::app::registerScreen<qv::app::ProfileViewScene>(f);
  qv::app::sceneOpen(f, qv::app::kViewProfileScene, qv::app::ProfileViewParams{.openedUserID = 8});
  h.advance(200);
  auto* scene = dynamic_cast<qv::app::ProfileViewScene*>(h.scenes().find(qv::app::kViewProfileScene));
  if (!scene || !scene->uploads()) std::abort();
  const int request = h.findRequest("openPhotoList");
  if (request < 0) std::abort();

  std::string body(rest);
  if (mode & 1) {
    if (auto value = qv::parseJson(rest)) {
      json reply = {{"status", 1}, {"data", json::array()}};
      if (mode & 2)
        reply["data"] = *value;
      else
        reply["data"].push_back(*value);
      body = qv::toJsonText(reply);
    }
  }
  h.http().respond(request, 200, body);
  h.settle();

  const qv::app::ProfileUploadsPane& pane = *scene->uploads();
  const auto reply = qv::parseJsonObject(body);
  const bool listed = reply && reply->contains("status") && (*reply)["status"].is_number() &&
                      (*reply)["status"] == 1 && reply->contains("data") && (*reply)["data"].is_array();
  if (listed) {
    const size_t n = (*reply)["data"].size();
    if (pane.spinner() || pane.items().size() != n) std::abort();
    if (static_cast<size_t>(pane.list().rowCount()) != (n + 2) / 3) std::abort();
  } else if (!pane.spinner() || pane.list().rowCount() != 0) {
    std::abort();
  }
  // Every shown tile is drawn at once, whatever its fields held.
  scene->segmentPressed(1);
  h.advance(200);
  return 0;
}
