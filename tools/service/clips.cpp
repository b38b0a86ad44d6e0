#include "service/clips.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <iostream>

namespace qv::service {

namespace {
constexpr int kAudioSeconds = 3;
constexpr int kVideoSeconds = 4;
constexpr int kTimeoutMs = 30000;

QStringList pipeline(ClipKind kind, int variant, const QString& file) {
  // Variants from 0 up cycle through 440, 550, 660 and 770 Hz; variant 5 gives 550.
  QString tone = QString("freq=%1").arg(440 + 110 * (variant % 4));
  // Kept out of the split strings, so a path with blanks stays one argument. It must follow
  // filesink directly, because gst-launch gives a property to the element before it.
  QString sink = "location=" + file;
  switch (kind) {
    case ClipKind::AmrNb:
      return QString(
                 "audiotestsrc num-buffers=%1 samplesperbuffer=8000 %2 ! "
                 "audio/x-raw,format=S16LE,rate=8000,channels=1 ! amrnbenc ! 3gppmux ! filesink")
                 .arg(kAudioSeconds)
                 .arg(tone)
                 .split(' ') +
             QStringList{sink};
    case ClipKind::Mp3:
      return QString(
                 "audiotestsrc num-buffers=%1 samplesperbuffer=44100 %2 ! audio/x-raw,rate=44100,channels=1 "
                 "! "
                 "audioconvert ! lamemp3enc bitrate=64 ! filesink")
                 .arg(kAudioSeconds)
                 .arg(tone)
                 .split(' ') +
             QStringList{sink};
    case ClipKind::Mp4:
      // 4 seconds at 15 frames a second make 60 buffers. The final "mux." joins the audio branch
      // to the muxer named earlier.
      return QString(
                 "videotestsrc num-buffers=%1 pattern=ball ! video/x-raw,width=176,height=144,framerate=15/1 "
                 "! "
                 "videoconvert ! x264enc speed-preset=ultrafast bitrate=128 ! mp4mux name=mux ! filesink")
                 .arg(kVideoSeconds * 15)
                 .split(' ') +
             QStringList{sink} +
             QString(
                 "audiotestsrc num-buffers=%1 samplesperbuffer=44100 %2 ! audioconvert ! lamemp3enc ! mux.")
                 .arg(kVideoSeconds)
                 .arg(tone)
                 .split(' ');
  }
  return {};
}
}  // namespace

std::string videoFrame(const std::string& video) {
  QTemporaryDir dir;
  if (!dir.isValid() || video.empty()) return {};
  QFile in(dir.filePath("video"));
  if (!in.open(QIODevice::WriteOnly) ||
      in.write(video.data(), static_cast<qint64>(video.size())) != static_cast<qint64>(video.size()))
    return {};
  in.close();
  // The file names are single arguments of their own: nothing in them is read as pipeline text.
  QProcess gst;
  gst.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  gst.setStandardErrorFile(QProcess::nullDevice());
  gst.start("gst-launch-1.0", QStringList{"-q", "filesrc", "location=" + in.fileName(), "!", "decodebin", "!",
                                          "videoconvert", "!", "jpegenc", "snapshot=true", "!", "filesink",
                                          "location=" + dir.filePath("frame.jpg")});
  if (!gst.waitForFinished(kTimeoutMs) || gst.exitStatus() != QProcess::NormalExit || gst.exitCode() != 0) {
    gst.kill();
    gst.waitForFinished();
    return {};
  }
  QFile frame(dir.filePath("frame.jpg"));
  if (!frame.open(QIODevice::ReadOnly)) return {};
  return frame.readAll().toStdString();
}

Clip makeClip(ClipKind kind, int variant) {
  Clip clip;
  clip.mime = kind == ClipKind::Mp3 ? "audio/mpeg" : kind == ClipKind::AmrNb ? "audio/3gpp" : "video/mp4";
  clip.seconds = kind == ClipKind::Mp4 ? kVideoSeconds : kAudioSeconds;
  QTemporaryDir dir;
  if (!dir.isValid()) return clip;
  QString file = dir.filePath("clip");
  QProcess gst;
  gst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  gst.start("gst-launch-1.0", QStringList{"-q"} + pipeline(kind, variant, file));
  if (!gst.waitForFinished(kTimeoutMs) || gst.exitStatus() != QProcess::NormalExit || gst.exitCode() != 0) {
    // Reached also when the program did not start or ran past 30 seconds; it is stopped and waited
    // for before the directory goes away.
    gst.kill();
    gst.waitForFinished();
    std::cerr << "quorvine-service: a " << clip.mime
              << " clip could not be made (is gst-launch-1.0 with its encoders installed?)" << std::endl;
    return clip;
  }
  QFile made(file);
  if (made.open(QIODevice::ReadOnly)) clip.bytes = made.readAll().toStdString();
  return clip;
}

}  // namespace qv::service
