// The chat room's uploader and the media buttons' captures on the manual clock: the scripted
// service answers the uploads (through a test wire standing for the multipart form), the scripted
// camera takes pictures and videos.
#include "app/chatrooms/media_uploader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chatrooms/screen_media.h"
#include "app/chatrooms/media_capture.h"
#include "app/chatrooms/voice_recorder.h"
#include "app/frame/frame.h"
#include "platform/media/camera.h"
#include "platform/native/alert.h"
#include "platform/system/console.h"
#include "platform/system/files.h"
#include "support/app_harness.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;

// The multipart form's stand-in: every upload is a POST the scripted service answers, its form
// spec kept; the answer is read as the service writes it.
UploadWire testWire(Frame& frame, std::vector<UploadFormSpec>& forms) {
  UploadWire wire;
  wire.send = [&frame, &forms](const UploadFormSpec& spec, CompletionFn done,
                               ProgressFn progress) -> Result<Handle> {
    forms.push_back(spec);
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = "https://service.test/upload";
    return frame.platform.http.send(std::move(r), std::move(done), std::move(progress));
  };
  wire.read = [](const HttpResponse& r) -> std::optional<UploadAnswer> {
    json j = json::parse(r.body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return UploadAnswer{j.value("status", 0) == 1, j.value("uploadID", ""), j.value("failureReason", "")};
  };
  return wire;
}

struct UploaderFixture {
  test::AppHarness h;
  Frame& frame = h.frame();
  GroupPtr content = Group::make();
  std::vector<std::string> posted;  // "message type"
  std::vector<UploadFormSpec> forms;
  int started = 0, stored = 0;
  std::unique_ptr<MediaUploader> uploader;
  std::unique_ptr<MediaCapture> capture;

  UploaderFixture() {
    h.signIn();
    h.app().stage().scenesLayer()->insert(content);
    UploadWire wire = testWire(frame, forms);
    wire.store = [this](const HttpResponse&, int) { ++stored; };
    uploader = std::make_unique<MediaUploader>(
        frame, *content, MediaUploaderOptions{.barTop = frame.look.screen.bottom - 39}, wire,
        MediaUploaderHooks{[this] { ++started; },
                              [this](const UploadedMedia& m) {
                                auto [message, type] = chatroomMessageOf(m);
                                posted.push_back(message + " " + std::to_string(type));
                              }});
    capture = std::make_unique<MediaCapture>(frame, *uploader);
    h.writeDocument(kAudioRecordingFile, std::string(10000, 'a'));
    h.writeDocument("newUploadImage.jpg", "jpeg");
  }
  int last() { return h.http().count() - 1; }
  std::string alert() {
    auto a = h.native().topAlert();
    return a ? a->title() + ": " + a->message() : "";
  }
};

TEST(MediaUploader, AVoiceClipIsPostedAsItsIdAndDurationAndAPictureAsItsId) {
  UploaderFixture f;
  f.uploader->uploadChatroomMedia(UploadKind::Audio, 5, {}, 4);
  ASSERT_EQ(f.forms.size(), 1u);
  EXPECT_EQ(f.forms[0].mediaType, 2);
  EXPECT_EQ(f.forms[0].privacyType, 5);
  EXPECT_EQ(f.forms[0].recordingDuration, 4);
  EXPECT_EQ(f.forms[0].mimeType, "audio/3gp");
  EXPECT_EQ(f.forms[0].filePath, f.h.documentsPath(kAudioRecordingFile));
  EXPECT_TRUE(f.uploader->busy());
  EXPECT_TRUE(f.uploader->bar().isVisible());
  ASSERT_TRUE(f.h.http().respond(f.last(), 200, R"({"status":1,"uploadID":"up1","serverid":9})"));
  EXPECT_EQ(f.posted, std::vector<std::string>{"up1|4 2"});
  EXPECT_EQ(f.started, 1);
  EXPECT_EQ(f.stored, 1);
  EXPECT_FALSE(f.uploader->busy());
  EXPECT_FALSE(f.uploader->bar().isVisible());

  f.capture->takePicture();
  ASSERT_EQ(f.h.media().camera.requests().size(), 1u);
  EXPECT_EQ(f.h.media().camera.requests()[0].path, f.h.documentsPath("newUploadImage.jpg"));
}

TEST(MediaUploader, RefusalsAndFailuresShowUploadErrorAndPostNothing) {
  struct Case {
    const char* name;
    int status;  // 0: a network failure
    const char* body;
    const char* alert;
  } cases[] = {
      {"refused", 200, R"({"status":0,"failureReason":"That file is too large."})",
       "Upload Error: That file is too large."},
      {"network", 0, "",
       "Upload Error: An unrecognized error occured while uploading your file. Please contact "
       "QuorvineSupport."},
      {"not JSON", 502, "<html>",
       "Upload Error: An unrecognized error occured while uploading your file. Please contact "
       "QuorvineSupport."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UploaderFixture f;
    std::vector<std::string> console;
    setConsoleSink([&](const std::string& line) { console.push_back(line); });
    f.uploader->uploadChatroomMedia(UploadKind::Image, 1);
    if (c.status)
      ASSERT_TRUE(f.h.http().respond(f.last(), c.status, c.body));
    else
      ASSERT_TRUE(f.h.http().fail(f.last(), "connection refused"));
    setConsoleSink(nullptr);
    EXPECT_EQ(f.alert(), c.alert);
    EXPECT_TRUE(f.posted.empty());
    EXPECT_EQ(f.stored, 0);
    EXPECT_FALSE(f.uploader->busy());
    EXPECT_FALSE(f.uploader->bar().isVisible());
    for (const std::string& line : console) EXPECT_EQ(line.find("secret-token"), std::string::npos);
  }

  // A video whose location is no local file: nothing is sent, the same error.
  UploaderFixture f;
  f.h.media().camera.pushVideo("http://elsewhere/clip.mp4", 7);
  f.capture->recordVideo();
  f.h.advance(10);
  EXPECT_TRUE(f.forms.empty());
  EXPECT_EQ(f.alert().rfind("Upload Error: An unrecognized error", 0), 0u);
  EXPECT_FALSE(f.uploader->busy());
}

TEST(MediaUploader, OneUploadAtATime) {
  UploaderFixture f;
  f.uploader->uploadChatroomMedia(UploadKind::Audio, 5, {}, 3);
  const std::string busy = std::string("Upload Error: ") + kUploadBusyText;

  // The video button refuses before the camera opens.
  f.capture->recordVideo();
  EXPECT_EQ(f.alert(), busy);
  EXPECT_TRUE(f.h.media().camera.requests().empty());

  // The picture button takes the picture, and only then is refused.
  f.h.media().camera.pushPicture(f.h.documentsPath("newUploadImage.jpg"));
  f.capture->takePicture();
  EXPECT_EQ(f.h.media().camera.requests().size(), 1u);
  EXPECT_EQ(f.h.native().alertCount(), 1u);
  f.h.advance(10);
  EXPECT_EQ(f.h.native().alertCount(), 2u);
  EXPECT_EQ(f.alert(), busy);
  EXPECT_EQ(f.forms.size(), 1u);

  // Once the upload ends, a recorded video goes with its duration and the "video/mpeg" type.
  ASSERT_TRUE(f.h.http().respond(f.last(), 200, R"({"status":1,"uploadID":"up1"})"));
  f.h.writeDocument("capture.mp4", "mp4");
  f.h.media().camera.pushVideo(fileLocation(f.h.documentsPath("capture.mp4")), 7);
  f.capture->recordVideo();
  ASSERT_EQ(f.h.media().camera.requests().size(), 2u);
  EXPECT_EQ(f.h.media().camera.requests()[1].maxSeconds, kVideoCaptureSeconds);
  EXPECT_EQ(f.h.media().camera.requests()[1].quality, VideoQuality::Low);
  f.h.advance(10);
  ASSERT_EQ(f.forms.size(), 2u);
  EXPECT_EQ(f.forms[1].filePath, f.h.documentsPath("capture.mp4"));
  EXPECT_EQ(f.forms[1].mimeType, "video/mpeg");
  EXPECT_EQ(f.forms[1].recordingDuration, 7);
  ASSERT_TRUE(f.h.http().respond(f.last(), 200, R"({"status":1,"uploadID":"up2"})"));
  EXPECT_EQ(f.posted.back(), "up2|7 3");
}

TEST(MediaUploader, AVideosLengthGoesInWholeSecondsRoundedUp) {
  UploaderFixture f;
  f.h.writeDocument("capture.mp4", "mp4");
  const std::string location = fileLocation(f.h.documentsPath("capture.mp4"));
  // The measured length in ms, and the seconds posted; a clip under half a second is not dropped.
  const std::pair<int64_t, std::string> cases[] = {{4400, "5"}, {300, "1"}, {4000, "4"}, {4001, "5"}};
  for (const auto& [ms, seconds] : cases) {
    SCOPED_TRACE(ms);
    f.h.media().camera.pushVideoMs(location, ms);
    f.capture->recordVideo();
    f.h.advance(10);
    ASSERT_TRUE(f.uploader->busy());
    EXPECT_EQ(f.forms.back().recordingDuration, std::stoi(seconds));
    ASSERT_TRUE(f.h.http().respond(f.last(), 200, R"({"status":1,"uploadID":"v"})"));
    EXPECT_EQ(f.posted.back(), "v|" + seconds + " 3");
  }
}

// The camera's own video file stays while its upload runs and goes once the upload has ended,
// whatever the end; one refused at once (busy) goes at once.
TEST(MediaUploader, ACapturedVideoIsRemovedOnceItsUploadHasEnded) {
  UploaderFixture f;
  const std::string capture = f.h.documentsPath("videoCapture1.mp4");
  for (const char* end : {"stored", "refused", "network"}) {
    SCOPED_TRACE(end);
    f.h.writeDocument("videoCapture1.mp4", "mp4");
    f.h.media().camera.pushOwnVideo(capture, 4);
    f.capture->recordVideo();
    f.h.advance(10);
    ASSERT_TRUE(f.uploader->busy());
    EXPECT_TRUE(files::exists(capture)) << "kept while it is sent";
    if (std::string(end) == "network")
      ASSERT_TRUE(f.h.http().fail(f.last(), "connection reset"));
    else
      ASSERT_TRUE(f.h.http().respond(f.last(), 200,
                                     std::string(end) == "stored" ? R"({"status":1,"uploadID":"v1"})"
                                                                  : R"({"status":0,"failureReason":"No."})"));
    EXPECT_FALSE(files::exists(capture));
  }
  f.uploader->uploadChatroomMedia(UploadKind::Audio, 5, {}, 3);
  f.h.writeDocument("videoCapture1.mp4", "mp4");
  f.uploader->uploadChatroomMedia(UploadKind::Video, 1, capture, 4, std::make_shared<CaptureFile>(capture));
  EXPECT_EQ(f.alert(), std::string("Upload Error: ") + kUploadBusyText);
  EXPECT_FALSE(files::exists(capture));
}

// A capture that fails says why, in an alert and on the console; a cancel says nothing.
TEST(MediaUploader, AFailedCaptureIsToldAndUploadsNothing) {
  UploaderFixture f;
  std::vector<std::string> console;
  setConsoleSink([&](const std::string& line) { console.push_back(line); });
  f.h.media().camera.pushPicture(f.h.documentsPath("missing.jpg"));  // cannot be read: a failure
  f.capture->takePicture();
  f.h.advance(10);
  ASSERT_EQ(f.h.native().alertCount(), 1u);
  EXPECT_EQ(f.alert().rfind("Camera Error: cannot open " + f.h.documentsPath("missing.jpg"), 0), 0u)
      << f.alert();
  f.h.media().camera.pushVideoFailure("The camera could not record: no such device");
  f.capture->recordVideo();
  f.h.advance(10);
  EXPECT_EQ(f.alert(), "Camera Error: The camera could not record: no such device");
  f.h.media().camera.pushPictureCancel();
  f.capture->takePicture();
  f.h.media().camera.pushVideoCancel();
  f.capture->recordVideo();
  f.h.advance(10);
  setConsoleSink(nullptr);
  EXPECT_EQ(f.h.native().alertCount(), 2u);
  EXPECT_TRUE(f.forms.empty());
  EXPECT_FALSE(f.uploader->busy());
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[1], "Camera Error: The camera could not record: no such device");
}

TEST(MediaUploader, TheBarGlidesToFivePercentFirstAndThenFromTheMeasuredRate) {
  UploaderFixture f;
  const float left = f.frame.look.screen.left, right = f.frame.look.screen.right;
  f.uploader->uploadChatroomMedia(UploadKind::Audio, 5, {}, 3);  // 10,000 bytes
  EXPECT_FLOAT_EQ(f.uploader->barRight(), left);
  f.h.advance(1000);
  EXPECT_FLOAT_EQ(f.uploader->barRight(), left + 0.05f * right);
  // Progress within the first second plans nothing; then 2,000 bytes in 2 s: 1,000 per second,
  // and the bar heads for where 3,000 bytes would be.
  ASSERT_TRUE(f.h.http().progress(f.last(), 500, 10000));
  f.h.advance(1000);
  ASSERT_TRUE(f.h.http().progress(f.last(), 2000, 10000));
  EXPECT_DOUBLE_EQ(*f.frame.uploads.globalUploadRate, 1000);
  f.h.advance(2000);
  EXPECT_FLOAT_EQ(f.uploader->barRight(), left + right * 0.3f);
  ASSERT_TRUE(f.h.http().progress(f.last(), 10000, 0));  // nothing expected: skipped
  f.h.advance(1000);                                     // 5 s for the whole file
  ASSERT_TRUE(f.h.http().progress(f.last(), 10000, 10000));
  ASSERT_TRUE(f.h.http().respond(f.last(), 200, R"({"status":1,"uploadID":"up1"})"));
  EXPECT_DOUBLE_EQ(*f.frame.uploads.globalUploadRate, 2000);

  // The next upload is planned whole from that rate: 10,000 bytes at 2,000 per second.
  f.uploader->uploadChatroomMedia(UploadKind::Audio, 5, {}, 3);
  f.h.advance(2500);
  EXPECT_NEAR(f.uploader->barRight(), left + (right - left) / 2, 0.5f);
}

TEST(ScreenMedia, ARecordedClipIsUploadedAsVoiceAndPostedAndTheReopenedWindowSaysRecordNew) {
  test::AppHarness h;
  h.signIn();
  GroupPtr content = Group::make();
  h.app().stage().scenesLayer()->insert(content);
  std::vector<UploadFormSpec> forms;
  std::vector<std::string> posted;
  int changes = 0;
  ScreenMedia media(h.frame(), *content, testWire(h.frame(), forms),
                      {[&](const UploadedMedia& m) {
                         auto [message, type] = chatroomMessageOf(m);
                         posted.push_back(message + " " + std::to_string(type));
                       },
                       [&] { ++changes; }});
  media.recordAudio();
  h.advance(RecordingWindow::kSlideMs + RecordingWindow::kSettleMs + 4200);
  media.window().sendRecording();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].mediaType, 2);
  EXPECT_EQ(forms[0].privacyType, kVoiceClipPrivacy);
  EXPECT_EQ(forms[0].recordingDuration, 5);
  EXPECT_FALSE(media.recordingWindowOpen());
  h.advance(1000);
  media.recordAudio();
  h.advance(1000);
  ASSERT_TRUE(h.http().respond(h.http().count() - 1, 200, R"({"status":1,"uploadID":"up7"})"));
  EXPECT_EQ(posted, std::vector<std::string>{"up7|5 2"});
  EXPECT_EQ(media.window().text().text(), kRecordNewAudioText);
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace qv::app::testing
