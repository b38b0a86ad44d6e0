// The conversation's media on the manual clock: what each media button uploads and the private
// message its stored upload becomes, the recording window's clip, the progress bar's glides, the
// failures, one upload at a time, cancelled captures, the uploads library's opening, the clip
// dropped by a suspend, the keyboard's close and Back, and an upload that outlives a change of
// partner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/chatrooms/media_uploader.h"
#include "app/chatrooms/recording_window.h"
#include "app/chatrooms/voice_recorder.h"
#include "app/frame/system_events.h"
#include "app/messaging/thread_media.h"
#include "platform/display/stage.h"
#include "platform/media/camera.h"
#include "platform/native/alert.h"
#include "platform/system/console.h"
#include "support/form_parts.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

// The values index mediaButtons(), so they must follow the order in which the entry bar keeps its
// buttons.
enum Button { kExisting = 0, kAudio = 1, kPicture = 2, kVideo = 3 };

struct ThreadUploadTest : ThreadTest {
  ThreadUploadTest() {
    h.writeDocument(kUploadPictureFile, "JPEG");
    open();
  }
  MessageEntryBar& bar() { return scene().entryBar(); }
  ThreadMedia& media() { return scene().composer().media(); }
  MediaUploader& uploader() { return media().media().uploader(); }
  RecordingWindow& window() { return media().media().window(); }

