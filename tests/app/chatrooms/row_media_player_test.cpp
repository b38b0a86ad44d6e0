// The row media player on the chat room message list: the manual clock, the scripted clips and video
// player, and the scripted service answering the media downloads.
#include "app/chatrooms/row_media_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/row_play_state.h"
#include "app/frame/image_cache.h"
#include "app/frame/image_test_support.h"
#include "chatroom_screen_fixture.h"
#include "message_list_fixture.h"
#include "platform/system/console.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

struct PlayerFixture : MessageListFixture {
  PlayerFixture() { list->connectPlayer(); }

  RowMediaPlayer& player() { return list->player(); }
  test::FakeHttpClient& http() { return h.http(); }
  test::ScriptedAudioClips& clips() { return h.media().clips; }

  std::string text(int row) const {
    auto* t = dynamic_cast<Text*>(findByName(*drawn(row), kRowMessage));
    return t ? t->text() : "";
  }
  float highlight(int row) const { return findByName(*drawn(row), kRowHighlight)->alpha(); }
  bool stopIconShown(int row) const {
    return findByName(*drawn(row), kRowStopIcon)->isVisible() &&
           !findByName(*drawn(row), kRowPlayIcon)->isVisible();
  }
  bool active(int row) { return rowPlayState(table->rowRecord(row)).active; }
  // A tap on the row's middle, with no time passing.
  void tapRow(int row) {
    Point p = middle(row);
    h.app().touch(1, TouchPhase::Began, p.x, p.y);
    h.app().touch(1, TouchPhase::Ended, p.x, p.y);
  }
  // Requests for media files (the media endpoint without a picture kind; video rows also fetch
  // their thumbnails).
  static bool isMediaFile(const HttpRequest& r) {
    return r.url.find("/api/viewMedia104.php") != std::string::npos &&
           r.url.find("imagetype") == std::string::npos;
  }
  int mediaRequests() {
    int n = 0;
    for (int i = 0; i < h.http().count(); ++i) n += isMediaFile(h.http().request(i));
    return n;
  }
  // The newest media file request.
  int lastMedia() {
    for (int i = h.http().count() - 1; i >= 0; --i)
      if (isMediaFile(h.http().request(i))) return i;
    return -1;
  }
};

TEST(RowMediaPlayer, AnUncachedClipDownloadsOncePlaysWithARunningTimeAndEndsIdle) {
  PlayerFixture f;
  f.add(f.message(kChatroomAudio, "aud1|12"));
  f.clips().setDuration(f.h.cachesPath("aud1.mp3"), 12000);

  f.tapRow(0);
  EXPECT_EQ(f.text(0), "Downloading Audio");
  EXPECT_TRUE(f.stopIconShown(0));
  ASSERT_EQ(f.mediaRequests(), 1);
  const HttpRequest& get = f.http().request(f.lastMedia());
  EXPECT_EQ(get.method, HttpRequest::Method::Get);
  EXPECT_NE(get.url.find("mediaid=aud1"), std::string::npos);
  EXPECT_NE(get.url.find("token=secret-token"), std::string::npos);
  EXPECT_EQ(get.url.find("imagetype"), std::string::npos);
  EXPECT_EQ(get.downloadPath, f.h.cachesPath("aud1.mp3"));
  f.h.advance(200);
  EXPECT_FLOAT_EQ(f.highlight(0), 1);

  // The download lands 500 ms later: the clip plays from 0:00 and counts a second per tick.
  f.h.advance(300);
  ASSERT_TRUE(f.http().respond(f.lastMedia(), 200, "ID3 clip"));
  EXPECT_EQ(f.text(0), "Playing Audio (0:00/0:12)");
  ASSERT_EQ(f.clips().opened().size(), 1u);
  EXPECT_EQ(f.clips().opened()[0].path, f.h.cachesPath("aud1.mp3"));
  EXPECT_TRUE(f.player().progressTimerRunning());
  f.h.advance(1000);
  EXPECT_EQ(f.text(0), "Playing Audio (0:01/0:12)");
  f.h.advance(10000);
  EXPECT_EQ(f.text(0), "Playing Audio (0:11/0:12)");

  // Its end: the idle look, the highlight fading out; the next tick ends the timer.
  f.h.advance(1000);
  EXPECT_EQ(f.text(0), "Audio Message (0:12)");
  EXPECT_FALSE(f.active(0));
  EXPECT_FALSE(f.stopIconShown(0));
  f.h.advance(1000);
  EXPECT_FLOAT_EQ(f.highlight(0), 0);
  EXPECT_FALSE(f.player().progressTimerRunning());
  EXPECT_TRUE(f.player().playing().empty());

  // A second play starts at once from the cached file.
  f.tapRow(0);
  EXPECT_EQ(f.text(0), "Playing Audio (0:00/0:12)");
  EXPECT_EQ(f.mediaRequests(), 1);
  EXPECT_EQ(f.clips().opened().size(), 2u);
}

