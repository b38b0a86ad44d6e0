// Upload replies from outside, into the media upload's listener or the chat room uploader's (bit 2
// of the first byte) with the store open. The first byte also picks whether the rest is the body
// as it stands or is put into a stored reply at a chosen key. Nothing may crash or trip a
// sanitizer; the badge always finishes and the chat room uploader is free again; a row is written
// only for a reply of status 1 with a whole serverid and a valid media id, and then under that id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/chatrooms/screen_media.h"
#include "app/chatrooms/media_uploader.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/upload_badge.h"
#include "app/frame/upload_media.h"
#include "platform/store/database.h"
#include "platform/system/files.h"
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
  qv::app::Frame& f = h.frame();
  h.signIn();
  if (!h.openStore()) std::abort();
  h.writeDocument("newUploadImage.jpg", "JPEG");
  const bool chatroom = (mode & 4) != 0;
  auto content = qv::Group::make();
  std::unique_ptr<qv::app::MediaUploader> uploader;
  if (chatroom) {
    uploader = std::make_unique<qv::app::MediaUploader>(
        f, *content, qv::app::MediaUploaderOptions{.barTop = 400}, qv::app::mediaUploadWire(f),
        qv::app::MediaUploaderHooks{});
    uploader->uploadChatroomMedia(qv::app::UploadKind::Image, 1 + mode % 3);
    if (!uploader->busy() || h.http().count() != 1) std::abort();
  } else {
    qv::app::globalUpload(f, "image", 1 + mode % 3);
    if (!f.uploads.badge || h.http().count() != 1) std::abort();
  }

  std::string body;
  if (mode & 8) {
    static const char* const kKeys[] = {"status",     "serverid",          "uploadID",     "privacyType",
                                        "uploadType", "recordingDuration", "failureReason"};
    json reply = {{"status", 1},      {"serverid", 5},   {"uploadID", "abc"},
                  {"privacyType", 2}, {"uploadType", 1}, {"recordingDuration", 0}};
    auto value = qv::parseJson(rest);
    reply[kKeys[(mode >> 4) % 7]] = value ? *value : json(std::string(rest));
    body = qv::toJsonText(reply);
  } else {
    body = std::string(rest);
  }
  h.http().respond(0, 200, body);
  h.settle();

  if (chatroom ? uploader->busy() : !f.uploads.badge || !f.uploads.badge->finishing()) std::abort();
  auto st = f.store.globalDB->prepare("SELECT serverid, accessid, privacyType FROM userUploads");
  auto q = st->query();
  while (true) {
    auto row = q.step();
    if (!row) std::abort();
    if (!*row) break;
    if (q.type(0) != qv::ValueType::Integer || !qv::app::isValidMediaId(q.text(1))) std::abort();
    const int64_t privacy = q.int64(2);
    if (privacy < 1 || privacy > 3) std::abort();
  }
  return 0;
}
