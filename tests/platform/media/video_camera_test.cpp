// The real video player, camera and photo library: a generated MP4 plays full screen in the
// headless host's tree, the test pattern camera captures, and the file chooser's scripted answers
// stand in for the person choosing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include "media_wait.h"
#include "platform/media/capture_view.h"
#include "platform/media/chooser_photo_library.h"
#include "platform/media/gst_camera.h"
#include "platform/media/gst_video_player.h"
#include "platform/media/media_probe.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

unsigned modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

using test::fixture;
using test::waitFor;

// How many pixels of `img` are far from black.
int litPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); y += 4)
    for (int x = 0; x < img.width(); x += 4) {
      QRgb p = img.pixel(x, y);
      if (qRed(p) + qGreen(p) + qBlue(p) > 150) ++n;
    }
  return n;
}

TEST(GstVideoPlayerTest, PlaysAnMp4IntoTheTreeWithControlsAndClosesOnceByBack) {
  test::HeadlessApp app;
  GstVideoPlayer player(app.stage(), app.host().contentArea().statusBarHeight);
  int closed = 0;
  Handle h = player.play(fixture("clip.mp4"), [&] { ++closed; });
  EXPECT_TRUE(player.isShowing());
  ASSERT_TRUE(waitFor([&] { return player.framesShown() > 2 && player.durationMs() > 0; }, 5000));
  EXPECT_NEAR(player.durationMs(), 2000, 200);
  ASSERT_NE(app.find("videoPlayPause"), nullptr);
  // The close box lies wholly below the status bar band over the screen's top.
  const float bandBottom = app.stage().visibleBounds().yMin + app.contentArea().statusBarHeight;
  ASSERT_NE(app.find("videoClose"), nullptr);
  EXPECT_GE(app.find("videoClose")->contentBounds().yMin, bandBottom);
  EXPECT_NE(app.findText("Pause"), nullptr);
  EXPECT_NE(app.findText("0:02"), nullptr);  // the total time
  QImage shot = app.render();
  EXPECT_GT(litPixels(shot), 200);  // the colour bars, not a black screen
  EXPECT_TRUE(app.renderPng(std::string(QV_TEST_BINARY_DIR) + "/video_player_snapshot.png"));

  // Pause holds the position; the Back key closes the player and calls back once.
  EXPECT_TRUE(app.tapOn("Pause"));
  EXPECT_TRUE(player.isPaused());
  EXPECT_NE(app.findText("Play"), nullptr);
  EXPECT_TRUE(app.pressKey("back"));
  EXPECT_FALSE(player.isShowing());
  EXPECT_EQ(app.find("videoPlayer"), nullptr);
  test::runFor(100);
  EXPECT_EQ(closed, 1);
  h.cancel();  // closed already: nothing more
  EXPECT_EQ(closed, 1);
}

TEST(GstVideoPlayerTest, TheEndClosesThePlayerAndADroppedPlayerNeverCallsBack) {
  test::HeadlessApp app;
  GstVideoPlayer player(app.stage(), app.host().contentArea().statusBarHeight);
  int ended = 0, dropped = 0, missing = 0;
  {
    Handle h = player.play(fixture("clip.mp4"), [&] { ++dropped; });
    ASSERT_TRUE(waitFor([&] { return player.framesShown() > 0; }, 5000));
  }
  EXPECT_FALSE(player.isShowing());
  Handle gone = player.play("/nonexistent/video.mp4", [&] { ++missing; });
  ASSERT_TRUE(waitFor([&] { return missing > 0; }, 3000));
  Handle h = player.play(fixture("clip.mp4"), [&] { ++ended; });
  ASSERT_TRUE(waitFor([&] { return ended > 0; }, 6000));
  EXPECT_FALSE(player.isShowing());
  test::runFor(100);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(ended, 1);
}

