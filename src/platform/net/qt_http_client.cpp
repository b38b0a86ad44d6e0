#include "platform/net/qt_http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <map>

#include "platform/system/console.h"

namespace qv {

namespace {

struct Pending {
  QNetworkReply* reply = nullptr;
  std::unique_ptr<QSaveFile> file;  // a download to 200, while it arrives
  std::string downloadPath;
  bool timedOut = false;
  bool writeFailed = false;
  CompletionFn done;
  ProgressFn progress;

  // Appends to the download's file, which the first bytes open; a failure sticks.
  void write(const QByteArray& bytes) {
    if (!file && !writeFailed) {
      file = std::make_unique<QSaveFile>(QString::fromStdString(downloadPath));
      if (!file->open(QIODevice::WriteOnly)) writeFailed = true;
    }
    if (!writeFailed && !bytes.isEmpty() && file->write(bytes) != bytes.size()) writeFailed = true;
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

}  // namespace

struct QtHttpClient::Impl {
  QNetworkAccessManager nam;
  std::function<void(const std::string&)> console;
  std::map<uint64_t, Pending> pending;
  uint64_t nextId = 1;

  void log(const std::string& line) {
    if (console)
      console(line);
    else
      consoleLine(line);
  }

  void finish(uint64_t id) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    Pending p = std::move(it->second);
    pending.erase(it);

    HttpResponse resp;
    QNetworkReply* r = p.reply;
    int status = statusOf(r);
    std::string kind = p.timedOut ? "timeout" : failureKind(r->error(), status);
    if (kind.empty()) {
      resp.status = status;
      if (p.downloadPath.empty() || status != 200) {
        resp.body = r->readAll().toStdString();
      } else {
        p.write(r->readAll());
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
    p.file.reset();  // removes the temporary file of an uncommitted download
    // The reply must not die with the manager while its own signal runs (the completion may
    // destroy the client).
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    r->setParent(nullptr);
    r->deleteLater();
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
      QObject::disconnect(p.reply, nullptr, nullptr, nullptr);
      p.reply->abort();
      p.reply->setParent(nullptr);
      p.reply->deleteLater();
    }
  }

  ~Impl() {
    while (!pending.empty()) cancel(pending.begin()->first);
  }
};

QtHttpClient::QtHttpClient(std::function<void(const std::string&)> console) : impl_(std::make_shared<Impl>()) {
  impl_->console = std::move(console);
  // Redirects are followed only where they keep the transport as safe (never https -> http).
  impl_->nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpClient::~QtHttpClient() = default;

int QtHttpClient::inFlight() const { return static_cast<int>(impl_->pending.size()); }

Handle QtHttpClient::send(HttpRequest request, CompletionFn done, ProgressFn progress) {
  Impl* impl = impl_.get();
  uint64_t id = impl->nextId++;
  std::weak_ptr<Impl> weak = impl_;
  Handle handle([weak, id] {
    if (auto i = weak.lock()) i->cancel(id);
  });

  QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(request.url), QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || (url.scheme() != "https" && url.scheme() != "http")) {
    // Reported on the next turn of the loop, like every other completion.
    impl->log("http: request failed (bad address)");
    QTimer::singleShot(0, &impl->nam, [weak, id, done = std::move(done)] {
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
  bool hasContentType = false;
  for (auto& [name, value] : request.headers) {
    req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (QByteArray::fromStdString(name).compare("content-type", Qt::CaseInsensitive) == 0) hasContentType = true;
  }

  QNetworkReply* reply;
  if (request.method == HttpRequest::Method::Post) {
    if (!hasContentType) req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    reply = impl->nam.post(req, QByteArray::fromStdString(request.body));
  } else {
    reply = impl->nam.get(req);
  }

  Pending& p = impl->pending[id];
  p.reply = reply;
  p.done = std::move(done);
  p.progress = std::move(progress);
  p.downloadPath = request.downloadPath;

  QObject::connect(reply, &QNetworkReply::finished, reply, [impl, id] { impl->finish(id); });
  if (p.progress) {
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [impl, id](qint64 sent, qint64 total) {
      auto it = impl->pending.find(id);
      if (it == impl->pending.end() || total <= 0) return;
      auto fn = it->second.progress;  // the callback may cancel the request
      fn(sent, total);
    });
  }
  if (!p.downloadPath.empty()) {
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [impl, id] {
      auto it = impl->pending.find(id);
      if (it == impl->pending.end()) return;
      Pending& d = it->second;
      if (statusOf(d.reply) != 200) return;  // kept in the reply; read as the body at the end
      d.write(d.reply->readAll());
    });
  }
  if (request.timeoutMs > 0) {
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [impl, id] {
      auto it = impl->pending.find(id);
      if (it == impl->pending.end()) return;
      it->second.timedOut = true;
      it->second.reply->abort();  // emits finished
    });
    timer->start(static_cast<int>(std::min<int64_t>(request.timeoutMs, INT32_MAX)));
  }
  return handle;
}

}  // namespace qv
