#pragma once
// A scripted HttpClient for unit tests. Every request is recorded (address, method, headers, body,
// download path); the test answers it, fails it, reports upload progress, or leaves it hanging.
// A request whose Handle was cancelled or destroyed shows as cancelled and never calls back.
// Answers are delivered at once, inside respond()/fail(), as the loop would deliver them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_client.h"

namespace qv::test {

class FakeHttpClient final : public HttpClient {
 public:
  FakeHttpClient();
  ~FakeHttpClient() override;

  [[nodiscard]] Handle send(HttpRequest request, CompletionFn done, ProgressFn progress = nullptr) override;

  // Requests seen so far, numbered 0, 1, ... in the order sent.
  int count() const { return static_cast<int>(calls_.size()); }
  const HttpRequest& request(int i) const;
  const HttpRequest& last() const { return request(count() - 1); }
  // A header's value ("" when absent).
  std::string header(int i, std::string_view name) const;
  bool isCancelled(int i) const;
  // Neither answered nor cancelled.
  bool isPending(int i) const;
  // Numbers of the pending requests, oldest first.
  std::vector<int> pending() const;
  // The newest pending request whose address contains `part` ("" matches any), or -1.
  int findPending(std::string_view part = {}) const;

  // Answers with an HTTP status and body. For a download with status 200 the body is written to
  // the download path and the completion names it; other statuses leave no file.
  // Returns false (and calls nothing) when the request is not pending.
  bool respond(int i, int status, std::string body = {});
  // Fails below HTTP with `reason` ("timeout", "connection refused", ...).
  bool fail(int i, std::string reason = "connection refused");
  // Reports upload progress.
  bool progress(int i, int64_t sent, int64_t total);

 private:
  struct Call;
  std::vector<std::shared_ptr<Call>> calls_;
};

}  // namespace qv::test
