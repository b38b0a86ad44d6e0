// The recording window and its recorder record on the manual clock with the scripted recorder.
#include "app/chatrooms/recording_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chatrooms/screen_media.h"
#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/frame.h"
#include "chatroom_screen_fixture.h"
#include "platform/system/console.h"
#include "support/app_harness.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

// A recording window is mounted on a group of its own in the signed-in harness, and its hooks
// write the sent clip lengths and the number of open changes into the fixture. Tests open the
// window, move the manual clock through the slide and the settle time, after which recording
// starts, and then send, cancel or stop; the last test works through the main screen instead. The
// hooks capture the fixture's address, so it must not be moved. The window is declared last and is
// therefore destroyed first, while its group and harness still exist.
struct WindowFixture {
  test::AppHarness h;
  GroupPtr content = Group::make();
  std::vector<int64_t> sent;
  int openChanges = 0;
  std::unique_ptr<RecordingWindow> window;

  WindowFixture() {
    h.signIn();
    h.app().stage().scenesLayer()->insert(content);
    window = std::make_unique<RecordingWindow>(
        h.frame(), *content,
        RecordingWindowHooks{[this](int64_t s) { sent.push_back(s); }, [this] { ++openChanges; }});
  }
  const test::ScriptedRecorders& recorders() { return h.media().recorders; }
  // Opens the window and lets it slide up and settle: the recording has just begun.
  void openAndRecord() {
    window->toggleRecordingWindow(false);
    h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  }
  std::string text() const { return window->text().text(); }
  void tap(const char* name) {
    Bounds b = findByName(window->view(), name)->contentBounds();
    float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    h.app().touch(1, TouchPhase::Began, x, y);
    h.app().touch(1, TouchPhase::Ended, x, y);
  }
};

TEST(RecordingClock, CountsEveryBegunSecond) {
  struct Case {
    int64_t ms;
    const char* text;
  } cases[] = {{0, "0:00"}, {1, "0:01"}, {1000, "0:01"}, {1001, "0:02"}, {59999, "1:00"}, {61500, "1:02"}};
  // The start of 5000 shows that the difference counts, not the time itself. Begun seconds round
  // up before the split into minutes: 59999 ms give 60 s and so 1:00, 61500 ms give 62 s and so
  // 1:02.
  for (const Case& c : cases) EXPECT_EQ(formatRecordingClock(5000, 5000 + c.ms), c.text) << c.ms;
}