TEST(RowMediaPlayer, ARowDrawnAgainBetweenTicksShowsTheTimeTheTickShows) {
  PlayerFixture f;
  test::putInCache(f.h.directories(), "aud1.mp3", "ID3 clip");
  f.add(f.message(kChatroomAudio, "aud1|3"));
  f.clips().setDuration(f.h.cachesPath("aud1.mp3"), 3000);
  f.tapRow(0);
  // Each step: the time passed since the last one, and the text the tick or the redraw shows.
  const std::pair<int64_t, const char*> steps[] = {
      {0, "Playing Audio (0:00/0:03)"},   {500, "Playing Audio (0:00/0:03)"},
      {500, "Playing Audio (0:01/0:03)"}, {999, "Playing Audio (0:01/0:03)"},
      {1, "Playing Audio (0:02/0:03)"},   {700, "Playing Audio (0:02/0:03)"}};
  int64_t at = 0;
  for (const auto& [ms, expected] : steps) {
    at += ms;
    SCOPED_TRACE(at);
    f.h.advance(ms);
    EXPECT_EQ(f.text(0), expected) << "as the tick left it";
    f.table->reloadData();
    EXPECT_EQ(f.text(0), expected) << "drawn again";
  }
}

TEST(RowMediaPlayer, TapsStopAClipAtOnceAndADownloadStoppedMeanwhileStaysSilent) {
  PlayerFixture f;
  test::putInCache(f.h.directories(), "aud1.mp3", "ID3 clip");
  f.add(f.message(kChatroomAudio, "aud1|12"));
  f.add(f.message(kChatroomAudio, "aud2|7"));

  // A playing clip: a tap stops it and drops it, so its end can come no more.
  f.tapRow(0);
  f.h.advance(2500);
  EXPECT_EQ(f.text(0), "Playing Audio (0:02/0:12)");
  f.tapRow(0);
  EXPECT_EQ(f.text(0), "Audio Message (0:12)");
  EXPECT_FALSE(f.active(0));
  EXPECT_EQ(f.clips().opened()[0].stops, 1);
  EXPECT_TRUE(f.clips().opened()[0].dropped);

  // A clip still downloading: a tap stops the row, another tap starts no second download, a
  // third stops it again; the download then plays nothing.
  f.tapRow(1);
  EXPECT_EQ(f.text(1), "Downloading Audio");
  f.tapRow(1);
  EXPECT_EQ(f.text(1), "Audio Message (0:07)");
  f.tapRow(1);
  f.tapRow(1);
  EXPECT_EQ(f.mediaRequests(), 1);
  ASSERT_TRUE(f.http().respond(f.lastMedia(), 200, "ID3 clip"));
  EXPECT_EQ(f.clips().opened().size(), 1u);
  EXPECT_EQ(f.text(1), "Audio Message (0:07)");
  EXPECT_TRUE(isCached(f.h.directories(), "aud2.mp3"));

  // A row tapped again while its file downloads plays when it lands.
  f.add(f.message(kChatroomAudio, "aud3|4"));
  f.tapRow(2);
  f.tapRow(2);
  f.tapRow(2);
  ASSERT_TRUE(f.http().respond(f.lastMedia(), 200, "ID3 clip"));
  EXPECT_EQ(f.mediaRequests(), 2);
  EXPECT_EQ(f.text(2), "Playing Audio (0:00/0:04)");
}

