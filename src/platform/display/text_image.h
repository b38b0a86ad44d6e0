#pragma once
// Text layout and image decoding, as the display tree needs them. Implemented by render/ on Qt
// (QTextLayout, QImage); the same layout code measures and draws, so a measured height is the
// drawn height. A QGuiApplication must exist before the first call (the hosts make one).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/types.h"

namespace qv {

enum class TextAlign { Left, Center, Right };

// Font names. The Roboto faces come from Debian's fonts-roboto, loaded as application fonts.
inline constexpr const char* kFontRobotoRegular = "RobotoRegularICS";
inline constexpr const char* kFontRobotoBold = "RobotoBoldICS";
inline constexpr const char* kSystemFont = "SystemFont";
inline constexpr const char* kSystemFontBold = "SystemFontBold";

struct TextLayout;  // opaque, owned by render/
struct ImageData;   // opaque decoded picture, owned by render/

struct TextLayoutSpec {
  std::string text;
  std::string font = kFontRobotoRegular;
  float size = 14;
  float wrapWidth = 0;  // 0: one line, as wide as the text
  TextAlign align = TextAlign::Left;
  bool operator==(const TextLayoutSpec&) const = default;
};

// Lays out a text; the result is immutable and may be shared. The last kTextLayoutCacheSize
// layouts of texts up to kTextLayoutCacheMaxBytes long are kept: the same spec again gives the
// same layout, without laying it out again (a longer text is laid out each time, so that a few
// huge texts cannot fill the memory).
std::shared_ptr<const TextLayout> layoutText(const TextLayoutSpec& spec);
inline constexpr size_t kTextLayoutCacheSize = 512;
inline constexpr size_t kTextLayoutCacheMaxBytes = 4096;
// The laid-out size: for wrapped text the width is the wrap width and the height covers every line.
Size layoutSize(const TextLayout& layout);
// Convenience: the size of a text as it would be laid out.
Size measureText(const TextLayoutSpec& spec);

// Decodes a JPEG or PNG file; on failure returns null and says why in `error`.
std::shared_ptr<const ImageData> decodeImage(const std::string& path, std::string* error = nullptr);
Size imageSize(const ImageData& image);

}  // namespace qv
