#pragma once
// The settings screen's cache size text: "Cache Size: " + the size + " KB" or " MB".
#include <cstdint>
#include <string>

namespace qv::app {

// The size of `bytes` in KB, or in MB above 1024 KB, rounded half up to hundredths and written in
// its shortest form from whole hundredths ("0", "12.5", "3.07"), with a blank and the unit.
std::string cacheSizeValue(int64_t bytes);
// "Cache Size: " + cacheSizeValue(bytes).
std::string cacheSizeText(int64_t bytes);

}  // namespace qv::app