TEST(GstCameraTest, TheTestCameraTakesAJpegAndAVideoNoLongerThanTheMaximum) {
  test::HeadlessApp app;
  test::TempDir dir;
  GstCamera camera(app.host().fileChooser(), {.testSource = true, .captureDir = dir.file("captures")});
  ASSERT_TRUE(camera.hasCamera());
  const std::string picture = dir.file("newUploadImage.jpg");
  // Each picture replaces the one before it, and nothing else is left beside it.
  ASSERT_TRUE(files::write(picture, "an earlier picture").ok());
  std::vector<bool> taken;
  for (int i = 0; i < 2; ++i) {
    Handle p = camera.takePicture(picture, [&](const PictureResult& r) { taken.push_back(r.taken); });
    ASSERT_TRUE(waitFor([&] { return taken.size() == size_t(i + 1); }, 5000));
    EXPECT_EQ(QImage(QString::fromStdString(picture), "JPEG").size(), QSize(640, 480));
  }
  EXPECT_EQ(taken, (std::vector<bool>{true, true}));
  EXPECT_EQ(files::list(dir.path()), std::vector<std::string>{"newUploadImage.jpg"});
  EXPECT_EQ(modeOf(picture), 0600u);

  std::vector<VideoCapture> videos;
  Handle v = camera.recordVideo(1, VideoQuality::Low, [&](const VideoCapture& c) { videos.push_back(c); });
  ASSERT_TRUE(waitFor([&] { return !videos.empty(); }, 8000));
  ASSERT_FALSE(videos[0].cancelled);
  ASSERT_EQ(videos[0].location.rfind("file://", 0), 0u) << videos[0].location;
  EXPECT_EQ(videos[0].durationSeconds, 1);
  // The capture is the camera's own file, in the private capture folder, readable by the user alone.
  const std::string capture = videos[0].location.substr(7);
  ASSERT_NE(videos[0].ownFile, nullptr);
  EXPECT_EQ(videos[0].ownFile->path(), capture);
  EXPECT_EQ(capture.rfind(dir.file("captures") + "/", 0), 0u) << capture;
  EXPECT_EQ(modeOf(dir.file("captures")), 0700u);
  EXPECT_EQ(modeOf(capture), 0600u);
  MediaInfo info = probeMedia(capture);
  ASSERT_TRUE(info.ok);
  EXPECT_LE(info.durationMs, 1000 + 70);  // one frame's worth at most over the maximum
  EXPECT_EQ(info.video, std::vector<std::string>{"video/x-h264"});

  // A second recording has a file of its own; each goes once its capture is let go of.
  Handle w = camera.recordVideo(1, VideoQuality::Low, [&](const VideoCapture& c) { videos.push_back(c); });
  ASSERT_TRUE(waitFor([&] { return videos.size() == 2; }, 8000));
  ASSERT_NE(videos[1].ownFile, nullptr);
  const std::string second = videos[1].location.substr(7);
  EXPECT_NE(second, capture);
  videos.clear();
  EXPECT_FALSE(files::exists(capture));
  EXPECT_FALSE(files::exists(second));

  // A capture dropped before it ends never calls back, and leaves no file.
  int late = 0;
  {
    Handle gone = camera.recordVideo(1, VideoQuality::High, [&](const VideoCapture&) { ++late; });
    test::runFor(200);
  }
  test::runFor(1500);
  EXPECT_EQ(late, 0);
  EXPECT_TRUE(files::list(dir.file("captures")).empty());
}

// With a view (the window host), a capture shows the live picture until the user acts: Stop ends a
// recording at its length, Take keeps the frame shown, Cancel and Back cancel.
TEST(GstCameraTest, TheCameraViewRecordsUntilStopAndTakesAPictureOnTake) {
  test::HeadlessApp app;
  test::TempDir dir;
  GstCamera camera(app.host().fileChooser(), {.testSource = true,
                                              .captureDir = dir.file("captures"),
                                              .view = &app.stage(),
                                              .statusBarHeight = app.contentArea().statusBarHeight});
  std::vector<VideoCapture> videos;
  Handle v = camera.recordVideo(300, VideoQuality::Low, [&](const VideoCapture& c) { videos.push_back(c); });
  ASSERT_NE(app.find(CaptureView::kName), nullptr);
  ASSERT_TRUE(waitFor([&] { return app.findText("0:02") != nullptr; }, 8000)) << "the elapsed time runs";
  EXPECT_GT(litPixels(app.render()), 200) << "the live picture shows";
  EXPECT_TRUE(app.renderPng(std::string(QV_TEST_BINARY_DIR) + "/camera_view_snapshot.png"));
  const float bandBottom = app.stage().visibleBounds().yMin + app.contentArea().statusBarHeight;
  EXPECT_GE(app.find(CaptureView::kCancel)->contentBounds().yMin, bandBottom);
  ASSERT_TRUE(app.tapOn("Stop"));
  ASSERT_TRUE(waitFor([&] { return !videos.empty(); }, 8000));
  EXPECT_EQ(app.find(CaptureView::kName), nullptr) << "the view goes with the capture";
  ASSERT_FALSE(videos[0].cancelled);
  EXPECT_EQ(videos[0].durationSeconds, 2);
  EXPECT_NEAR(probeMedia(videos[0].location.substr(7)).durationMs, 2500, 600);

  // Cancel, then Back: each cancels its recording and leaves no file.
  for (const char* how : {"Cancel", "back"}) {
    Handle c =
        camera.recordVideo(300, VideoQuality::Low, [&](const VideoCapture& c) { videos.push_back(c); });
    ASSERT_TRUE(waitFor([&] { return app.findText("0:01") != nullptr; }, 8000)) << how;
    if (std::string(how) == "back")
      EXPECT_TRUE(app.pressKey("back"));
    else
      EXPECT_TRUE(app.tapOn(how));
    ASSERT_EQ(videos.size(), 2u + (std::string(how) == "back"));
    EXPECT_TRUE(videos.back().cancelled) << how;
    EXPECT_EQ(app.find(CaptureView::kName), nullptr);
  }
  videos.clear();
  EXPECT_TRUE(files::list(dir.file("captures")).empty());

  // Take, twice in a row into the same file; then a picture cancelled leaves the file as it was.
  const std::string picture = dir.file("newUploadImage.jpg");
  std::vector<PictureResult> pictures;
  for (int i = 0; i < 2; ++i) {
    Handle p = camera.takePicture(picture, [&](const PictureResult& r) { pictures.push_back(r); });
    ASSERT_TRUE(
        waitFor([&] { return app.find("cameraPicture") && app.find("cameraPicture")->isVisible(); }, 5000));
    ASSERT_TRUE(app.tapOn("Take"));
    ASSERT_EQ(pictures.size(), size_t(i + 1));
    EXPECT_TRUE(pictures.back().taken);
    EXPECT_EQ(QImage(QString::fromStdString(picture), "JPEG").size(), QSize(640, 480));
  }
  const std::string kept = files::read(picture).value();
  Handle p = camera.takePicture(picture, [&](const PictureResult& r) { pictures.push_back(r); });
  EXPECT_TRUE(app.tapOn("Cancel"));
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_FALSE(pictures.back().taken);
  EXPECT_FALSE(pictures.back().failed());
  EXPECT_EQ(files::read(picture).value(), kept);
}

