#pragma once
// HTTP requests delivered on the one event loop.
//
// Every completion arrives on the loop, once; a request whose Handle is cancelled or destroyed
// never calls back. Nothing here writes a URL, a header or a body to the console: they carry
// the user's token.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/handle.h"

namespace qv {

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;  // absolute, with its query already encoded (see net/url.h)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;            // POST only
  int64_t timeoutMs = 0;       // 0: no time-out of our own
  std::string downloadPath;    // GET into this file (written only on status 200); empty = memory
};

struct HttpResponse {
  // True when the exchange failed below HTTP: no connection, TLS refused, time-out, cut reply.
  bool networkError = false;
  // The kind: "timeout", "connection refused", "closed" (cut mid-reply), "tls", "host not found",
  // "redirect", "protocol", "proxy", "network", "bad address", "file" (a download not stored).
  std::string errorReason;
  int status = 0;           // the HTTP status when there was one
  std::string body;         // the reply (empty for a download into a file)
  std::string downloadPath; // where a download landed (only on status 200)
  bool ok() const { return !networkError && status >= 200 && status < 300; }
};

// Upload progress: bytes sent so far and the total to send.
using ProgressFn = std::function<void(int64_t sent, int64_t total)>;
using CompletionFn = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  [[nodiscard]] virtual Handle send(HttpRequest request, CompletionFn done, ProgressFn progress = nullptr) = 0;
};

}  // namespace qv
