// Decoding of a service reply body: never throws or crashes; a decoded object encodes and decodes
// back to the same value, and reading its common keys the way the listeners do is safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto reply = qv::parseJsonObject(text);
  if (!reply) return 0;
  const qv::Json& r = *reply;
  if (auto it = r.find("status"); it != r.end() && it->is_number()) (void)it->get<double>();
  if (auto it = r.find("failureReason"); it != r.end() && it->is_string())
    (void)it->get_ref<const std::string&>();
  if (auto it = r.find("data"); it != r.end() && it->is_array())
    for (const auto& row : *it) (void)row.is_object();
  auto again = qv::parseJson(qv::toJsonText(r));
  if (!again) std::abort();
  // Texts with broken UTF-8 are replaced on encoding; everything else must come back equal.
  if (*again != r && qv::toJsonText(*again) != qv::toJsonText(r)) std::abort();
  return 0;
}
