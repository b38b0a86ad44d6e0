/*
 * Holds the pixel sizes of the named screens and derives from them a content area in points, which
 * is centred on the screen.
 */
#include "platform/system/device_profile.h"

#include <cmath>

namespace qv {

DeviceProfile DeviceProfile::named(const std::string& name) {
  // A name matching neither branch, "android" included, keeps the defaults of the struct.
  DeviceProfile p;
  if (name == "ios") {
    p.platformName = "iPhone OS";
    p.deviceKind = "ios";
    p.screenWidthPx = 640;
    p.screenHeightPx = 1136;
    p.statusBarHeightPx = 40;
    p.keyboardHeight = 216;
  } else if (name == "simulator") {
    p.platformName = "Mac OS X";
    p.deviceKind = "simulator";
    p.screenWidthPx = 640;
    p.screenHeightPx = 960;
    p.statusBarHeightPx = 40;
    p.keyboardHeight = 216;
  }
  return p;
}

ContentArea computeContentArea(const DeviceProfile& p) {
  ContentArea a;
  float w = static_cast<float>(p.screenWidthPx), h = static_cast<float>(p.screenHeightPx);
  // 640x1136 gives 320x568 points at scale 2, so a 40 pixel status bar is 20 points high. 640x960
  // is exactly 1.5 and takes the other branch, giving 320x480.
  if (h > 1.5f * w) {
    a.width = 320;
    a.height = std::round(320 * h / w);
  } else {
    a.height = 480;
    a.width = std::round(480 * w / h);
  }
  // Letterbox: fit the content into the screen keeping its aspect; the bars become the
  // negative (or beyond-content) part of `visible`.
  a.scale = std::min(w / a.width, h / a.height);
  float visW = w / a.scale, visH = h / a.scale;
  float left = -(visW - a.width) / 2, top = -(visH - a.height) / 2;
  a.visible = Bounds{left, top, left + visW, top + visH};
  a.statusBarHeight = p.statusBarHeightPx / a.scale;
  return a;
}

}  // namespace qv
