#pragma once
// HTTP requests delivered on the one event loop.
//
// Every completion arrives on the loop, once; a request whose Handle is cancelled or destroyed
// never calls back. Neither the completion nor a progress report ever runs inside send(): the
// earliest comes on a later turn of the loop, after send() has returned the request's Handle (a
// request refused at once, such as one to a bad address, fails that way too). Callers still keep
// no reference across send() into state their completion changes. Nothing here writes a URL, a
// header or a body to the console: they carry the user's token. Every address a request goes to,
// the first and each redirect's, is https:// or http:// on a loopback host; a redirect is followed
// only within the request's origin.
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
  std::string body;  // POST only
  // 0: the client's own time-out (HttpLimits); else the request fails this long after it began.
  int64_t timeoutMs = 0;
  // With the client's own time-out: the request also fails once HttpLimits::deadlineMs have passed
  // since it began, however its bytes move, so a reply that trickles cannot hold it for ever.
  bool deadline = false;
  std::string downloadPath;  // GET into this file (written only on status 200); empty = memory
};

// What a client grants a request that names nothing of its own.
struct HttpLimits {
  // A request without its own time-out fails ("timeout") once this long passes without a byte
  // sent or received, so a large transfer that keeps moving is not cut.
  int64_t stallTimeoutMs = 30000;
  // The whole time a request that asks for a deadline may take; never less than stallTimeoutMs.
  int64_t deadlineMs = 60000;
  // A reply body kept in memory, and a download into a file: past these the transfer is aborted
  // ("too large").
  int64_t maxReplyBytes = 8 << 20;
  int64_t maxDownloadBytes = 25 << 20;
  // Of a body whose status is not 200 only this much is kept; the rest is read and dropped.
  int64_t errorBodyBytes = 64 << 10;
};

struct HttpResponse {
  // True when the exchange failed below HTTP: no connection, TLS refused, time-out, cut reply.
  bool networkError = false;
  // The kind: "timeout", "connection refused", "closed" (cut mid-reply), "tls", "host not found",
  // "redirect", "protocol", "proxy", "network", "bad address", "file" (a download not stored),
  // "too large" (past the client's size limit).
  std::string errorReason;
  int status = 0;            // the HTTP status when there was one
  std::string body;          // the reply (empty for a download into a file); cut to a prefix when not 200
  std::string downloadPath;  // where a download landed (only on status 200)
  bool ok() const { return !networkError && status >= 200 && status < 300; }
};

// Upload progress: bytes sent so far and the total to send.
using ProgressFn = std::function<void(int64_t sent, int64_t total)>;
using CompletionFn = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  [[nodiscard]] virtual Handle send(HttpRequest request, CompletionFn done,
                                    ProgressFn progress = nullptr) = 0;
};

}  // namespace qv