  // Taps the middle of the object's content: bounds from 10 to 50 are hit at 30.
  void tapOn(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void press(Button b) {
    tapOn(*bar().mediaButtons()[b]);
    h.settle();  // a scripted capture completes on the next turn
  }
  void tapWindow(const char* button) { tapOn(*findByName(window().view(), button)); }
  // The audio button, and the window up and recording.
  void startRecording() {
    press(kAudio);
    // The window has to slide in and settle before the recorder runs, so both times must pass
    // before the check.
    h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
    // A failed assertion here returns from this helper only; the calling test records the failure
    // and runs on.
    ASSERT_TRUE(window().recorder().recordingInProgress());
  }

  // The multipart uploads sent so far.
  std::vector<int> uploads() {
    // Collects request indexes in sending order, which can be passed straight to reply, progress
    // or fail. The header is matched by its prefix because the boundary follows the media type.
    std::vector<int> out;
    for (int i = 0; i < h.http().count(); ++i)
      for (const auto& [key, value] : h.http().request(i).headers)
        if (key == "Content-Type" && value.starts_with("multipart/form-data")) out.push_back(i);
    return out;
  }
  // Gives -1 when nothing has been uploaded.
  int lastUpload() {
    auto all = uploads();
    return all.empty() ? -1 : all.back();
  }
  test::FormPart part(int i, const std::string& name) {
    const HttpRequest& r = h.http().request(i);
    // The whole header value is handed on, since the boundary that separates the form's parts is
    // in it. A request without the header gives an empty part.
    for (const auto& [key, value] : r.headers)
      if (key == "Content-Type") return test::formPart(r.body, value, name);
    return {};
  }
  // The newest alert since the count was `since`, or "".
  std::string alert(size_t since = 0) {
    // Comparing with the earlier count keeps an alert that was already up from passing as a new
    // one.
    auto a = h.native().topAlert();
    return a && h.native().alertCount() > since ? a->title() + ": " + a->message() : "";
  }
  // Presses the alert's OK.
  void dismiss() {
    // Does nothing when no alert is up, so it can be called ahead of a first case.
    if (auto a = h.native().topAlert()) {
      Bounds b = a->buttonBounds(0);
      h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
      h.advance(500);
    }
  }
  // A query without a row gives -1, which cannot be mistaken for an empty table.
  int64_t storedUploads() {
    auto rows = test::queryRows(*f.store.globalDB, "SELECT COUNT(*) AS n FROM userUploads");
    return rows.empty() ? -1 : rows[0]["n"].get<int64_t>();
  }
  json lastSend() {
    const int i = h.findRequest("sendPrivateMessage");
    return i < 0 ? json() : h.requestJson(i);
  }
};

TEST_F(ThreadUploadTest, EachMediaGoesUpWithItsPrivacyAndFormAndIsSentAsItsMessageType) {
  h.writeDocument("my clip.mp4", "MP4");
  h.writeDocument("testVid.mp4", "MP4");
  // The form's expected fields are held as text because that is how the multipart body carries
  // them; only the message type is compared as a number.
  struct Case {
    const char* name;
    std::function<void()> start;
    const char *privacy, *mediaType, *mime, *fileName, *duration;  // duration: null for none
    int type;
  } cases[] = {
      {"picture",
       [&] {
         // The scripted capture must be queued before the press, as the press is what asks the
         // camera for it.
         h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
         press(kPicture);
       },
       "3", "1", "image/jpeg", "newUploadImage.jpg", nullptr, kPrivatePicture},
      {"clip",
       [&] {
         startRecording();
         // A recording of 2.5 seconds is expected to go up as 3.
         h.advance(2500);
         tapWindow(kRecordingSendButton);
       },
       "4", "2", "audio/3gp", "newAudioRecording.3gp", "3", kPrivateAudio},
      // The location is percent-encoded; a measured 6.2 s counts 7.
      {"device video",
       [&] {
         h.media().camera.pushVideoMs(fileLocation(h.documentsPath("my clip.mp4")), 6200);
         press(kVideo);
       },
       "3", "3", "video/3gp", "newVideoRecording.3gp", "7", kPrivateVideo},
      {"simulator video", [&] { uploader().uploadChatroomMedia(UploadKind::VideoSimulator, 3, {}, 1); }, "3",
       "3", "video/mpeg", "testVid.mp4", "1", kPrivateVideo},
  };
  int serverid = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = uploads().size();
    c.start();
    ASSERT_EQ(uploads().size(), before + 1);
    const int i = lastUpload();
    EXPECT_EQ(part(i, "privacyType").content, c.privacy);
    EXPECT_EQ(part(i, "mediaType").content, c.mediaType);
    // A picture has no duration, so its field is expected to read as empty.
    EXPECT_EQ(part(i, "recordingDuration").content, c.duration ? c.duration : "");
    const test::FormPart file = part(i, "fileData");
    EXPECT_EQ(file.contentType, c.mime);
    EXPECT_EQ(file.fileName, c.fileName);
    EXPECT_TRUE(uploader().bar().isVisible());

    // The ids run from up41 to up44. With a new one for each case, the send and the echo of the
    // case before cannot match.
    const std::string id = "up" + std::to_string(++serverid);
    const int64_t replyDuration = c.duration ? std::stoll(c.duration) : 0;
    ASSERT_TRUE(h.reply(i, {{"status", 1},
                            {"serverid", serverid},
                            {"uploadID", id},
                            {"privacyType", std::stoi(c.privacy)},
                            {"uploadType", std::stoi(c.mediaType)},
                            {"recordingDuration", replyDuration}}));
    EXPECT_FALSE(uploader().busy());
    EXPECT_FALSE(uploader().bar().isVisible());
    // Nothing but the reply came between the upload and this send: the stored upload's id becomes
    // the message, and the reply's duration goes to the echo row.
    const json sent = lastSend();
    EXPECT_EQ(sent["recipient"], kAlice);
    EXPECT_EQ(sent["message"], id);
    EXPECT_EQ(sent["messageType"], c.type);
    const ThreadRow& echo = scene().threadRows().back();
    EXPECT_EQ(echo.message, id);
    EXPECT_EQ(echo.messagetype, c.type);
    EXPECT_EQ(echo.recordingDuration, replyDuration);
  }
  // One stored row for each of the four cases.
  EXPECT_EQ(storedUploads(), 4);
  EXPECT_EQ(h.native().alertCount(), 0u);
}

