// The scripted stand-ins keep the promises of the real facilities on the manual clock: callbacks
// on a later turn, once, never after a stop or a drop.
#include "support/scripted_media.h"

#include <gtest/gtest.h>

#include "platform/system/files.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace qv::test {
namespace {

TEST(ScriptedMediaTest, ClipsRunOnTheManualClockAndEndOnceUnlessStoppedOrDropped) {
  HeadlessApp app;
  ScriptedAudioClips clips(app.loop());
  // With ends at 12000 and 3000 ms, the check at 2500 finds both clips still running, and the one
  // at 12500 is past both. "held.mp3" gets no duration and has not ended by then either.
  clips.setDuration("a.mp3", 12000);
  clips.setDuration("b.mp3", 3000);
  clips.setUnplayable("bad.mp3");
  std::vector<std::string> ends;
  auto a = clips.open("a.mp3");
  auto b = clips.open("b.mp3");
  auto bad = clips.open("bad.mp3");
  auto held = clips.open("held.mp3");
  a->play([&](ClipEnd) { ends.push_back("a"); });
  b->play([&](ClipEnd) { ends.push_back("b"); });
  bad->play([&](ClipEnd e) { ends.push_back(e == ClipEnd::Failed ? "bad failed" : "bad?"); });
  held->play([&](ClipEnd) { ends.push_back("held"); });
  EXPECT_TRUE(ends.empty());
  app.advance(2500);
  EXPECT_EQ(ends, std::vector<std::string>{"bad failed"});
  EXPECT_EQ(a->positionMs(), 2500);
  // The failed clip has left the count; a, b and held remain.
  EXPECT_EQ(clips.playingCount(), 3);
  b.reset();  // dropped before its end
  app.advance(10000);
  EXPECT_EQ(ends, (std::vector<std::string>{"bad failed", "a"}));
  held->stop();
  // Clips are numbered from 0 in the order they were opened, so 3 is held. The entry of a dropped
  // clip stays in the list, which keeps 1 pointing at b.
  clips.end(3, ClipEnd::Completed);  // stopped: nothing comes
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_TRUE(clips.opened()[1].dropped);
  EXPECT_EQ(clips.opened()[3].stops, 1);
}

TEST(ScriptedMediaTest, VideoRecorderCameraAndLibraryAnswerAsScripted) {
  HeadlessApp app;
  TempDir dir;
  ScriptedMedia media(app.loop());

  int closed = 0;
  Handle v = media.video.play("v.mp4", [&] { ++closed; });
  media.video.close();
  {
    Handle dropped = media.video.play("w.mp4", [&] { ++closed; });
  }
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(media.video.closedSilently(), 1);
  EXPECT_EQ(media.video.played(), (std::vector<std::string>{"v.mp4", "w.mp4"}));

  auto rec = media.recorders.make(dir.file("r.3gp"));
  ASSERT_TRUE(rec->start().ok());
  app.advance(4200);
  EXPECT_EQ(rec->elapsedMs(), 4200);
  rec->stop();
  EXPECT_TRUE(files::exists(dir.file("r.3gp")));
  media.recorders.setAvailable(false);
  EXPECT_FALSE(rec->start().ok());

  ASSERT_TRUE(files::write(dir.file("src.jpg"), "jpeg bytes").ok());
  std::vector<std::string> got;
  Handle p =
      media.camera.takePicture(dir.file("new.jpg"), [&](const PictureResult& r) { got.push_back(r.taken ? "pic" : "no pic"); });
  app.settle();
  EXPECT_TRUE(media.camera.waiting());  // nothing scripted yet: the camera waits
  media.camera.pushPicture(dir.file("src.jpg"));
  app.settle();
  media.camera.pushVideo("file:///tmp/v.mp4", 7);
  Handle q = media.camera.recordVideo(300, VideoQuality::Low, [&](const VideoCapture& c) {
    got.push_back(c.cancelled ? "cancelled" : c.location + " " + std::to_string(c.durationSeconds));
  });
  app.settle();
  media.photos.pushCancel();
  Handle r = media.photos.pickPicture(dir.file("lib.jpg"),
                                      [&](const PictureResult& p) { got.push_back(p.taken ? "picked" : "not picked"); });
  app.settle();
  EXPECT_EQ(got, (std::vector<std::string>{"pic", "file:///tmp/v.mp4 7", "not picked"}));
  EXPECT_EQ(*files::read(dir.file("new.jpg")), "jpeg bytes");
  ASSERT_EQ(media.camera.requests().size(), 2u);
  EXPECT_EQ(media.camera.requests()[1].maxSeconds, 300);
}

}  // namespace
}  // namespace qv::test
