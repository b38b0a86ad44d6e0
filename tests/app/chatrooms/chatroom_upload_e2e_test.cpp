// A picture taken and posted into a room against the stand-in service: demo's camera (the test
// pattern) takes it, it goes up as the one media upload form, the service's answer is written into
// demo's library, and the room's picture message that names it comes back through the poll into
// demo's store and alice's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/chatrooms/screen_media.h"
#include "app/chatrooms/media_uploader.h"
#include "app/frame/image_cache.h"
#include "live_room.h"
#include "platform/system/settings.h"

namespace qv::app {
namespace {

// Whether the room's rows hold a picture message of `id` that the service stored.
bool showsPicture(const MainScene& scene, const std::string& id) {
  const auto& rows = scene.chatroomRows();
  return std::any_of(rows.begin(), rows.end(), [&](const ChatroomRow& r) {
    return r.kind == ChatroomRowKind::Message && r.messagetype == kChatroomPicture && r.serverid > 0 &&
           r.message == id;
  });
}

// Whether the room's store holds a picture message of `id` as the service stored it.
bool storedPicture(Frame& f, const std::string& id) {
  auto st = f.store.globalDB->prepare(
      "SELECT COUNT(*) FROM chatroomMessages WHERE message = ? AND messagetype = 1 AND serverid > 0");
  if (!st) return false;
  auto q = st->query();
  q.bind(1, id);
  auto row = q.step();
  return row && *row && q.int64(0) > 0;
}

// The access id of the library's newest upload.
std::string newestUpload(Frame& f) {
  auto st = f.store.globalDB->prepare("SELECT accessid FROM userUploads ORDER BY serverid DESC LIMIT 1");
  auto q = st->query();
  auto row = q.step();
  return row && *row ? q.text(0) : std::string();
}

// Twice in a row: each picture replaces the one before it and goes up on its own.
TEST(ChatroomUploadEndToEndTest, EachPictureGoesUpAndItsMessageReachesTheRoom) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  // demo's camera is the test pattern: a picture is taken at once.
  test::SignedInClient demo(service, "demo", "demo1234", [](Settings& s) { s.cameraSource = "test"; });
  test::SignedInClient alice(service, "alice", "alice1234");
  ASSERT_TRUE(demo.signedIn());
  ASSERT_TRUE(alice.signedIn());
  MainScene* demoRoom = enterRoom(demo, "General Chat");
  MainScene* aliceRoom = enterRoom(alice, "General Chat");
  ASSERT_NE(demoRoom, nullptr);
  ASSERT_NE(aliceRoom, nullptr);

  Frame& f = demo.frame();
  MediaUploader& uploader = demoRoom->media().uploader();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("picture " + std::to_string(i + 1));
    const std::string before = newestUpload(f);
    demoRoom->media().takePicture();
    // A small upload on loopback may start and end between two looks: what counts is that a new
    // upload is in the library and the uploader is free again.
    ASSERT_TRUE(test::spinUntil([&] { return newestUpload(f) != before && !uploader.busy(); },
                                test::kServiceWaitMs))
        << "the picture was taken, sent and answered";
    EXPECT_EQ(f.platform.native.alertCount(), 0u) << "no upload error";
    const std::string id = newestUpload(f);
    ASSERT_NE(id, before) << "the library holds the new upload";
    EXPECT_TRUE(isValidMediaId(id));

    EXPECT_TRUE(test::spinUntil([&] { return storedPicture(f, id); }, test::kServiceWaitMs))
        << "the picture message came back from the service into demo's store";
    EXPECT_TRUE(test::spinUntil([&] { return showsPicture(*aliceRoom, id); }, test::kServiceWaitMs))
        << "alice sees the picture message";
  }
}

}  // namespace
}  // namespace qv::app
