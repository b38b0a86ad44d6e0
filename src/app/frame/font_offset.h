#pragma once
// Text placement by the glyph box (the look's `textPlacement`): a text object's reported box
// carries blank space above and below its glyphs, by a fraction of its height that differs per
// platform. FontOffset keeps those fractions per platform and font size and places texts so that
// the visible glyphs, not the reported box, meet a point at one of the nine anchors.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/display/display_object.h"
#include "platform/system/device_profile.h"

namespace qv::app {

// The blank fractions of a text object's height above and below its glyphs. An entry made by
// the nearest-size rule remembers the size it was copied from.
struct OffsetEntry {
  double top = 0;
  double bottom = 0;
  std::optional<double> copiedFrom;
};

class FontOffset {
 public:
  // Shows a native warning (title, message) with one button "OK".
  using Warn = std::function<void(const std::string& title, const std::string& message)>;

  // The offset set a device uses: "simulator" in the simulator, else "ios" on an Apple device,
  // else "android".
  static std::string platformOf(const DeviceProfile& device);

  // `runningPlatform` is one of the three set names (see platformOf); it is fixed for the life of
  // the object.
  explicit FontOffset(std::string runningPlatform, Warn warn = nullptr);

  // Registers (or replaces) the entry of `fontSize` in the set of `platform` (compared in lower
  // case): top = above / referenceHeight, bottom = below / referenceHeight. Another platform
  // name is refused with a warning and false.
  bool addOffset(double fontSize, const std::string& platform, double referenceHeight, double above,
                 double below);

  // The entry for `fontSize` on the running platform: the registered one, else a copy of the
  // nearest size's entry, kept under `fontSize` from then on. Null when the set is empty.
  const OffsetEntry* resolveOffsetSize(double fontSize);

  // Places `text` so that its glyph box meets (x, y) at `anchor`. `height` defaults to the text's
  // own height; multi-line texts pass the height of one line of their font and size. Without any
  // entry for the running platform it warns and places the text unshifted.
  void setPosition(Text& text, float x, float y, Anchor anchor = Anchor::TopLeft,
                   std::optional<float> height = std::nullopt);

  // The vertical shift setPosition applies for a height and an entry.
  static int verticalOffset(Anchor anchor, float height, const OffsetEntry& entry);

  const std::string& runningPlatform() const { return running_; }
  // The set of one platform (lower-case name); empty for an unknown name.
  const std::map<double, OffsetEntry>& offsets(const std::string& platform) const;

 private:
  std::string running_;
  Warn warn_;
  std::map<std::string, std::map<double, OffsetEntry>> sets_;
};

// The registrations made at program start: (14, "simulator", 19, 4, 4), (14, "android", 43, 13, 9)
// and (40, "ios", 96, 17, 22), one size per platform.
void registerStandardOffsets(FontOffset& f);

}  // namespace qv::app
