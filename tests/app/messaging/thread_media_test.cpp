// Audio and video rows of the conversation on the manual clock, through the row media player with
// the conversation's configuration: the texts of a clip's download, play and end, a clip the
// service does not have, and videos one at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/chatrooms/row_play_state.h"
#include "app/messaging/thread_row_render.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

// Taps audio and video rows, answers the downloads by hand and reads the texts and icons back from
// the drawn row. The constructor stores one clip of 12 seconds and two videos of 4 and 9 seconds,
// then opens the conversation. rowOf turns a serverid into a list index, and the other helpers
// take that index and go through drawn, which scrolls the row into view if it has no group yet. A
// test taps, finds the download with lastMedia, responds to it, and then advances or settles the
// clock before it looks at the result.
class ThreadMediaTest : public ThreadTest {
 protected:
  ThreadMediaTest() {
    poll(json::array({privateMessage(10, kAlice, "aud1", 3, 0, 12),
                      privateMessage(11, kAlice, "vid1", 4, 0, 4),
                      privateMessage(12, kAlice, "vid2", 4, 0, 9)}));
    open();
    // The player's clip length has to match the 12 seconds stored with the message, since the
    // first test counts on playback ending then.
    h.media().clips.setDuration(h.cachesPath("aud1.mp3"), 12000);
  }
  int rowOf(int64_t serverid) {
    const auto& rows = scene().threadRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].serverid == serverid && rows[i].kind == ThreadRowKind::Message) return static_cast<int>(i);
    // No row has index -1, so a caller must not pass it on to drawn.
    return -1;
  }
  Group& drawn(int index) {
    TableView& list = scene().threadList();
    // A row outside the view has no group, so the list is scrolled to the row's top; a row that
    // starts at 185 needs the offset -185.
    if (!list.rowGroup(index)) list.setContentOffset(-list.rowTop(index));
    h.settle();
    // The group is looked up again after settling, because the scroll may just have created it. It
    // is dereferenced unchecked, so the index must be that of a real row.
    return *list.rowGroup(index);
  }
  std::string text(int index, const char* name) {
    auto* t = dynamic_cast<Text*>(findByName(drawn(index), name));
    // Gives an empty text for a missing part too, and does not look at visibility; use shown for
    // that.
    return t ? t->text() : "";
  }
  bool shown(int index, const char* name) { return findByName(drawn(index), name)->isVisible(); }
  // A tap on the row's bubble, with no time passing.
  void tapBubble(int index) {
    Bounds b = findByName(drawn(index), kThreadBubble)->contentBounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    h.app().touch(1, TouchPhase::Began, x, y);
    h.app().touch(1, TouchPhase::Ended, x, y);
  }
  void tapPicture(int index) {
    Bounds b = findByName(drawn(index), "picture")->contentBounds();
    // Touches near the picture's corner, 20 points in on both axes, and not at its middle.
    const float x = b.xMin + 20, y = b.yMin + 20;
    h.app().touch(1, TouchPhase::Began, x, y);
    h.app().touch(1, TouchPhase::Ended, x, y);
  }
  // The newest request for a media file (not a picture).
  int lastMedia() {
    // Searches from the newest request back. Pictures are fetched from the same path and are told
    // apart only by the imagetype in their address.
    for (int i = h.http().count() - 1; i >= 0; --i) {
      const std::string& url = h.http().request(i).url;
      if (url.find("/api/viewMedia104.php") != std::string::npos &&
          url.find("imagetype") == std::string::npos)
        return i;
    }
    return -1;
  }
};

TEST_F(ThreadMediaTest, AnUncachedClipDownloadsPlaysCountingAndEndsAsAnAudioMessage) {
  const int row = rowOf(10);
  EXPECT_EQ(text(row, kThreadAudioTitle), "Audio Message");
  EXPECT_EQ(text(row, kThreadAudioProgress), "(0:00/0:12)");
  tapBubble(row);
  // The title changes on the tap itself, before the download has an answer.
  EXPECT_EQ(text(row, kThreadAudioTitle), "Downloading");
  EXPECT_TRUE(shown(row, kThreadStopIcon));
  EXPECT_FALSE(shown(row, kThreadPlayIcon));
  const int get = lastMedia();
  ASSERT_GE(get, 0);
  EXPECT_EQ(h.http().request(get).downloadPath, h.cachesPath("aud1.mp3"));
  ASSERT_TRUE(h.http().respond(get, 200, "ID3 clip"));
  h.advance(1000);
  EXPECT_EQ(text(row, kThreadAudioTitle), "Playing Audio");
  const std::string first = text(row, kThreadAudioProgress);
  h.advance(1000);
  EXPECT_NE(text(row, kThreadAudioProgress), first) << "it counts each second";
  // The digit at position 4 is left open: in a text such as (0:01/0:12) the first four characters
  // and those from position 5 on are fixed, so the test does not depend on the exact second.
  EXPECT_EQ(text(row, kThreadAudioProgress).substr(0, 4), "(0:0");
  EXPECT_EQ(text(row, kThreadAudioProgress).substr(5), "/0:12)");
  // With the two seconds above this makes 12, the clip's whole length, so playback has ended and
  // the row is back at its first texts.
  h.advance(10000);
  EXPECT_EQ(text(row, kThreadAudioTitle), "Audio Message");
  EXPECT_EQ(text(row, kThreadAudioProgress), "(0:00/0:12)");
  EXPECT_TRUE(shown(row, kThreadPlayIcon));
  EXPECT_FALSE(rowPlayState(scene().threadList().rowRecord(row)).active);
}