TEST(GstCameraTest, WithoutACameraAChosenFileStandsInForTheCapture) {
  test::HeadlessApp app;
  test::TempDir dir;
  auto& chooser = app.host().scriptedChooser();
  GstCamera camera(chooser, {.captureDir = dir.file("captures")});
  if (camera.hasCamera()) GTEST_SKIP() << "this machine has a camera";
  QImage png(40, 30, QImage::Format_ARGB32);
  png.fill(QColor(200, 30, 30, 128));
  ASSERT_TRUE(png.save(QString::fromStdString(dir.file("chosen.png"))));

  std::vector<VideoCapture> videos;
  chooser.pushFile(fixture("clip.mp4"));
  chooser.pushCancel();
  chooser.pushFile(fixture("mp3-named.3gp"));  // no video in it
  for (int i = 0; i < 3; ++i) {
    Handle v =
        camera.recordVideo(300, VideoQuality::Low, [&](const VideoCapture& c) { videos.push_back(c); });
    app.settle();
  }
  EXPECT_EQ(chooser.lastKind(), FileKind::Video);
  ASSERT_EQ(videos.size(), 3u);
  EXPECT_FALSE(videos[0].cancelled);
  EXPECT_EQ(videos[0].location, "file://" + fixture("clip.mp4"));
  EXPECT_EQ(videos[0].durationSeconds, 2);
  EXPECT_TRUE(videos[1].cancelled);
  EXPECT_TRUE(videos[2].cancelled);

  std::vector<bool> taken;
  chooser.pushFile(dir.file("chosen.png"));
  Handle p = camera.takePicture(dir.file("newUploadImage.jpg"),
                                [&](const PictureResult& r) { taken.push_back(r.taken); });
  app.settle();
  EXPECT_EQ(chooser.lastKind(), FileKind::Picture);
  EXPECT_EQ(taken, std::vector<bool>{true});
  EXPECT_EQ(QImage(QString::fromStdString(dir.file("newUploadImage.jpg")), "JPEG").size(), QSize(40, 30));
}

TEST(ChooserPhotoLibraryTest, APickIsWrittenAsJpegAndOnlyAFileChosenInThisPickCounts) {
  test::HeadlessApp app;
  test::TempDir dir;
  auto& chooser = app.host().scriptedChooser();
  ChooserPhotoLibrary photos(chooser);
  EXPECT_TRUE(photos.hasPhotoLibrary());
  QImage png(64, 48, QImage::Format_RGB32);
  png.fill(QColor(10, 120, 200));
  ASSERT_TRUE(png.save(QString::fromStdString(dir.file("photo.png"))));
  ASSERT_TRUE(files::write(dir.file("notes.png"), "not a picture").ok());
  const std::string target = dir.file("newUploadImage.jpg");

  std::vector<bool> picks;
  auto pick = [&] {
    return photos.pickPicture(target, [&](const PictureResult& r) { picks.push_back(r.taken); });
  };
  chooser.pushFile(dir.file("photo.png"));
  Handle a = pick();
  EXPECT_TRUE(picks.empty());  // answered on a later turn
  app.settle();
  QImage written(QString::fromStdString(target), "JPEG");
  EXPECT_EQ(written.size(), QSize(64, 48));
  EXPECT_NEAR(qBlue(written.pixel(10, 10)), 200, 8);
  EXPECT_EQ(modeOf(target), 0600u);

  // A cancel, and a chosen file that is no picture, leave the file as it was.
  chooser.pushCancel();
  Handle b = pick();
  app.settle();
  chooser.pushFile(dir.file("notes.png"));
  Handle c = pick();
  app.settle();
  EXPECT_EQ(picks, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(QImage(QString::fromStdString(target), "JPEG").size(), QSize(64, 48));

  // A pick left waiting and then dropped never answers, and the answer pushed afterwards goes to
  // the next pick, not to the dropped one.
  { Handle dropped = pick(); }
  chooser.pushFile(dir.file("photo.png"));
  app.settle();
  EXPECT_EQ(picks.size(), 3u);
  Handle d = pick();
  app.settle();
  EXPECT_EQ(picks, (std::vector<bool>{true, false, false, true})) << "a second picture replaces the first";
}

}  // namespace
}  // namespace qv