TEST(RowMediaPlayer, TwoRowsPlayTogetherEachWithItsOwnTime) {
  PlayerFixture f;
  test::putInCache(f.h.directories(), "aud1.mp3", "a");
  test::putInCache(f.h.directories(), "aud2.mp3", "b");
  f.add(f.message(kChatroomAudio, "aud1|12"));
  f.add(f.message(kChatroomAudio, "aud2|65"));
  f.tapRow(0);
  f.h.advance(2300);
  f.tapRow(1);
  EXPECT_EQ(f.clips().playingCount(), 2);
  EXPECT_EQ(f.text(1), "Playing Audio (0:00/1:05)");
  f.h.advance(1000);
  EXPECT_EQ(f.text(0), "Playing Audio (0:03/0:12)");
  EXPECT_EQ(f.text(1), "Playing Audio (0:01/1:05)");
  f.tapRow(0);
  f.h.advance(1000);
  EXPECT_EQ(f.text(0), "Audio Message (0:12)");
  EXPECT_EQ(f.text(1), "Playing Audio (0:02/1:05)");
  EXPECT_TRUE(f.player().progressTimerRunning());
}

TEST(RowMediaPlayer, FilesTheServiceDoesNotGiveShowDeletedAndALaterTapFetchesAgain) {
  struct Case {
    int type;
    const char* message;
    const char* file;
    const char* waiting;
  } cases[] = {{kChatroomAudio, "aud9|12", "aud9.mp3", "Downloading Audio"},
               {kChatroomVideo, "vid9|12", "vid9.mp4", "Downloading Video"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PlayerFixture f;
    f.add(f.message(c.type, c.message));
    f.tapRow(0);
    EXPECT_EQ(f.text(0), c.waiting);
    ASSERT_TRUE(f.http().respond(f.lastMedia(), 404, "no such media"));
    EXPECT_EQ(f.text(0), c.type == kChatroomAudio ? "Audio Message Deleted" : "Video Message Deleted");
    EXPECT_FALSE(f.active(0));
    f.h.advance(200);
    EXPECT_FLOAT_EQ(f.highlight(0), 0);
    EXPECT_FALSE(isCached(f.h.directories(), c.file));
    EXPECT_TRUE(f.clips().opened().empty());
    EXPECT_TRUE(f.h.media().video.played().empty());

    f.tapRow(0);
    EXPECT_EQ(f.text(0), c.waiting);
    EXPECT_EQ(f.mediaRequests(), 2);
  }
}

TEST(RowMediaPlayer, VideosPlayFullScreenAndClosingThePlayerResetsTheRow) {
  PlayerFixture f;
  test::putInCache(f.h.directories(), "vid1.mp4", "mp4");
  f.add(f.message(kChatroomVideo, "vid1|12"));
  f.add(f.message(kChatroomVideo, "vid2|5"));
  std::vector<std::string> console;
  setConsoleSink([&](const std::string& line) { console.push_back(line); });

  // Cached: plays at once with the highlight shown at once.
  f.tapRow(0);
  EXPECT_EQ(f.text(0), "Playing Video");
  EXPECT_FLOAT_EQ(f.highlight(0), 1);
  ASSERT_EQ(f.h.media().video.played().size(), 1u);
  EXPECT_EQ(f.h.media().video.played()[0], f.h.cachesPath("vid1.mp4"));
  EXPECT_EQ(f.mediaRequests(), 0);
  f.h.media().video.close();
  EXPECT_EQ(f.text(0), "Video Message (0:12)");
  EXPECT_FALSE(f.active(0));
  f.h.advance(200);
  EXPECT_FLOAT_EQ(f.highlight(0), 0);

  // Not cached: a network failure leaves the row downloading (one console line without the
  // address); a tap resets it.
  f.tapRow(1);
  EXPECT_EQ(f.text(1), "Downloading Video");
  ASSERT_TRUE(f.http().fail(f.lastMedia(), "connection refused"));
  EXPECT_EQ(console, std::vector<std::string>{"video cache download network error"});
  EXPECT_EQ(f.text(1), "Downloading Video");
  EXPECT_TRUE(f.active(1));
  f.tapRow(1);
  EXPECT_EQ(f.text(1), "Video Message (0:05)");

  // Reset while downloading: the video that then arrives is not played. Tapped again, the
  // download that lands plays it, "Downloading Video" staying under the player.
  f.tapRow(1);
  f.tapRow(1);
  ASSERT_TRUE(f.http().respond(f.lastMedia(), 200, "mp4"));
  EXPECT_EQ(f.h.media().video.played().size(), 1u);
  f.tapRow(1);
  EXPECT_EQ(f.text(1), "Playing Video") << "cached now";
  EXPECT_EQ(f.mediaRequests(), 2);
  ASSERT_EQ(f.h.media().video.played().size(), 2u);
  f.h.media().video.close();
  EXPECT_EQ(f.text(1), "Video Message (0:05)");
  setConsoleSink(nullptr);
}

TEST(RowMediaPlayer, AnEmptiedListKeepsItsOldClipsOffTheNewRows) {
  PlayerFixture f;
  test::putInCache(f.h.directories(), "aud1.mp3", "a");
  f.add(f.message(kChatroomAudio, "aud1|12"));
  f.tapRow(0);
  // The list is emptied without stopping the clip; a new row takes index 0.
  f.table->deleteAllRows();
  f.rows.clear();
  f.seams.messageListEmptied();
  f.add(f.message(kChatroomAudio, "aud2|30"));
  f.h.advance(3000);
  EXPECT_EQ(f.text(0), "Audio Message (0:30)");
  f.clips().end(0, ClipEnd::Completed);
  EXPECT_EQ(f.text(0), "Audio Message (0:30)");
  EXPECT_FALSE(f.active(0));
  f.h.advance(1000);
  EXPECT_FALSE(f.player().progressTimerRunning());
}

TEST(RowMediaPlayer, AJoinSilencesEveryClipAndEndsTheTimer) {
  ChatroomScreenFixture f;
  test::putInCache(f.h.directories(), "aud1.mp3", "a");
  test::putInCache(f.h.directories(), "aud2.mp3", "b");
  nlohmann::json users = nlohmann::json::array({f.user(40, "alice", "0")});
  f.openWith(users, {f.message(101, 40, 2, "aud1|12"), f.message(102, 40, 2, "aud2|9")}, 102);
  MainScene& s = f.screen();
  ASSERT_EQ(s.chatroomRows().size(), 3u);
  TableView& list = s.messageList();
  for (int row : {1, 2}) {
    Point p = list.localToContent({150, list.contentOffset() + list.rowTop(row) + 22});
    f.h.app().touch(1, TouchPhase::Began, p.x, p.y);
    f.h.app().touch(1, TouchPhase::Ended, p.x, p.y);
  }
  ASSERT_EQ(f.h.media().clips.playingCount(), 2);

  s.requestJoinChatroom("Night Owls");
  EXPECT_EQ(f.h.media().clips.playingCount(), 0);
  for (const auto& clip : f.h.media().clips.opened()) EXPECT_TRUE(clip.dropped);
  f.h.advance(5000);
  EXPECT_EQ(f.h.media().clips.opened().size(), 2u);
}

}  // namespace
}  // namespace qv::app::testing
