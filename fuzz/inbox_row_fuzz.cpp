// Arbitrary conversations into the inbox: the input gives private messages and users, each field
// missing, of its right type or of any other, written through writeDatabase, then the inbox is
// built and every row drawn. Nothing may crash or trip a sanitizer, and a preview of a message
// that is valid UTF-8 is valid UTF-8 as shown (the 65-byte cut never splits a character).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/write_database.h"
#include "app/messaging/inbox_scene.h"
#include "app/messaging/inbox_store.h"
#include "fuzz_bytes.h"
#include "fuzz_json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;

using qv::fuzz::Bytes;

// Besides the common values (doubles finite): a huge number, a one-number list, a longer text.
const qv::fuzz::JsonFuzz kJson{{
                                   [](Bytes&) -> json { return 1e300; },
                                   [](Bytes& b) -> json { return json::array({b.next()}); },
                                   [](Bytes& b) -> json { return b.text(); },
                               },
                               true};

bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += n;
  }
  return true;
}

}  // namespace

void qv::fuzz::ready() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes b(data, size);
  qv::test::AppHarness h;
  for (const char* screen : {"messageThread", "viewProfile"}) h.addScreen(screen);
  h.signIn(7);
  qv::app::Frame& f = h.frame();
  if (!h.openStore({.launched = true})) std::abort();
  qv::app::registerScreen<qv::app::InboxScene>(f);

  json messages = json::array(), users = json::array();
  for (int n = b.next() % 6; n > 0; --n) {
    json r = json::object();
    kJson.put(r, "serverid", b, static_cast<int64_t>(b.next()));
    kJson.put(r, "userid", b, 8 + b.next() % 3);
    kJson.put(r, "userIsSender", b, b.next() % 2);
    kJson.put(r, "message", b, b.text());
    kJson.put(r, "messagetype", b, b.next() % 6);
    kJson.put(r, "timestamp", b, static_cast<int64_t>(b.next()) << 20);
    kJson.put(r, "readStatus", b, b.next() % 2);
    messages.push_back(std::move(r));
  }
  for (int n = b.next() % 3; n > 0; --n) {
    json r = json::object();
    kJson.put(r, "userid", b, 8 + b.next() % 3);
    kJson.put(r, "username", b, b.text());
    kJson.put(r, "profileimageid", b, b.text());
    for (const char* k : {"onlinestatus", "isIdle", "age", "sex"}) kJson.put(r, k, b, b.next() % 3);
    users.push_back(std::move(r));
  }
  (void)qv::app::writeDatabase(
      f,
      json::array({{{"databaseName", "userData"}, {"databaseData", users}},
                   {{"databaseName", "privateMessages"}, {"databaseData", messages}}}),
      b.next() % 2);

  f.platform.scenes.gotoScene(qv::app::InboxScene::kName);
  h.settle();
  h.advance(2000);
  // Each row's message is its preview text already.
  for (const qv::app::InboxRow& row : qv::app::readInboxRows(f))
    if (validUtf8(row.message) && !validUtf8(qv::app::inboxPreviewShown(row.message))) std::abort();
  return 0;
}
