#include "platform/media/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <algorithm>

#include "platform/system/files.h"

namespace qv {

struct SoundPlayer::Impl {
  QMediaPlayer player;
  QAudioOutput output;
  Impl() {
    player.setAudioOutput(&output);
    // A file that cannot be decoded, or a missing device, ends the sound quietly.
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &player, [this] { player.stop(); });
  }
};

SoundPlayer& SoundPlayer::instance() {
  static SoundPlayer p;
  return p;
}

namespace {
SoundPlayer::Impl* gImpl = nullptr;
// The player is Qt's: it goes with the application object.
void dropPlayer() {
  delete gImpl;
  gImpl = nullptr;
}
}  // namespace

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(const std::string& file, double volume) {
  ++count_;
  lastFile_ = file;
  lastVolume_ = std::clamp(volume, 0.0, 1.0);
  if (!output_ || !QCoreApplication::instance() || !files::exists(file)) return;
  if (QMediaDevices::defaultAudioOutput().isNull()) return;  // no audio device
  if (!gImpl) {
    gImpl = new Impl;
    qAddPostRoutine(dropPlayer);
  }
  gImpl->player.stop();
  gImpl->output.setVolume(static_cast<float>(lastVolume_));
  gImpl->player.setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
  gImpl->player.play();
}

}  // namespace qv
