#include "platform/media/sound.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>

#include "platform/media/gst_audio_clips.h"
#include "platform/system/files.h"

namespace qv {

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const std::string& file, double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (!output_ || !QCoreApplication::instance() || !files::exists(file)) return;
  // A new sound stops the one playing; a file that cannot be decoded ends quietly.
  clip_ = openGstClip(file, volume_);
  clip_->play([this](ClipEnd) { clip_.reset(); });
}

bool QtSoundPlayer::isPlaying() const { return clip_ && clip_->isPlaying(); }

}  // namespace qv