TEST_F(ThreadUploadTest, TheClipGoesOnceInWholeSecondsRoundedUpAndACancelSendsNothing) {
  // 4200 ms has to round up to 5, while exactly 4000 ms must stay 4 and not become 5.
  for (auto [ms, seconds] : {std::pair{4200, "5"}, std::pair{4000, "4"}}) {
    SCOPED_TRACE(ms);
    const size_t before = uploads().size();
    startRecording();
    h.advance(ms);
    // The send button acts on release and never holds the touch focus.
    Bounds b = findByName(window().view(), kRecordingSendButton)->contentBounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    // The touch is split into its two phases so that the focus can be looked at while the finger
    // is still down.
    h.app().touch(1, TouchPhase::Began, x, y);
    EXPECT_EQ(h.app().stage().focus(1), nullptr);
    h.app().touch(1, TouchPhase::Ended, x, y);
    // A second tap while the window is closing must not send the clip again; the count below
    // allows one upload for both taps.
    tapWindow(kRecordingSendButton);
    ASSERT_EQ(uploads().size(), before + 1);
    EXPECT_EQ(part(lastUpload(), "recordingDuration").content, seconds);
    h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
    // Opened again before the answer: the window keeps its clock text.
    startRecording();
    // The answer to the first clip arrives while a second recording runs. It must send the audio
    // message without touching the new recording's clock.
    ASSERT_TRUE(h.reply(lastUpload(), {{"status", 1}, {"serverid", 3}, {"uploadID", "clip1"}}));
    EXPECT_EQ(window().text().text(), "Recording (0:00)");
    EXPECT_EQ(lastSend()["messageType"], kPrivateAudio);
    // The second recording is dropped and its window given time to close, so the next round starts
    // from a closed window.
    tapWindow(kRecordingCancelButton);
    h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  }
  const size_t before = uploads().size();
  startRecording();
  h.advance(2000);
  tapWindow(kRecordingCancelButton);
  h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
  EXPECT_FALSE(window().recordingWindowOpen());
  EXPECT_FALSE(window().recorder().recordingInProgress());
  // The cancelled recording had run for two seconds, so there was a clip that could have been
  // sent.
  EXPECT_EQ(uploads().size(), before);
}

TEST_F(ThreadUploadTest, TheBarGlidesToFivePercentThenTenPointsAheadOfTheUploadAndHidesAtTheEnd) {
  const ScreenFrame& s = f.look.screen;
  const float width = s.right - s.left;
  h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
  press(kPicture);
  const int i = lastUpload();
  ASSERT_GE(i, 0);
  // The bar begins with no width, its right end on the screen's left edge.
  EXPECT_FLOAT_EQ(uploader().barRight(), s.left);
  EXPECT_FLOAT_EQ(uploader().bar().contentBounds().yMin, s.bottom - 39);
  h.advance(1000);
  EXPECT_FLOAT_EQ(uploader().barRight(), s.left + 0.05f * s.right);
  ASSERT_TRUE(h.http().progress(i, 500, 10000));  // within the first second: no plan
  h.advance(1000);
  ASSERT_TRUE(h.http().progress(i, 2000, 10000));
  // 2000 bytes after 2 seconds make a rate of 1000 bytes a second.
  EXPECT_DOUBLE_EQ(*f.uploads.globalUploadRate, 1000);
  // The two checks around the last millisecond pin the glide's length: still short of its goal at
  // 1999 ms and on it at 2000. With 2000 of 10000 bytes sent, the goal is a fifth of the width
  // plus ten points.
  h.advance(1999);
  EXPECT_LT(uploader().barRight(), s.left + 0.2f * width + 10);
  h.advance(1);
  EXPECT_FLOAT_EQ(uploader().barRight(), s.left + 0.2f * width + 10);
  // A total of zero gives no share to work with, so the bar has to stay where the last glide left
  // it.
  ASSERT_TRUE(h.http().progress(i, 9000, 0));  // nothing expected: skipped
  EXPECT_FLOAT_EQ(uploader().barRight(), s.left + 0.2f * width + 10);
  ASSERT_TRUE(h.http().progress(i, 9990, 10000));  // ten points ahead would pass the edge
  h.advance(2000);
  // The goal is held at the screen's right edge: 99.9 percent of the width plus ten points would
  // lie beyond it.
  EXPECT_FLOAT_EQ(uploader().barRight(), s.right);
  h.advance(1000);
  ASSERT_TRUE(h.reply(i, {{"status", 1}, {"serverid", 3}, {"uploadID", "pic1"}}));
  EXPECT_FALSE(uploader().bar().isVisible());
  // The right end returns to the left edge, so the next upload's bar does not start full.
  EXPECT_FLOAT_EQ(uploader().barRight(), s.left);
  // The clock was advanced by 1000, 1000, 1999, 1, 2000 and 1000 ms, 7 seconds in all, and 9990
  // was the last byte count reported: about 1427 bytes a second.
  EXPECT_NEAR(*f.uploads.globalUploadRate, 9990.0 / 7, 1);
}