TEST(RecordingWindow, ASentClipGoesOnceWithItsLengthRoundedUp) {
  struct Case {
    int64_t ms, seconds;
  } cases[] = {{4200, 5}, {4000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    WindowFixture f;
    float closedY = f.window->view().y();
    f.openAndRecord();
    EXPECT_TRUE(f.window->recordingWindowOpen());
    EXPECT_FLOAT_EQ(f.window->view().y(), closedY - RecordingWindow::kHeight);
    ASSERT_EQ(f.recorders().made().size(), 1u);
    EXPECT_EQ(f.recorders().made()[0].path, f.h.documentsPath(kAudioRecordingFile));
    EXPECT_TRUE(f.recorders().made()[0].recording);
    f.h.advance(3000);
    EXPECT_EQ(f.text(), "Recording (0:03)");
    // The first 3000 ms were used for the clock text, so 4200 leaves 1200 more. The clip then
    // counts as 5 s, while exactly 4000 ms stay 4 s.
    f.h.advance(c.ms - 3000);
    f.tap(kRecordingSendButton);
    // The second press finds the window already closing. It adds no clip, but it still reports a
    // change through the hook, hence the three changes below.
    f.tap(kRecordingSendButton);
    EXPECT_EQ(f.sent, std::vector<int64_t>{c.seconds});
    EXPECT_FALSE(f.recorders().made()[0].recording);
    EXPECT_FALSE(f.window->recordingWindowOpen());
    f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
    EXPECT_FLOAT_EQ(f.window->view().y(), closedY);
    EXPECT_EQ(f.text(), kRecordingIdleText);
    EXPECT_EQ(f.openChanges, 3) << "opened, closed by the send, asked to close by the second press";
  }
}

TEST(RecordingWindow, CancelSendsNothingAndTheNextOpeningRecordsAnew) {
  WindowFixture f;
  f.openAndRecord();
  f.h.advance(2000);
  f.tap(kRecordingCancelButton);
  // The recording goes on while the window slides down and stops 100 ms after it is down.
  f.h.advance(RecordingWindow::kSlideMs);
  EXPECT_TRUE(f.recorders().made()[0].recording);
  f.h.advance(RecordingWindow::kSettleMs);
  EXPECT_FALSE(f.recorders().made()[0].recording);
  EXPECT_TRUE(f.sent.empty());

  f.openAndRecord();
  // The same recorder is started a second time rather than a new one made, so its start count
  // rises to 2.
  EXPECT_EQ(f.recorders().made()[0].starts, 2);
  f.h.advance(1500);
  f.window->sendRecording();
  EXPECT_EQ(f.sent, std::vector<int64_t>{2});
}

TEST(RecordingWindow, NoClipGoesUnlessTheRecorderStartedInThisOpening) {
  // Sent while the window still slides up: nothing is sent, and no recording begins later.
  WindowFixture f;
  f.window->toggleRecordingWindow(false);
  f.h.advance(100);
  f.window->sendRecording();
  // The wait gives a start that was still pending time to fire; the send has to cancel it, or a
  // recorder would run behind a closed window.
  f.h.advance(2000);
  EXPECT_TRUE(f.sent.empty());
  EXPECT_TRUE(f.recorders().made().empty());

  // After a sent clip, a send early in the next opening does not send the old file again.
  f.openAndRecord();
  f.h.advance(1000);
  f.window->sendRecording();
  f.h.advance(1000);
  f.window->toggleRecordingWindow(false);
  f.h.advance(200);
  f.window->sendRecording();
  f.h.advance(2000);
  // The one entry is the first clip: 1000 ms make 1 s. The start count of 1 shows that the second
  // opening was closed before its recording began.
  EXPECT_EQ(f.sent, std::vector<int64_t>{1});
  EXPECT_EQ(f.recorders().made()[0].starts, 1);

  // A recorder without a source: nothing starts, nothing is sent, the console says why.
  WindowFixture g;
  std::vector<std::string> console;
  setConsoleSink([&](const std::string& line) { console.push_back(line); });
  g.h.media().recorders.setAvailable(false);
  g.openAndRecord();
  g.h.advance(2000);
  g.window->sendRecording();
  // The sink refers to a local list, so it is taken off before that list goes out of scope.
  setConsoleSink(nullptr);
  EXPECT_TRUE(g.sent.empty());
  EXPECT_EQ(g.text(), kRecordingIdleText);
  ASSERT_EQ(console.size(), 1u);
  EXPECT_EQ(console[0].rfind("voice recording could not start", 0), 0u);
}

TEST(RecordingWindow, StoppingTheRecorderHidesTheWindowAtOnceAndDropsTheClip) {
  WindowFixture f;
  f.openAndRecord();
  f.h.advance(1200);
  f.window->stopAudioRecorder();
  EXPECT_FALSE(f.window->view().isVisible());
  EXPECT_FALSE(f.recorders().made()[0].recording);
  EXPECT_FALSE(f.window->recordingWindowOpen());
  // The window is hidden just for the way back, so a stop must not leave it invisible for the next
  // opening.
  f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  EXPECT_TRUE(f.window->view().isVisible()) << "back behind the bar";
  EXPECT_EQ(f.text(), kRecordingIdleText);
  f.window->sendRecording();
  EXPECT_TRUE(f.sent.empty());
}

TEST(RecordingWindow, TheMainScreensAudioButtonBackAndSuspendReachIt) {
  ChatroomScreenFixture f;
  f.openWith(nlohmann::json::array(), nlohmann::json::array(), 0);
  MainScene& s = f.screen();
  ScreenMedia& media = s.media();
  s.entryBar().media().recordAudio();
  f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  EXPECT_TRUE(media.recordingWindowOpen());
  EXPECT_TRUE(f.h.media().recorders.made().at(0).recording);
  // Back closes the window first; the clip is dropped once it is down.
  s.mainFrame().mainSceneBackAction();
  EXPECT_FALSE(media.recordingWindowOpen());
  f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  EXPECT_FALSE(f.h.media().recorders.made().at(0).recording);

  // The frame's stop (suspend, exit) ends a recording at once.
  s.entryBar().media().recordAudio();
  f.h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  ASSERT_TRUE(f.h.media().recorders.made().at(0).recording);
  f.frame.screenSlots.globalMainScreenStopAudioRecorder();
  EXPECT_FALSE(f.h.media().recorders.made().at(0).recording);
  EXPECT_FALSE(media.recordingWindowOpen());
}

}  // namespace
}  // namespace qv::app::testing
