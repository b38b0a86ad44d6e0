/*
 * Decides which addresses a web page may be taken to: a textual check of the scheme, the host's
 * first character and every byte, applied after the owner's own answer.
 */
#include "platform/native/web_view.h"

#include <cctype>

namespace qv {

bool isWebUrl(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  size_t start = startsWithNoCase("https://") ? 8 : startsWithNoCase("http://") ? 7 : 0;
  if (start == 0) return false;
  // A host must follow: not an empty authority, and no space or control character anywhere.
  if (start >= url.size() || url[start] == '/' || url[start] == '?' || url[start] == '#') return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool allowNavigation(const WebViewEvents& events, const WebUrlRequest& request) {
  bool allowed = !events.onUrlRequest || events.onUrlRequest(request);
  return allowed && isWebUrl(request.url);
}

}  // namespace qv