TEST_F(ThreadUploadTest, RefusalsShowUploadErrorAndUnreadableRepliesNothingAndNoMessageGoes) {
  const std::string network =
      "Upload Error: An unrecognized error occured while uploading your file. Please contact "
      "QuorvineSupport.";
  // Two cases expect an empty alert text. A reply that cannot be read, or whose uploadID is not
  // valid despite its status 1, ends the upload silently.
  struct Case {
    const char* name;
    const char* body;  // null: a network failure
    std::string alert;
  } cases[] = {
      {"refused", R"({"status":0,"failureReason":"That file is too large."})",
       "Upload Error: That file is too large."},
      {"not JSON", "<html>", ""},
      {"no valid uploadID", R"({"status":1,"serverid":5,"uploadID":"../up"})", ""},
      {"network failure", nullptr, network},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the alert of the case before, so the count taken next is the base for this one.
    dismiss();
    const size_t alerts = h.native().alertCount();
    std::vector<std::string> console;
    setConsoleSink([&](const std::string& line) { console.push_back(line); });
    h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
    press(kPicture);
    const int i = lastUpload();
    h.advance(1500);
    if (c.body)
      ASSERT_TRUE(h.http().respond(i, 200, c.body));
    else
      ASSERT_TRUE(h.http().fail(i, "connection refused"));
    // The sink writes into this case's own vector, so it has to be taken out before that vector
    // goes out of scope.
    setConsoleSink(nullptr);
    EXPECT_EQ(alert(alerts), c.alert);
    EXPECT_EQ(h.countRequests("sendPrivateMessage"), 0);
    EXPECT_EQ(storedUploads(), 0);
    // However the upload failed, the uploader must be free again, or the next case's picture would
    // be refused as a second upload.
    EXPECT_FALSE(uploader().busy());
    EXPECT_FALSE(uploader().bar().isVisible());
    if (!c.body) {
      EXPECT_NE(std::find(console.begin(), console.end(), "Network error!"), console.end());
    }
  }
}

TEST_F(ThreadUploadTest, OneUploadAtATimeAndCancelledCapturesUploadNothing) {
  const std::string busy = std::string("Upload Error: ") + kUploadBusyText;
  // A cancelled picture or video uploads nothing, though an earlier picture is still there.
  h.media().camera.pushPictureCancel();
  press(kPicture);
  h.media().camera.pushVideoCancel();
  press(kVideo);
  EXPECT_TRUE(uploads().empty());
  EXPECT_EQ(h.native().alertCount(), 0u);

  startRecording();
  h.advance(1000);
  tapWindow(kRecordingSendButton);
  // This upload is never answered, which keeps the uploader busy for the rest of the test.
  ASSERT_EQ(uploads().size(), 1u);
  const size_t cameraRequests = h.media().camera.requests().size();
  // The video button refuses before the camera opens.
  press(kVideo);
  EXPECT_EQ(alert(), busy);
  EXPECT_EQ(h.media().camera.requests().size(), cameraRequests);
  dismiss();
  // The next alert() call counts from zero, so the first refusal must be gone or it could pass for
  // the second.
  ASSERT_EQ(h.native().alertCount(), 0u);
  // A picture taken meanwhile is refused once taken.
  h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
  press(kPicture);
  // Unlike the video button, the picture button still opens the camera while an upload runs; the
  // refusal comes only after the capture.
  EXPECT_EQ(h.media().camera.requests().size(), cameraRequests + 1);
  EXPECT_EQ(alert(), busy);
  EXPECT_EQ(uploads().size(), 1u);
  EXPECT_EQ(h.countRequests("sendPrivateMessage"), 0);
}

TEST_F(ThreadUploadTest, TheExistingMediaButtonOpensTheLibraryForThePartnerWithoutAHistoryEntry) {
  const auto history = f.navigation.sceneHistory.size();
  press(kExisting);
  h.advance(500);
  EXPECT_EQ(h.currentScreen(), "uploadsManager");
  // The whole object is compared, so an added or missing parameter fails too. The partner's
  // details travel along with the mode.
  EXPECT_EQ(h.screen("uploadsManager").enterParams, json({{"uploadManagerMode", 2},
                                                          {"openedUserID", kAlice},
                                                          {"openedUsername", "alice"},
                                                          {"openedOnlineStatus", 1},
                                                          {"openedIsIdle", 0},
                                                          {"openedProfileimageid", "a1"}}));
  EXPECT_EQ(f.navigation.sceneHistory.size(), history);
}

