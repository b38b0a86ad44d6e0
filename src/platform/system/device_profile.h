#pragma once
// The phone the desktop program plays: platform name, device kind, screen and status bar, and
// the content area that follows from them.
#include <string>

#include "platform/display/types.h"

namespace qv {

struct DeviceProfile {
  std::string platformName = "Android";  // "Android", "iPhone OS", "Win", "Mac OS X", ...
  std::string deviceKind = "android";    // "android", "ios" or "simulator"
  int screenWidthPx = 480;               // the phone's screen in pixels, portrait
  int screenHeightPx = 800;
  int statusBarHeightPx = 38;
  // The on-screen keyboard's height in content points (the panel that rises with a text field).
  float keyboardHeight = 260;

  // The named profiles: "android" (default), "ios", "simulator".
  static DeviceProfile named(const std::string& name);
};

// The content area: 320 points wide when the screen's height is more than 1.5 times its width
// (and as tall as that ratio makes it), otherwise 480 points tall (and as wide as the ratio
// makes it). `scale` is screen pixels per content point; the content is letterboxed, so the
// visible screen spans `visible` in content coordinates.
struct ContentArea {
  float width = 320, height = 480;
  float scale = 1;
  Bounds visible;             // the whole visible screen in content coordinates
  float statusBarHeight = 0;  // in content points
};
ContentArea computeContentArea(const DeviceProfile& p);

}  // namespace qv
