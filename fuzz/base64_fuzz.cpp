// Base64 decoding of outside text: never crashes, and whatever decodes encodes back to the same
// text (only canonical RFC 4648 text is accepted); any bytes survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto decoded = qv::base64Decode(text)) {
    if (qv::base64Encode(*decoded) != text) std::abort();
  }
  if (qv::base64Decode(qv::base64Encode(text)) != text) std::abort();
  return 0;
}
