/*
 * Shifts texts vertically so that their glyphs, not their boxes, meet the given point. Measured
 * blank space is stored as fractions of a height; setPosition looks up the entry for the text's
 * size, scales it by the actual height and moves the text by the result. Registrations belong
 * before the first placement, because a lookup stores its nearest-size copy and a closer size
 * registered later does not refresh it.
 */
#include "app/frame/font_offset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace qv::app {

namespace {

constexpr const char* kPlatforms[] = {"simulator", "ios", "android"};

std::string lowerCase(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// floor() of a product of a height and a fraction, robust to the product landing a hair below
// a whole number (43 x 13/43 is 13, not 12).
int floorProduct(double h, double fraction) { return static_cast<int>(std::floor(h * fraction + 1e-9)); }

}  // namespace

std::string FontOffset::platformOf(const DeviceProfile& device) {
  if (device.deviceKind == "simulator") return "simulator";
  if (device.deviceKind == "ios") return "ios";
  return "android";
}

FontOffset::FontOffset(std::string runningPlatform, Warn warn)
    : running_(lowerCase(std::move(runningPlatform))), warn_(std::move(warn)) {
  // Creates the three sets empty; addOffset only finds existing ones, so this fixes which platform
  // names it accepts.
  for (const char* p : kPlatforms) sets_[p];
}

bool FontOffset::addOffset(double fontSize, const std::string& platform, double referenceHeight, double above,
                           double below) {
  auto it = sets_.find(lowerCase(platform));
  if (it == sets_.end()) {
    if (warn_) warn_("WARNING", "Device not recognized when adding an offset, ignored");
    return false;
  }
  // For (14, "android", 43, 13, 9) this stores 13/43 and 9/43. It also overwrites a nearest-size
  // copy under the same size and clears its copiedFrom.
  it->second[fontSize] = OffsetEntry{above / referenceHeight, below / referenceHeight, std::nullopt};
  return true;
}

const OffsetEntry* FontOffset::resolveOffsetSize(double fontSize) {
  auto setIt = sets_.find(running_);
  if (setIt == sets_.end() || setIt->second.empty()) return nullptr;
  auto& set = setIt->second;
  if (auto it = set.find(fontSize); it != set.end()) return &it->second;

  // The nearest size present; between two equally near ones the smaller wins.
  auto nearest = set.end();
  double best = std::numeric_limits<double>::infinity();
  for (auto it = set.begin(); it != set.end(); ++it) {
    double d = std::fabs(it->first - fontSize);
    // The map runs in ascending order and the comparison is strict, so a tie keeps the earlier
    // size: with 14 and 40 present, 27 is 13 away from both and takes 14.
    if (d < best) {
      best = d;
      nearest = it;
    }
  }
  OffsetEntry copy{nearest->second.top, nearest->second.bottom, nearest->first};
  // The copy is a full entry from now on and can itself be the nearest one for a later size. Map
  // elements stay in place, so the returned pointer survives further insertions.
  return &(set[fontSize] = copy);
}

// With height 43 and the fractions 13/43 and 9/43, a is 13 and b is 9: top anchors give -13,
// bottom anchors 9, and the middle ones floor(-4 / 2.0) = -2.
int FontOffset::verticalOffset(Anchor anchor, float height, const OffsetEntry& entry) {
  int a = floorProduct(height, entry.top);
  int b = floorProduct(height, entry.bottom);
  switch (anchor) {
    case Anchor::TopLeft:
    case Anchor::TopCenter:
    case Anchor::TopRight:
      return -a;
    case Anchor::BottomLeft:
    case Anchor::BottomCenter:
    case Anchor::BottomRight:
      return b;
    default:
      // Floor rounds odd differences downward, -3 to -2, where integer division would give -1.
      return static_cast<int>(std::floor((b - a) / 2.0));
  }
}

void FontOffset::setPosition(Text& text, float x, float y, Anchor anchor, std::optional<float> height) {
  int offset = 0;
  if (const OffsetEntry* entry = resolveOffsetSize(text.size())) {
    offset = verticalOffset(anchor, height.value_or(text.height()), *entry);
  } else if (warn_) {
    warn_("WARNING", "No y offsets available for this device, not offsetting");
  }
  text.setReferencePoint(anchor);
  text.setX(x);
  text.setY(y + static_cast<float>(offset));
}

const std::map<double, OffsetEntry>& FontOffset::offsets(const std::string& platform) const {
  // Static, so that the reference returned for an unknown name stays valid after the call.
  static const std::map<double, OffsetEntry> kEmpty;
  auto it = sets_.find(lowerCase(platform));
  return it == sets_.end() ? kEmpty : it->second;
}

// With a single size per platform, every other size takes over that entry's fractions.
void registerStandardOffsets(FontOffset& f) {
  f.addOffset(14, "simulator", 19, 4, 4);
  f.addOffset(14, "android", 43, 13, 9);
  f.addOffset(40, "ios", 96, 17, 22);
}

}  // namespace qv::app
