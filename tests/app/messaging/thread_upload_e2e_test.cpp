// A picture sent in a conversation against the stand-in service: demo, in alice's conversation,
// takes it with the picture button through the desktop's file chooser; it goes up as the one media
// upload form with the privacy 3 and the service keeps it private; the picture message of its id
// reaches alice's client, which may fetch the picture, and carol's client may not.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/chatrooms/media_uploader.h"
#include "app/frame/image_queue.h"
#include "app/messaging/thread_media.h"
#include "live_thread.h"
#include "platform/net/http_client.h"
#include "platform/store/database.h"
#include "support/live_launch.h"

namespace qv::app {
namespace {

// The access id of demo's newest upload on the service, and its privacy.
std::pair<std::string, int64_t> newestUpload(test::ServiceProcess& service) {
  auto db = Database::open(service.databasePath());
  if (!db) return {};
  auto rows = test::queryRows(*db,
                              "SELECT m.access_id AS id, m.privacy AS privacy FROM media m JOIN users u ON "
                              "u.id = m.owner WHERE u.username = 'demo' ORDER BY m.id DESC LIMIT 1");
  if (rows.empty()) return {};
  return {rows[0]["id"].get<std::string>(), rows[0]["privacy"].get<int64_t>()};
}

// The HTTP status of the client's fetch of the picture's thumbnail.
int fetchStatus(test::LiveClient& client, const std::string& id) {
  HttpRequest r;
  r.url = viewMediaAddress(client.frame(), id, "thumb");
  int status = -1;
  Handle h = client.frame().platform.http.send(std::move(r), [&](const HttpResponse& response) {
    status = response.networkError ? 0 : response.status;
  });
  test::spinUntil([&] { return status >= 0; }, test::kServiceWaitMs);
  return status;
}

// Two pictures in a row: each replaces the one before it and goes up on its own.
TEST(ThreadUploadEndToEndTest, EachPictureTakenInAlicesConversationIsHersAndNotCarols) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  test::SignedInClient alice(service, "alice", "alice1234");
  test::SignedInClient carol(service, "carol", "carol1234");
  ASSERT_TRUE(demo.signedIn());
  ASSERT_TRUE(alice.signedIn());
  ASSERT_TRUE(carol.signedIn());
  test::TempDir pictures;

  MessageThreadScene* thread = openConversation(demo, "alice");
  ASSERT_NE(thread, nullptr);
  ASSERT_FALSE(demo.frame().platform.camera.hasCamera()) << "the desktop's chooser stands in";
  MediaUploader& uploader = thread->composer().media().media().uploader();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("picture " + std::to_string(i + 1));
    const std::string chosen = pictures.file("beach" + std::to_string(i) + ".png");
    QImage png(64 + 16 * i, 48, QImage::Format_RGB32);
    png.fill(QColor(30, 140, 200 - 100 * i));
    ASSERT_TRUE(png.save(QString::fromStdString(chosen)));
    demo.host().scriptedChooser().pushFile(chosen);

    const std::string before = newestUpload(service).first;
    ASSERT_TRUE(demo.tap(thread->view(), "uploadNewImageButtonBackground"));
    // A small upload on loopback may start and end between two looks: what counts is that a new
    // upload is stored and the uploader is free again.
    ASSERT_TRUE(test::spinUntil([&] { return newestUpload(service).first != before && !uploader.busy(); },
                                test::kServiceWaitMs))
        << "the picture was chosen, sent and answered";
    EXPECT_EQ(demo.frame().platform.native.alertCount(), 0u) << "no upload error";
    const auto newest = newestUpload(service);
    const std::string id = newest.first;
    ASSERT_NE(id, before);
    EXPECT_EQ(newest.second, 3) << "kept private";

    const auto& rows = thread->threadRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().message, id) << "the echo shows";
    EXPECT_EQ(rows.back().messagetype, kPrivatePicture);
    auto aliceGotIt = [&] {
      auto r = test::queryRows(
          *alice.frame().store.globalDB,
          "SELECT COUNT(*) AS n FROM privateMessages WHERE messagetype = 1 AND message = '" + id + "'");
      return !r.empty() && r[0]["n"] == 1;
    };
    EXPECT_TRUE(test::spinUntil(aliceGotIt, test::kServiceWaitMs))
        << "alice's client stored the picture message";
    EXPECT_EQ(fetchStatus(alice, id), 200);
    EXPECT_EQ(fetchStatus(carol, id), 404);
  }
}

}  // namespace
}  // namespace qv::app
