#pragma once
// The HttpClient of the program, on Qt Network. Completions arrive on the Qt event loop (the
// program's one loop). TLS peer and host verification stay on. A download is written to a
// temporary file beside its target and renamed onto it only when the status is 200. Bodies are
// read as they arrive and held to the HttpLimits. A failure is logged to the console by its kind
// alone, never with the address, headers or body.
// It needs the Qt application object, made before it and destroyed after it.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace qv {

class QtHttpClient final : public HttpClient {
 public:
  // `console` receives the failure lines (stderr through the platform console when empty).
  explicit QtHttpClient(std::function<void(const std::string&)> console = nullptr, HttpLimits limits = {});
  ~QtHttpClient() override;  // aborts what is in flight; no callback follows
  QtHttpClient(const QtHttpClient&) = delete;
  QtHttpClient& operator=(const QtHttpClient&) = delete;

  [[nodiscard]] Handle send(HttpRequest request, CompletionFn done, ProgressFn progress = nullptr) override;

  // Number of requests in flight (tests, diagnostics).
  int inFlight() const;
  // A mark of the requests sent so far, and the number of those sent after it still in flight (the
  // requests an exit handler posts).
  uint64_t mark() const;
  int inFlightSince(uint64_t mark) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qv