TEST_F(ThreadMediaTest, ARowDrawnAgainBetweenTicksShowsTheTimeTheTickShows) {
  std::ofstream(h.cachesPath("aud1.mp3")) << "ID3 clip";
  const int row = rowOf(10);
  tapBubble(row);
  // Each step: the time passed since the last one, and the progress the tick or the redraw shows.
  const std::pair<int64_t, const char*> steps[] = {{0, "(0:00/0:12)"},   {500, "(0:00/0:12)"},
                                                   {500, "(0:01/0:12)"}, {999, "(0:01/0:12)"},
                                                   {1, "(0:02/0:12)"},   {700, "(0:02/0:12)"}};
  int64_t at = 0;
  for (const auto& [ms, expected] : steps) {
    at += ms;
    SCOPED_TRACE(at);
    h.advance(ms);
    EXPECT_EQ(text(row, kThreadAudioProgress), expected) << "as the tick left it";
    scene().threadList().reloadData();
    EXPECT_EQ(text(row, kThreadAudioProgress), expected) << "drawn again";
    EXPECT_EQ(text(row, kThreadAudioTitle), "Playing Audio");
  }
}

TEST_F(ThreadMediaTest, AClipTheServiceDoesNotHaveShowsAudioErrorAndATapTriesAgain) {
  const int row = rowOf(10);
  tapBubble(row);
  ASSERT_TRUE(h.http().respond(lastMedia(), 404, "no such media"));
  h.settle();
  EXPECT_EQ(text(row, kThreadAudioTitle), "Audio Error");
  EXPECT_EQ(text(row, kThreadAudioProgress), "Deleted");
  EXPECT_TRUE(shown(row, kThreadPlayIcon));
  const int before = h.http().count();
  // The error is not final: the row keeps its play icon, and the tap has to send a new request.
  tapBubble(row);
  EXPECT_GT(h.http().count(), before) << "fetched again";
}

TEST_F(ThreadMediaTest, ACachedVideoPlaysAtOnceAndASecondVideoResetsTheFirst) {
  // A file under this name in the caches folder is enough for the row to play without a download.
  std::ofstream(h.cachesPath("vid1.mp4")) << "cached video";
  const int first = rowOf(11), second = rowOf(12);
  tapPicture(first);
  EXPECT_EQ(text(first, kThreadVideoText), "Playing");
  ASSERT_EQ(h.media().video.played().size(), 1u);
  EXPECT_EQ(h.media().video.played()[0], h.cachesPath("vid1.mp4"));
  h.media().video.close();
  h.settle();
  EXPECT_EQ(text(first, kThreadVideoText), "(0:04)");

  // The second video downloads; the first one, tapped meanwhile, resets it, and its late download
  // stays silent.
  tapPicture(second);
  EXPECT_EQ(text(second, kThreadVideoText), "Loading");
  EXPECT_TRUE(shown(second, kThreadVideoSpinner));
  // The index is kept now because the answer must go to this download after the other video has
  // played.
  const int get = lastMedia();
  tapPicture(first);
  EXPECT_EQ(text(second, kThreadVideoText), "(0:09)");
  EXPECT_FALSE(shown(second, kThreadVideoSpinner));
  h.media().video.close();
  ASSERT_TRUE(h.http().respond(get, 200, "late video"));
  h.settle();
  // The two entries are both vid1, played before and after; the late file of vid2 must not start a
  // third playback.
  EXPECT_EQ(h.media().video.played().size(), 2u) << "only the first again";
  EXPECT_EQ(text(second, kThreadVideoText), "(0:09)");
}

}  // namespace
}  // namespace qv::app::testing
