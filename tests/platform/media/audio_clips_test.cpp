// The real clip player and recorder on GStreamer, with the fixtures and the test tone. There is
// no audio device here: clips play on the clock, silently, and must still complete.
#include <gtest/gtest.h>

#include "media_wait.h"
#include "platform/media/gst_audio_clips.h"
#include "platform/media/gst_pipeline.h"
#include "platform/media/gst_recorder.h"
#include "platform/media/media_probe.h"
#include "platform/media/sound.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::fixture;
using test::waitFor;

// The two clips share one player object and overlap in time. Each collects its own ends, so a clip
// that stopped the other, or reported twice, would show up.
TEST(GstAudioClipsTest, AnMp3AndAn3gpClipPlayTogetherByContentAndBothComplete) {
  GstAudioClips clips;
  // Each file's name says the other format: decoding goes by what it holds.
  auto mp3 = clips.open(fixture("mp3-named.3gp"));
  auto amr = clips.open(fixture("amr-named.mp3"));
  std::vector<ClipEnd> mp3Ends, amrEnds;
  mp3->play([&](ClipEnd e) { mp3Ends.push_back(e); });
  amr->play([&](ClipEnd e) { amrEnds.push_back(e); });
  EXPECT_TRUE(mp3->isPlaying());
  // The durations are not known as soon as play() returns; they read above zero only after the
  // loop has run for a while.
  ASSERT_TRUE(waitFor([&] { return mp3->durationMs() > 0 && amr->durationMs() > 0; }, 3000));
  EXPECT_NEAR(mp3->durationMs(), 1000, 150);
  EXPECT_NEAR(amr->durationMs(), 1000, 150);
  ASSERT_TRUE(waitFor([&] { return mp3->positionMs() > 200; }, 3000));
  EXPECT_TRUE(amr->isPlaying());  // playing together, neither stopped the other
  ASSERT_TRUE(waitFor([&] { return !mp3Ends.empty() && !amrEnds.empty(); }, 5000));
  // Runs on briefly after both ends, so that a second completion call would be caught by the
  // comparisons below.
  test::runFor(50);
  EXPECT_EQ(mp3Ends, std::vector<ClipEnd>{ClipEnd::Completed});
  EXPECT_EQ(amrEnds, std::vector<ClipEnd>{ClipEnd::Completed});
  EXPECT_FALSE(mp3->isPlaying());
}

TEST(GstAudioClipsTest, StopOrDropCallsNothingAndUnplayableFilesFail) {
  GstAudioClips clips;
  test::TempDir dir;
  // This file exists but holds no media, unlike gone.mp3, which is never created. Both must end as
  // Failed.
  ASSERT_TRUE(files::write(dir.file("noise.mp3"), std::string(4000, 'x')).ok());
  int stoppedCalls = 0, droppedCalls = 0;
  std::vector<ClipEnd> missing, noise;
  auto stopped = clips.open(fixture("mp3-named.3gp"));
  auto dropped = clips.open(fixture("amr-named.mp3"));
  auto gone = clips.open(dir.file("gone.mp3"));
  auto junk = clips.open(dir.file("noise.mp3"));
  stopped->play([&](ClipEnd) { ++stoppedCalls; });
  dropped->play([&](ClipEnd) { ++droppedCalls; });
  gone->play([&](ClipEnd e) { missing.push_back(e); });
  EXPECT_TRUE(missing.empty());  // never from inside play()
  junk->play([&](ClipEnd e) { noise.push_back(e); });
  // The two ways of giving up a clip, stopping it and dropping its pointer, must both silence its
  // handler, so neither counts as completed or failed.
  stopped->stop();
  dropped.reset();
  ASSERT_TRUE(waitFor([&] { return !missing.empty() && !noise.empty(); }, 3000));
  test::runFor(1500);  // past the clips' end
  EXPECT_EQ(stoppedCalls, 0);
  EXPECT_EQ(droppedCalls, 0);
  EXPECT_EQ(missing, std::vector<ClipEnd>{ClipEnd::Failed});
  EXPECT_EQ(noise, std::vector<ClipEnd>{ClipEnd::Failed});
}

