/*
 * Records each request given to send() as a shared Call and lets the test decide its outcome by
 * index. A call starts pending and ends once: answered by respond() or fail(), or cancelled
 * through its Handle. Nothing is removed from calls_, so an index keeps its meaning for the life
 * of the client. Callbacks run synchronously, inside the test's own call.
 */
#include "support/fake_http_client.h"

#include <cctype>
#include <stdexcept>

#include "platform/system/files.h"

namespace qv::test {

struct FakeHttpClient::Call {
  HttpRequest request;
  CompletionFn done;
  ProgressFn progress;
  bool cancelled = false;
  bool answered = false;
};

FakeHttpClient::FakeHttpClient() = default;

FakeHttpClient::~FakeHttpClient() = default;

Handle FakeHttpClient::send(HttpRequest request, CompletionFn done, ProgressFn progress) {
  auto call = std::make_shared<Call>();
  call->request = std::move(request);
  call->done = std::move(done);
  call->progress = std::move(progress);
  calls_.push_back(call);
  // The Handle holds only a weak reference, so cancelling after the client is gone does nothing;
  // cancelling an answered call does not mark it cancelled.
  std::weak_ptr<Call> weak = call;
  return Handle([weak] {
    if (auto c = weak.lock(); c && !c->answered) c->cancelled = true;
  });
}

const HttpRequest& FakeHttpClient::request(int i) const {
  // Also serves as the range check of isCancelled() and isPending(). last() with no requests asks
  // for -1 and throws.
  if (i < 0 || i >= count()) throw std::out_of_range("no request " + std::to_string(i));
  return calls_[static_cast<size_t>(i)]->request;
}

std::string FakeHttpClient::header(int i, std::string_view name) const {
  for (auto& [k, v] : request(i).headers) {
    if (k.size() != name.size()) continue;
    bool same = true;
    for (size_t j = 0; j < k.size() && same; ++j) same = std::tolower(k[j]) == std::tolower(name[j]);
    if (same) return v;
  }
  return {};
}

bool FakeHttpClient::isCancelled(int i) const {
  request(i);
  return calls_[static_cast<size_t>(i)]->cancelled;
}

bool FakeHttpClient::isPending(int i) const {
  request(i);
  auto& c = calls_[static_cast<size_t>(i)];
  return !c->cancelled && !c->answered;
}

std::vector<int> FakeHttpClient::pending() const {
  std::vector<int> out;
  for (int i = 0; i < count(); ++i)
    if (isPending(i)) out.push_back(i);
  return out;
}

int FakeHttpClient::findPending(std::string_view part) const {
  for (int i = count() - 1; i >= 0; --i)
    if (isPending(i) && calls_[static_cast<size_t>(i)]->request.url.find(part) != std::string::npos) return i;
  return -1;
}

bool FakeHttpClient::respond(int i, int status, std::string body) {
  if (i < 0 || i >= count() || !isPending(i)) return false;
  auto call = calls_[static_cast<size_t>(i)];  // kept alive: the callback may send more requests
  // Set before the callback runs, so inside it the request is no longer pending and cancelling its
  // Handle changes nothing.
  call->answered = true;
  HttpResponse r;
  r.status = status;
  if (!call->request.downloadPath.empty()) {
    // A 200 download names the file and leaves the response body empty; if the write fails, the
    // app sees status 0 with reason "file". A 404 keeps its body in the response.
    if (status == 200) {
      if (files::write(call->request.downloadPath, body)) {
        r.downloadPath = call->request.downloadPath;
      } else {
        r.networkError = true;
        r.errorReason = "file";
        r.status = 0;
      }
    } else {
      r.body = std::move(body);
    }
  } else {
    r.body = std::move(body);
  }
  auto done = std::move(call->done);
  if (done) done(r);
  return true;
}

bool FakeHttpClient::fail(int i, std::string reason) {
  if (i < 0 || i >= count() || !isPending(i)) return false;
  auto call = calls_[static_cast<size_t>(i)];
  call->answered = true;
  HttpResponse r;
  r.networkError = true;
  r.errorReason = std::move(reason);
  auto done = std::move(call->done);
  if (done) done(r);
  return true;
}

bool FakeHttpClient::progress(int i, int64_t sent, int64_t total) {
  if (i < 0 || i >= count() || !isPending(i)) return false;
  auto call = calls_[static_cast<size_t>(i)];
  if (call->progress) {
    // Copied, not moved as done is, because progress may be reported many times for one request.
    auto fn = call->progress;
    fn(sent, total);
  }
  return true;
}

}  // namespace qv::test
