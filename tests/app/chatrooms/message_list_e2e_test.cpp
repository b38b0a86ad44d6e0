// The chat room message list end to end: the stand-in service runs as a child process on loopback; the
// client runs headless on the machine's clock with the real HTTP client. The seeded user demo
// signs in and the main screen joins "General Chat": its seeded messages are drawn with the
// senders' avatars fetched from the service. Then bob posts a message, which arrives by the data
// poll, is appended and is scrolled to. Then alice posts her voice clip and her video into the
// room, and demo plays both from their rows with the platform's players, each file fetched once.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/auto_scroll_queue.h"
#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/chatroom_row_render.h"
#include "app/chatrooms/main_scene.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/navigation.h"
#include "platform/store/database.h"
#include "platform/system/codecs.h"
#include "platform/system/files.h"
#include "support/live_client.h"
#include "support/query_rows.h"
#include "support/service_process.h"
#include "support/service_user.h"

namespace qv::app {
namespace {

using nlohmann::json;

// Whether every drawn message row shows its sender's own cached picture.
bool avatarsArrived(const MainScene& s) {
  int seen = 0;
  for (auto& [index, row] : s.messageList().drawnRows()) {
    const ChatroomRow& r = s.chatroomRows()[static_cast<size_t>(index)];
    if (r.kind != ChatroomRowKind::Message) continue;
    auto* img = dynamic_cast<Image*>(findByName(*row, kRowAvatarImage));
    if (r.profileimageid == kNoImageId) {
      if (!img || img->file() != kDefaultProfileImage) return false;
      continue;
    }
    if (!img || img->file() != imageCacheFileName(r.profileimageid, "thumb") || img->failed()) return false;
    ++seen;
  }
  return seen > 0;
}

// demo signs in on `client` and the main screen joins "General Chat" and draws its messages;
// null (with a test failure) when it does not.
MainScene* openAsDemo(test::LiveClient& client) {
  Frame& f = client.frame();
  if (!client.startAndSignIn("demo", "demo1234")) {
    ADD_FAILURE() << "demo's sign-in did not complete";
    return nullptr;
  }
  sceneOpen(f, kMainScene, json{{"wasLogin", 0}, {"skipSync", 1}});
  auto* s = dynamic_cast<MainScene*>(client.scenes().find(kMainScene));
  EXPECT_NE(s, nullptr);
  if (!s) return nullptr;
  bool drawn = test::spinUntil([&] { return s->messageList().isVisible() && s->chatroomRows().size() > 3; },
                               test::kServiceWaitMs);
  EXPECT_TRUE(drawn);
  return drawn ? s : nullptr;
}

// Another user, signed in and in "General Chat".
test::ServiceUser inGeneralChatAs(Frame& f, const std::string& username, const std::string& password) {
  test::ServiceUser user(f, username, password);
  EXPECT_EQ(user.login.value("status", 0), 1);
  EXPECT_EQ(user.request({{"subaction", "joinChatroom"}, {"chatroom", "General Chat"}}).value("status", 0),
            1);
  return user;
}

TEST(MessageListEndToEnd, RoomMessagesDrawWithTheirAvatarsAndANewPostIsScrolledTo) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  test::LiveClient client(dir.path().toStdString(), service.baseAddress());
  Frame& f = client.frame();
  MainScene* screen = openAsDemo(client);
  ASSERT_NE(screen, nullptr);
  MainScene& s = *screen;
  EXPECT_EQ(s.shownChatroom(), "General Chat");
  ASSERT_NE(findText(s.messageList(), "Anyone up for a game later?"), nullptr);
  ASSERT_NE(findText(s.messageList(), kPictureMessageText), nullptr);
  EXPECT_TRUE(test::spinUntil([&] { return avatarsArrived(s); }, test::kServiceWaitMs))
      << "the senders' pictures come in";

  // bob posts; the next poll brings it, the list appends it and scrolls to it.
  auto as = inGeneralChatAs(f, "bob", "bob12345");
  const std::string text = "Evening all, who is still around?";
  ASSERT_EQ(as.request({{"subaction", "sendChatroomMessage"}, {"message", text}, {"messageType", 0}})
                .value("status", 0),
            1);