TEST(GstAudioClipsTest, ACompletionHandlerMayDropItsClip) {
  GstAudioClips clips;
  auto clip = clips.open(fixture("amr-named.mp3"));
  int ends = 0;
  // The handler counts before it drops the clip, because the drop may destroy the handler while it
  // is still running. The player then has to finish the call without the clip.
  clip->play([&](ClipEnd) {
    ++ends;
    clip.reset();
  });
  ASSERT_TRUE(waitFor([&] { return ends > 0; }, 4000));
  test::runFor(50);
  EXPECT_EQ(ends, 1);
}

// No end callback is given here, so the end shows only in isPlaying() turning false, which must
// happen within four seconds.
TEST(SoundPlayerTest, PlaysA3gpClipUnderAnyNameToItsEnd) {
  QtSoundPlayer s;
  s.play(fixture("amr-named.mp3"), 1.0);
  EXPECT_TRUE(s.isPlaying());
  ASSERT_TRUE(waitFor([&] { return !s.isPlaying(); }, 4000));
}

// Checks the recorder's output twice, by probing container and codec and by playing it back, since
// a file can probe well and still not play to its end.
TEST(GstRecorderTest, ARecordedTestToneIsA3gpAmrNbClipOfItsLengthThatPlaysToTheEnd) {
  test::TempDir dir;
  const std::string path = dir.file("newAudioRecording.3gp");
  // True selects the generated tone, so the test needs no microphone.
  GstRecorders recorders(true);
  auto rec = recorders.make(path);
  auto st = rec->start();
  ASSERT_TRUE(st.ok()) << st.error().message;
  EXPECT_TRUE(rec->isRecording());
  test::runFor(1500);
  rec->stop();
  EXPECT_FALSE(rec->isRecording());
  EXPECT_NEAR(rec->elapsedMs(), 1500, 300);

  // The file is probed straight after stop(), so stop() must not return before the recording is
  // complete on disk.
  MediaInfo info = probeMedia(path);
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.container, "application/x-3gp");
  EXPECT_EQ(info.audio, std::vector<std::string>{"audio/AMR"});
  EXPECT_TRUE(info.video.empty());
  EXPECT_NEAR(info.durationMs, 1500, 400);

  GstAudioClips clips;
  auto clip = clips.open(path);
  std::vector<ClipEnd> ends;
  clip->play([&](ClipEnd e) { ends.push_back(e); });
  ASSERT_TRUE(waitFor([&] { return !ends.empty(); }, 5000));
  EXPECT_EQ(ends, std::vector<ClipEnd>{ClipEnd::Completed});

  // A second recording writes over the same file; dropping a running recorder completes it.
  ASSERT_TRUE(rec->start().ok());
  test::runFor(300);
  // Dropping the recorder has to finish the file as stop() does, or the probe below would fail. A
  // length under 1000 ms proves that the earlier recording of about 1500 ms was replaced.
  rec.reset();
  MediaInfo again = probeMedia(path);
  ASSERT_TRUE(again.ok);
  EXPECT_LT(again.durationMs, 1000);
}

TEST(GstRecorderTest, WithoutAMicrophoneStartingFailsWithAReasonAndLeavesNoFile) {
  test::TempDir dir;
  const std::string path = dir.file("newAudioRecording.3gp");
  // The failure can only be provoked where no input exists, so the test is skipped on machines
  // that have one.
  if (hasAudioInput()) GTEST_SKIP() << "this machine has a microphone";
  GstRecorders recorders(false);
  auto rec = recorders.make(path);
  auto st = rec->start();
  ASSERT_FALSE(st.ok());
  // Only the word "microphone" is checked, so the rest of the message may be reworded freely.
  EXPECT_NE(st.error().message.find("microphone"), std::string::npos) << st.error().message;
  EXPECT_FALSE(rec->isRecording());
  EXPECT_FALSE(files::exists(path));
}

}  // namespace
}  // namespace qv
