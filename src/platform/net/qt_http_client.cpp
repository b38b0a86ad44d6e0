#include "platform/net/qt_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/net/url.h"
#include "platform/system/console.h"

namespace qv {

namespace {

struct Pending {
  QNetworkReply* reply = nullptr;
  QObject* handlers = nullptr;      // the reply's child, the context of our connections to it
  std::unique_ptr<QSaveFile> file;  // a download to 200, while it arrives
  QUrl url;  // where the request goes now (the reply's own address already names a redirect's target)
  std::string downloadPath;
  std::string body;         // the memory reply, or the kept prefix of a body that is not 200
  int64_t received = 0;     // body bytes taken so far
  int64_t maxBytes = 0;     // past this the transfer is aborted
  QTimer* timer = nullptr;  // the time-out; restarted on progress when it is the stall time-out
  bool stallTimer = false;
  std::string abortedFor;  // why we aborted it ourselves: "timeout", "too large", "redirect"
  bool writeFailed = false;
  CompletionFn done;
  ProgressFn progress;

  // Appends to the download's file, which the first bytes open; a failure sticks.
  void write(const QByteArray& bytes) {
    if (!file && !writeFailed) {
      file = std::make_unique<QSaveFile>(QString::fromStdString(downloadPath));
      // Readable by the user alone, as every file the app makes (the rename keeps the rights).
      if (!file->open(QIODevice::WriteOnly) ||
          !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        writeFailed = true;
    }
    if (!writeFailed && !bytes.isEmpty() && file->write(bytes) != bytes.size()) writeFailed = true;
  }

  void moved() {
    if (timer && stallTimer) timer->start();
  }
};

int statusOf(QNetworkReply* r) {
  QVariant v = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  return v.isValid() ? v.toInt() : 0;
}

// The kind of a failure below HTTP, or "" when the reply carries an HTTP status to report.
std::string failureKind(QNetworkReply::NetworkError e, int status) {
  using E = QNetworkReply;
  switch (e) {
    case E::NoError:
      return status > 0 ? "" : "protocol";
    case E::ConnectionRefusedError:
      return "connection refused";
    case E::RemoteHostClosedError:
      return "closed";
    case E::HostNotFoundError:
      return "host not found";
    case E::TimeoutError:
      return "timeout";
    case E::OperationCanceledError:
      return "cancelled";
    case E::SslHandshakeFailedError:
      return "tls";
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
      return "redirect";
    case E::ProtocolUnknownError:
    case E::ProtocolFailure:
      return "protocol";
    default:
      break;
  }
  int code = static_cast<int>(e);
  if (code < 100) return "network";
  if (code < 200) return "proxy";
  // Content, protocol-operation and server errors are HTTP statuses (404, 400, 500, ...).
  return status > 0 ? "" : "protocol";
}

// The replies whose signal is being handled on this thread, innermost last. Neither such a reply
// nor its manager may be deleted before the handler returns; a completion may destroy the client.
thread_local std::vector<const QNetworkReply*> tHandling;

struct Handling {
  explicit Handling(const QNetworkReply* r) { tHandling.push_back(r); }
  ~Handling() { tHandling.pop_back(); }
  Handling(const Handling&) = delete;
  Handling& operator=(const Handling&) = delete;
};

bool handling(const QNetworkReply* r) {
  return std::find(tHandling.begin(), tHandling.end(), r) != tHandling.end();
}

// Ends our part in a reply: none of our handlers (connected with `handlers` as their context, the
// timers its children) runs again, and the reply goes now, or once its signal has been handled.
// Only our connections are cut: Qt's own tie of the reply to the manager's network thread must stay,
// or an abort never reaches the connection. The reply stays its manager's child until it goes: a
// reply must never outlive its manager, whose network thread works for it to the end.
void retire(QNetworkReply* r, QObject* handlers) {
  QObject::disconnect(r, nullptr, handlers, nullptr);
  for (QTimer* t : handlers->findChildren<QTimer*>()) {
    t->stop();
    QObject::disconnect(t, nullptr, handlers, nullptr);
  }
  if (handling(r))
    r->deleteLater();
  else
    delete r;
}

// An address a request may go to: absolute https://, or http:// on a loopback host.
bool allowedAddress(const QUrl& url) {
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
  if (url.scheme() == "https") return true;
  return url.scheme() == "http" && isLoopbackHost(url.host().toStdString());
}

}  // namespace

struct QtHttpClient::Impl {
  // Outlives every reply it made (see ~Impl).
  std::unique_ptr<QNetworkAccessManager> nam = std::make_unique<QNetworkAccessManager>();
  std::function<void(const std::string&)> console;
  HttpLimits limits;
  std::map<uint64_t, Pending> pending;
  uint64_t nextId = 1;

