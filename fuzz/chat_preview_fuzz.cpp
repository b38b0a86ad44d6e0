// Poll replies from outside, into the live chat preview's reply listener: one preview built on a
// headless frame and kept across inputs. The first byte picks the kind of input:
//   - raw: the rest of the bytes are the body as they stand (or, rarely, a network failure);
//   - placed: the rest, when it decodes as JSON, stands as the reply's `messages`, `firstPoll`,
//     one message record or the whole reply;
// Nothing may crash or trip a sanitizer, the list and the rows must correspond (heights
// included), and the cursor is never behind the last row shown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/frame.h"
#include "app/signin/chat_preview.h"
#include "platform/system/json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;

struct World {
  qv::test::AppHarness h;
  qv::GroupPtr layer = qv::Group::make();
  std::unique_ptr<qv::app::ChatPreview> preview = std::make_unique<qv::app::ChatPreview>(h.frame(), *layer);
  int runs = 0;
};

// Built anew every 1,024 inputs, so that the list does not grow without end.
World& world() {
  static World* w = nullptr;
  if (!w || w->runs >= 1024) {
    delete w;
    w = new World();
  }
  return *w;
}

std::string placed(const json& value, uint8_t slot) {
  json message = {{"serverid", 5},         {"userid", 1},        {"username", "a"},
                  {"profileimageid", "0"}, {"messagetype", "0"}, {"message", "hi"}};
  json reply = {
      {"status", 1}, {"datatype", "chatroomPoll"}, {"firstPoll", slot & 1}, {"messages", json::array()}};
  switch (slot % 4) {
    case 0:
      return qv::toJsonText(value);
    case 1:
      reply["messages"] = value;
      break;
    case 2:
      reply["firstPoll"] = value;
      reply["messages"].push_back(message);
      break;
    default: {
      static const char* const kKeys[] = {"serverid",       "userid",      "username",
                                          "profileimageid", "messagetype", "message"};
      message[kKeys[(slot / 4) % 6]] = value;
      reply["messages"].push_back(message);
    }
  }
  return qv::toJsonText(reply);
}

}  // namespace

void qv::fuzz::ready() {
  world();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  ++w.runs;
  qv::fuzz::Input in = qv::fuzz::split(data, size);
  qv::HttpResponse r;
  r.status = 200;
  if (in.mode % 2 == 0) {
    if (in.mode % 32 == 0) {
      r.networkError = true;
      r.errorReason = "connection refused";
    } else {
      r.body = std::string(in.rest);
    }
  } else {
    auto value = qv::parseJson(in.rest);
    r.body = placed(value ? *value : json(std::string(in.rest)), static_cast<uint8_t>(in.mode >> 1));
  }
  qv::app::ChatPreview& p = *w.preview;
  p.previewPollListener(r);
  w.h.advance(20);  // the jump after a full answer and the scroll queue's first step
  if (static_cast<int>(p.rows().size()) != p.list().rowCount()) std::abort();
  for (int i = 0; i < p.list().rowCount(); ++i)
    if (p.list().rowHeight(i) != p.rows()[static_cast<size_t>(i)].rowHeight) std::abort();
  if (!p.rows().empty() && p.lastchatid() < p.rows().back().serverid)
    std::abort();  // the cursor covers the rows
  p.stopLoginChatPoll();
  return 0;
}