TEST_F(ThreadUploadTest, ASuspendTheKeyboardsCloseAndBackDropTheClip) {
  // Gives the keyboard a height for the case that opens it.
  f.keyboard.keyboardHeight = 220;
  struct Case {
    const char* name;
    std::function<void()> close;
    bool keyboardUp = false;  // the window opened from the keyboard's media mode
  } cases[] = {
      {"suspend",
       [&] {
         // Both checks run before the clock moves: a suspend may not wait for the window's slide
         // to finish.
         onSystemEvent(f, "applicationSuspend");
         EXPECT_FALSE(window().view().isVisible()) << "hidden at once";
         EXPECT_FALSE(window().recorder().recordingInProgress()) << "stopped at once";
       }},
      {"keyboard close",
       [&] {
         bar().closeKeyboard();
         EXPECT_FALSE(window().recordingWindowOpen());
       },
       true},
      {"back",
       [&] {
         // Calls the entry for the Back key directly. The time after it would let a change of
         // screen finish, so the name check shows that none was begun.
         f.screenSlots.globalBackKeyFunction();
         h.advance(500);
         EXPECT_EQ(h.currentScreen(), MessageThreadScene::kName) << "Back closed only the window";
       }},
      {"leaving", [&] { leave(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (h.currentScreen() != MessageThreadScene::kName) open();
    if (c.keyboardUp) {
      bar().openKeyboard();
      h.advance(250);
      ASSERT_TRUE(bar().keyboardOpen());
      // With the keyboard up, the bar has to switch to its media mode before the audio button is
      // pressed, and each change gets 250 ms to complete.
      bar().toggleEntryBarMode();
      h.advance(250);
    }
    startRecording();
    h.advance(2000);
    c.close();
    // The window must count as closed at once in every case, while the stopped recorder is checked
    // for all of them only after the slide and settle times.
    EXPECT_FALSE(window().recordingWindowOpen());
    h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs);
    EXPECT_FALSE(window().recorder().recordingInProgress());
    EXPECT_TRUE(window().view().isVisible()) << "back behind the bar";
    // Asks for a send without a button. A clip that had been kept through the close would show up
    // here as an upload.
    window().sendRecording();
    EXPECT_TRUE(uploads().empty());
  }
}

TEST_F(ThreadUploadTest, AnUploadGoesToThePartnerItStartedForAndEchoesOnlyInTheirList) {
  // Gives bob's list a row of its own, so the comparison below is not made between two empty
  // lists.
  poll(json::array({privateMessage(10, kBob, "hi from bob")}));
  h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
  press(kPicture);
  const int first = lastUpload();
  open(kBob, "bob");
  const std::vector<std::string> bobs = shown();
  // The reply comes while bob's conversation is open. The recipient must be the partner held since
  // the upload began, not the one now on screen, or alice's picture would go to bob.
  ASSERT_TRUE(h.reply(first, {{"status", 1}, {"serverid", 3}, {"uploadID", "pic1"}}));
  EXPECT_EQ(lastSend()["recipient"], kAlice);
  EXPECT_EQ(lastSend()["message"], "pic1");
  EXPECT_EQ(shown(), bobs) << "no echo in bob's list";

  // One started in bob's conversation is his.
  h.media().camera.pushPicture(h.documentsPath(kUploadPictureFile));
  press(kPicture);
  ASSERT_TRUE(h.reply(lastUpload(), {{"status", 1}, {"serverid", 4}, {"uploadID", "pic2"}}));
  EXPECT_EQ(lastSend()["recipient"], kBob);
  // The echo depends on the partner and not on the change of conversation: bob's own upload does
  // appear in his open list.
  EXPECT_EQ(shown().back(), "pic2");
}

TEST_F(ThreadUploadTest, TheStopRecorderEntryIsSetWhileTheScreenIsLoaded) {
  EXPECT_TRUE(f.screenSlots.globalMessageThreadStopAudioRecorder.isSet());
  startRecording();
  // Calling the entry closes the recording window without a tap, so code outside the screen can
  // stop a recording through it.
  f.screenSlots.globalMessageThreadStopAudioRecorder();
  EXPECT_FALSE(window().recordingWindowOpen());
  leave();
  h.scenes().removeScene(MessageThreadScene::kName);
  h.settle();
  // Once the scene is removed the entry must be empty, or a later call would reach a screen that
  // no longer exists.
  EXPECT_FALSE(f.screenSlots.globalMessageThreadStopAudioRecorder.isSet());
}

}  // namespace
}  // namespace qv::app::testing
