#include "app/signin/cache_size_text.h"

namespace qv::app {

std::string cacheSizeValue(int64_t bytes) {
  if (bytes < 0) bytes = 0;
  constexpr int64_t kKiB = 1024, kMiB = 1024 * 1024;
  // More than 1024 KB is written in MB; exactly 1024 KB stays in KB.
  const bool mb = bytes > kMiB;
  const int64_t unit = mb ? kMiB : kKiB;
  // round(bytes / unit * 100), halves up, in whole numbers (no float ever reaches the text).
  const int64_t hundredths = (bytes * 100 + unit / 2) / unit;
  std::string text = std::to_string(hundredths / 100);
  if (int64_t frac = hundredths % 100; frac != 0) {
    text += '.';
    text += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) text += static_cast<char>('0' + frac % 10);
  }
  return text + (mb ? " MB" : " KB");
}

std::string cacheSizeText(int64_t bytes) {
  return "Cache Size: " + cacheSizeValue(bytes);
}

}  // namespace qv::app