  ASSERT_TRUE(test::spinUntil([&] { return s.chatroomRows().back().message == text; }, test::kServiceWaitMs));
  const int last = static_cast<int>(s.chatroomRows().size()) - 1;
  EXPECT_EQ(s.chatroomRows().back().username, "bob");
  TableView& list = s.messageList();
  ASSERT_TRUE(test::spinUntil(
      [&] { return !list.isScrolling() && list.contentOffset() == AutoScrollQueue::endTarget(list); },
      test::kServiceWaitMs));
  ASSERT_NE(list.rowGroup(last), nullptr) << "the new row is in view";
  EXPECT_NE(findText(*list.rowGroup(last), text), nullptr);
  Bounds row = list.rowGroup(last)->contentBounds(), view = list.contentBounds();
  EXPECT_LE(row.yMax, view.yMax + 0.5f) << "its bottom at the list's bottom";
}

// The message line of a drawn row ("" when the row is not drawn).
std::string rowText(const TableView& list, int row) {
  GroupPtr g = list.rowGroup(row);
  auto* t = g ? dynamic_cast<Text*>(findByName(*g, kRowMessage)) : nullptr;
  return t ? t->text() : "";
}

TEST(MessageListEndToEnd, AVoiceClipAndAVideoPostedByAnotherUserPlayFromTheirRowsFetchedOnce) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  auto db = Database::open(service.databasePath());
  ASSERT_TRUE(db);
  auto clipOf = [&](int type) {
    json rows = test::queryRows(*db,
                                "SELECT access_id, duration FROM media JOIN users ON users.id = media.owner "
                                "WHERE username = 'alice' AND type = " +
                                    std::to_string(type) + " ORDER BY media.id LIMIT 1");
    return rows.empty() ? json() : rows[0];
  };
  json voice = clipOf(2), video = clipOf(3);
  if (voice.is_null() || video.is_null())
    GTEST_SKIP() << "the service was seeded without GStreamer's encoders";
  const std::string voiceId = voice["access_id"], videoId = video["access_id"];

  QTemporaryDir dir;
  test::LiveClient client(dir.path().toStdString(), service.baseAddress());
  Frame& f = client.frame();
  MainScene* screen = openAsDemo(client);
  ASSERT_NE(screen, nullptr);
  MainScene& s = *screen;

  // alice posts both into the room (the service adds the durations).
  auto as = inGeneralChatAs(f, "alice", "alice1234");
  for (auto [type, id] : {std::pair{2, voiceId}, std::pair{3, videoId}})
    ASSERT_EQ(as.request({{"subaction", "sendChatroomMessage"}, {"message", id}, {"messageType", type}})
                  .value("status", 0),
              1);

  TableView& list = s.messageList();
  ASSERT_TRUE(test::spinUntil([&] { return s.chatroomRows().back().messagetype == kChatroomVideo; },
                              test::kServiceWaitMs));
  const int videoRow = static_cast<int>(s.chatroomRows().size()) - 1, audioRow = videoRow - 1;
  ASSERT_EQ(s.chatroomRows()[static_cast<size_t>(audioRow)].messagetype, kChatroomAudio);
  ASSERT_TRUE(test::spinUntil(
      [&] { return !list.isScrolling() && list.rowGroup(videoRow) && list.rowGroup(audioRow); },
      test::kServiceWaitMs));
  const std::string seconds = std::to_string(voice["duration"].get<int64_t>());
  const std::string idle = "Audio Message (" + convertRecordingDuration(seconds) + ")";
  ASSERT_EQ(rowText(list, audioRow), idle);

  // The voice clip: fetched, then played to its end by the platform's clip player.
  const std::string clipFile = f.platform.directories.pathFor(voiceId + ".mp3", BaseDir::Caches);
  ASSERT_TRUE(client.tap(*list.rowGroup(audioRow), kRowMessage));
  ASSERT_TRUE(test::spinUntil([&] { return rowText(list, audioRow).starts_with("Playing Audio ("); },
                              test::kServiceWaitMs));
  EXPECT_TRUE(files::exists(clipFile));
  ASSERT_TRUE(test::spinUntil([&] { return rowText(list, audioRow) == idle; }, test::kServiceWaitMs))
      << "played to its end";
  // Again: at once from the cache.
  ASSERT_TRUE(client.tap(*list.rowGroup(audioRow), kRowMessage));
  EXPECT_EQ(rowText(list, audioRow), "Playing Audio (0:00/" + convertRecordingDuration(seconds) + ")");
  ASSERT_TRUE(client.tap(*list.rowGroup(audioRow), kRowMessage));
  EXPECT_EQ(rowText(list, audioRow), idle);

  // The video: fetched, shown full screen, closed at its end; a second play starts at once.
  const std::string videoFile = f.platform.directories.pathFor(videoId + ".mp4", BaseDir::Caches);
  ASSERT_TRUE(client.tap(*list.rowGroup(videoRow), kRowMessage));
  ASSERT_TRUE(test::spinUntil([&] { return f.platform.video.isShowing(); }, test::kServiceWaitMs));
  EXPECT_TRUE(files::exists(videoFile));
  const std::string videoIdle =
      "Video Message (" + convertRecordingDuration(std::to_string(video["duration"].get<int64_t>())) + ")";
  ASSERT_TRUE(test::spinUntil([&] { return !f.platform.video.isShowing(); }, test::kServiceWaitMs))
      << "closed at its end";
  EXPECT_EQ(rowText(list, videoRow), videoIdle);
  ASSERT_TRUE(client.tap(*list.rowGroup(videoRow), kRowMessage));
  EXPECT_EQ(rowText(list, videoRow), "Playing Video");
  EXPECT_TRUE(f.platform.video.isShowing());
}

}  // namespace
}  // namespace qv::app