  // Aborts a transfer for `why`; the reply's finished signal then completes it.
  static void abortFor(Pending& p, const char* why) {
    if (p.abortedFor.empty()) p.abortedFor = why;
    p.reply->abort();
  }

  // Takes the bytes that have arrived: into the file (a download answered 200), the memory body,
  // or the kept prefix. False when the request was aborted for its size (`p` may be gone then).
  bool take(uint64_t id) {
    auto it = pending.find(id);
    if (it == pending.end()) return false;
    Pending& p = it->second;
    QByteArray bytes = p.reply->readAll();
    if (bytes.isEmpty()) return true;
    p.moved();
    p.received += bytes.size();
    if (p.received > p.maxBytes) {
      abortFor(p, "too large");
      return false;
    }
    int status = statusOf(p.reply);
    if (status == 200 && !p.downloadPath.empty()) {
      p.write(bytes);
    } else if (status == 200) {
      p.body.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    } else {
      size_t room = static_cast<size_t>(std::max<int64_t>(0, limits.errorBodyBytes - int64_t(p.body.size())));
      p.body.append(bytes.constData(), std::min(room, static_cast<size_t>(bytes.size())));
    }
    return true;
  }

  // Whether a redirect from `from` to `to` stays within the rules: the same origin, and so
  // never from https to http.
  static bool redirectAllowed(const QUrl& from, const QUrl& to) {
    auto port = [](const QUrl& u) {
      return u.port(u.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return to.isValid() && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && port(from) == port(to);
  }

  void log(const std::string& line) {
    if (console)
      console(line);
    else
      consoleLine(line);
  }

  void finish(uint64_t id) {
    auto found = pending.find(id);
    if (found == pending.end()) return;
    if (found->second.abortedFor.empty()) take(id);
    auto it = pending.find(id);
    if (it == pending.end()) return;
    Pending p = std::move(it->second);
    pending.erase(it);

    HttpResponse resp;
    QNetworkReply* r = p.reply;
    int status = statusOf(r);
    std::string kind = !p.abortedFor.empty() ? p.abortedFor : failureKind(r->error(), status);
    if (kind.empty()) {
      resp.status = status;
      if (p.downloadPath.empty() || status != 200) {
        resp.body = std::move(p.body);
      } else {
        p.write({});  // an empty image still lands as a file
        if (!p.writeFailed && p.file->commit()) {
          resp.downloadPath = p.downloadPath;
        } else {
          kind = "file";
        }
      }
    }
    if (!kind.empty()) {
      resp.networkError = true;
      resp.errorReason = kind;
      resp.status = kind == "file" ? status : 0;
      resp.body.clear();
      log("http: request failed (" + kind + ")");
    }
    if (p.file && resp.downloadPath.empty()) p.file->cancelWriting();
    p.file.reset();         // removes the temporary file of an uncommitted download
    retire(r, p.handlers);  // deleted once its finished signal has been handled
    if (p.done) p.done(resp);
  }

  void cancel(uint64_t id) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    Pending p = std::move(it->second);
    pending.erase(it);
    if (p.file) p.file->cancelWriting();
    p.file.reset();
    if (p.reply) {
      QObject* handlers = p.handlers;
      QObject::disconnect(p.reply, nullptr, handlers, nullptr);  // aborting finishes it: not for us
      p.reply->abort();
      retire(p.reply, handlers);
    }
  }

  ~Impl() {
    while (!pending.empty()) cancel(pending.begin()->first);
    // The manager deletes the replies it still has (finished ones waiting for their deletion)
    // before it stops its network thread. Inside a reply's handler (a completion destroying the
    // client) that reply is still in use: the manager, and the reply with it, then go once the
    // handler has returned.
    if (!tHandling.empty()) nam.release()->deleteLater();
  }
};

QtHttpClient::QtHttpClient(std::function<void(const std::string&)> console, HttpLimits limits)
    : impl_(std::make_shared<Impl>()) {
  impl_->console = std::move(console);
  impl_->limits = limits;
  // Each redirect is checked in send(): the request carries the user's token or the envelope.
  impl_->nam->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QtHttpClient::~QtHttpClient() = default;

int QtHttpClient::inFlight() const {
  return static_cast<int>(impl_->pending.size());
}

uint64_t QtHttpClient::mark() const {
  return impl_->nextId;
}

int QtHttpClient::inFlightSince(uint64_t mark) const {
  auto from = impl_->pending.lower_bound(mark);
  return static_cast<int>(std::distance(from, impl_->pending.end()));
}

Handle QtHttpClient::send(HttpRequest request, CompletionFn done, ProgressFn progress) {
  Impl* impl = impl_.get();
  uint64_t id = impl->nextId++;
  std::weak_ptr<Impl> weak = impl_;
  Handle handle([weak, id] {
    if (auto i = weak.lock()) i->cancel(id);
  });

  QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(request.url), QUrl::StrictMode);
  if (!allowedAddress(url)) {
    // Reported on the next turn of the loop, like every other completion.
    impl->log("http: request failed (bad address)");
    QTimer::singleShot(0, impl->nam.get(), [weak, id, done = std::move(done)] {
      auto i = weak.lock();
      if (!i || !i->pending.count(id)) return;
      i->pending.erase(id);
      HttpResponse r;
      r.networkError = true;
      r.errorReason = "bad address";
      done(r);
    });
    impl->pending[id] = Pending{};
    return handle;
  }

  QNetworkRequest req(url);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  bool hasContentType = false;
  for (auto& [name, value] : request.headers) {
    req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (QByteArray::fromStdString(name).compare("content-type", Qt::CaseInsensitive) == 0)
      hasContentType = true;
  }

  QNetworkReply* reply;
  if (request.method == HttpRequest::Method::Post) {
    if (!hasContentType)
      req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    reply = impl->nam->post(req, QByteArray::fromStdString(request.body));
  } else {
    reply = impl->nam->get(req);
  }

  Pending& p = impl->pending[id];
  p.reply = reply;
  p.url = url;
  p.done = std::move(done);
  p.progress = std::move(progress);
  p.downloadPath = request.downloadPath;
  p.maxBytes = p.downloadPath.empty() ? impl->limits.maxReplyBytes : impl->limits.maxDownloadBytes;

  // Every handler marks its reply as handled: what it calls may abort the reply (which finishes
  // it there and then) and a completion may destroy the client.
  auto* handlers = new QObject(reply);
  p.handlers = handlers;
  QObject::connect(reply, &QNetworkReply::finished, handlers, [impl, id, reply] {
    Handling h(reply);
    impl->finish(id);
  });
  QObject::connect(reply, &QNetworkReply::readyRead, handlers, [impl, id, reply] {
    Handling h(reply);
    impl->take(id);
  });
  // A length announced past the limit stops the transfer before its body comes.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, handlers, [impl, id, reply] {
    Handling h(reply);
    auto it = impl->pending.find(id);
    if (it == impl->pending.end()) return;
    QVariant length = it->second.reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > it->second.maxBytes)
      Impl::abortFor(it->second, "too large");
  });
  QObject::connect(reply, &QNetworkReply::redirected, handlers, [impl, id, reply](const QUrl& target) {
    Handling h(reply);
    auto it = impl->pending.find(id);
    if (it == impl->pending.end()) return;
    Pending& d = it->second;
    QUrl to = d.url.resolved(target);
    if (!allowedAddress(to) || !Impl::redirectAllowed(d.url, to)) {
      Impl::abortFor(d, "redirect");
      return;
    }
    d.url = to;
    d.body.clear();
    d.received = 0;
    emit d.reply->redirectAllowed();
  });
  QObject::connect(reply, &QNetworkReply::uploadProgress, handlers,
                   [impl, id, reply](qint64 sent, qint64 total) {
                     Handling h(reply);
                     auto it = impl->pending.find(id);
                     if (it == impl->pending.end()) return;
                     it->second.moved();
                     if (!it->second.progress || total <= 0) return;
                     auto fn = it->second.progress;  // the callback may cancel the request
                     fn(sent, total);
                   });

  auto* timer = new QTimer(handlers);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, handlers, [impl, id, reply] {
    Handling h(reply);
    auto it = impl->pending.find(id);
    if (it != impl->pending.end()) Impl::abortFor(it->second, "timeout");  // emits finished
  });
  p.timer = timer;
  p.stallTimer = request.timeoutMs <= 0;
  int64_t ms = p.stallTimer ? impl->limits.stallTimeoutMs : request.timeoutMs;
  timer->start(static_cast<int>(std::clamp<int64_t>(ms, 1, INT32_MAX)));
  if (p.stallTimer && request.deadline) {
    auto* deadline = new QTimer(handlers);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, handlers, [impl, id, reply] {
      Handling h(reply);
      auto it = impl->pending.find(id);
      if (it != impl->pending.end()) Impl::abortFor(it->second, "timeout");
    });
    const int64_t total = std::max(impl->limits.deadlineMs, impl->limits.stallTimeoutMs);
    deadline->start(static_cast<int>(std::clamp<int64_t>(total, 1, INT32_MAX)));
  }
  return handle;
}

}  // namespace qv
