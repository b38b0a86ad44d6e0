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

struct QtSoundPlayer::Impl {
  QMediaPlayer player;
  QAudioOutput output;
  Impl() {
    player.setAudioOutput(&output);
    // A file that cannot be decoded, or a missing device, ends the sound quietly.
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &player, [this] { player.stop(); });
  }
};

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const std::string& file, double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (!output_ || !QCoreApplication::instance() || !files::exists(file)) return;
  if (QMediaDevices::defaultAudioOutput().isNull()) return;  // no audio device
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->player.stop();
  impl_->output.setVolume(static_cast<float>(volume_));
  impl_->player.setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
  impl_->player.play();
}

}  // namespace qv
