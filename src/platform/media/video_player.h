#pragma once
// Full-screen video playback: the player lies above the screens in the native layer and shows the
// platform's controls (play / pause, a position bar that seeks, the elapsed and total time, a close
// button); Back closes it. It closes by itself at the end of the video or when the file cannot be
// played.
//
//   Handle h = video.play(path, [] { /* the player has closed */ });
//   h.cancel();   // closes it at once without calling back
#include <functional>
#include <string>

#include "platform/loop/handle.h"

namespace qv {

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;
  // Shows the player for `path` and starts playing. `onClosed` is called once when the player
  // closes (the user closed it, Back, the end, or a failure). A second play() closes the first
  // player, which then calls its own callback. Dropping the handle closes the player silently.
  [[nodiscard]] virtual Handle play(const std::string& path, std::function<void()> onClosed) = 0;
  virtual bool isShowing() const = 0;
};

}  // namespace qv
