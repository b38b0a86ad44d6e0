// The ad network's answer is outside text: cutting an ad out of any text never crashes, and an ad
// it gives always has ids that can name a cache file and http(s) addresses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/frame/ad_answer.h"
#include "app/frame/image_cache.h"
#include "platform/native/web_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto ad = qv::app::parseAdAnswer(text);
  if (!ad) return 0;
  if (!qv::app::isValidMediaId(ad->acid) || !qv::app::isValidMediaId(ad->mtpid)) std::abort();
  if (!qv::app::isPlainCacheFileName(qv::app::adImageFileName(*ad))) std::abort();
  if (!qv::isWebUrl(ad->imageURL) || !qv::isWebUrl(ad->link)) std::abort();
  (void)qv::app::checkAdBody("1", *ad);
  return 0;
}
