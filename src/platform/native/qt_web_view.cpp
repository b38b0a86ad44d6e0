#include "platform/native/qt_web_view.h"

#include <unistd.h>

#include <QPointer>
#include <QRectF>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <vector>

// The web engine's own set-up of the OpenGL context its views share. Linked into a program, the
// engine runs it when the application object is made; loaded later, as this module is, it is
// left to the loader (Qt's advice is to set the shared contexts before the application, which
// would make a GL context at every start, web view or not).
namespace QtWebEngineCore {
void initialize();
}

namespace qv {

namespace {

WebNavigation kindOf(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
      return WebNavigation::Load;
    case QWebEnginePage::NavigationTypeLinkClicked:
      return WebNavigation::Link;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return WebNavigation::Form;
    case QWebEnginePage::NavigationTypeRedirect:
      return WebNavigation::Redirect;
    default:
      return WebNavigation::Other;
  }
}

std::string text(const QUrl& url) {
  return url.toString(QUrl::FullyEncoded).toStdString();
}

// What a view's page and its owner share; the owner's side empties it when it drops the view, so
// that a signal the engine delivers afterwards finds no one to call.
struct ViewState {
  WebViewEvents events;
  bool gone = false;
  // The owner's load() was asked about already: its typed navigation goes ahead unasked.
  bool ownLoadAsked = false;
};

class GuardedPage final : public QWebEnginePage {
 public:
  GuardedPage(QWebEngineProfile* profile, std::shared_ptr<ViewState> state, QObject* parent)
      : QWebEnginePage(profile, parent), state_(std::move(state)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    std::string address = text(url);
    // Frames of the page are not the owner's business, but follow the scheme rule too.
    if (!isMainFrame) return isWebUrl(address);
    if (state_->gone) return false;
    if (type == NavigationTypeTyped && state_->ownLoadAsked) {
      state_->ownLoadAsked = false;
      return isWebUrl(address);
    }
    std::shared_ptr<ViewState> keep = state_;
    WebViewEvents events = keep->events;  // the owner may drop the view while it answers
    bool allowed = allowNavigation(events, WebUrlRequest{address, kindOf(type)});
    return allowed && !keep->gone;
  }

 private:
  std::shared_ptr<ViewState> state_;
};

}  // namespace

struct QtWebViews::Impl {
  QPointer<QWidget> parent;
  std::function<QRectF(Bounds)> toWidget;
  QPointer<QWebEngineProfile> profile;  // made with the first view
  std::vector<QPointer<QWebEngineView>> views;

  void startEngine() {
    if (profile) return;
    // Chromium will not run its sandbox as root (CI runs as root).
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    profile = new QWebEngineProfile(parent);  // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  }

  ~Impl() {
    for (auto& v : views) delete v.data();  // pages go before their profile
    views.clear();
    delete profile.data();
  }
};

namespace {

class QtWebView final : public WebView {
 public:
  QtWebView(const std::shared_ptr<QtWebViews::Impl>& owner, Bounds bounds, WebViewEvents events, bool visible)
      : owner_(owner), state_(std::make_shared<ViewState>()), bounds_(bounds) {
    state_->events = std::move(events);
    view_ = new QWebEngineView(owner->parent);
    auto* page = new GuardedPage(owner->profile, state_, view_);
    view_->setPage(page);
    std::weak_ptr<ViewState> weak = state_;
    QObject::connect(page, &QWebEnginePage::loadFinished, view_, [weak, page](bool ok) {
      auto s = weak.lock();
      if (!s || s->gone || !ok) return;
      auto loaded = s->events.onLoaded;  // the owner may drop the view from inside
      if (loaded) loaded(text(page->url()));
    });
    // A link that asks for a new window (target "_blank", a script on a click) opens in this view,
    // asked about as a link; windows a page opens by itself are dropped.
    QObject::connect(page, &QWebEnginePage::newWindowRequested, view_,
                     [weak, page](QWebEngineNewWindowRequest& request) {
                       auto s = weak.lock();
                       if (!s || s->gone || !request.isUserInitiated()) return;
                       WebViewEvents events = s->events;
                       WebUrlRequest link{text(request.requestedUrl()), WebNavigation::Link};
                       if (!allowNavigation(events, link) || s->gone) return;
                       s->ownLoadAsked = true;
                       page->load(request.requestedUrl());
                     });
    owner->views.push_back(view_);
    place();
    if (visible) view_->show();
  }

  ~QtWebView() override {
    state_->gone = true;
    state_->events = {};
    if (view_) {
      view_->hide();
      // Not at once: this may run inside one of the view's own signals.
      view_->deleteLater();
    }
  }

  bool load(const std::string& url) override {
    if (!view_ || state_->gone) return false;
    std::shared_ptr<ViewState> keep = state_;
    WebViewEvents events = keep->events;
    if (!allowNavigation(events, WebUrlRequest{url, WebNavigation::Load}) || keep->gone || !view_)
      return false;
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || !isWebUrl(text(u))) return false;
    keep->ownLoadAsked = true;
    view_->load(u);
    return true;
  }

  void setBounds(Bounds b) override {
    bounds_ = b;
    place();
  }
  Bounds bounds() const override { return bounds_; }

 private:
  void place() {
    auto owner = owner_.lock();
    if (!view_ || !owner || !owner->toWidget) return;
    // Edges rounded to the nearest pixel, so that neighbouring rectangles share their edges.
    QRectF r = owner->toWidget(bounds_);
    view_->setGeometry(QRect(QPoint(qRound(r.left()), qRound(r.top())),
                             QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1)));
  }

  std::weak_ptr<QtWebViews::Impl> owner_;  // the host's views may go first
  std::shared_ptr<ViewState> state_;
  Bounds bounds_;
  QPointer<QWebEngineView> view_;
};

}  // namespace

QtWebViews::QtWebViews(QWidget& parent, std::function<QRectF(Bounds)> toWidget)
    : impl_(std::make_shared<Impl>()) {
  impl_->parent = &parent;
  impl_->toWidget = std::move(toWidget);
}

QtWebViews::~QtWebViews() = default;

std::unique_ptr<WebView> QtWebViews::newWebView(Bounds bounds, WebViewEvents events, bool visible) {
  impl_->startEngine();
  return std::make_unique<QtWebView>(impl_, bounds, std::move(events), visible);
}

bool QtWebViews::engineStarted() const {
  return impl_->profile != nullptr;
}

}  // namespace qv

// The module's entry point (web_view_module.h), called once, when the first view is asked for.
extern "C" __attribute__((visibility("default"))) qv::WebViewEngine* qvMakeWebViewEngine(
    QWidget& parent, std::function<QRectF(qv::Bounds)> toWidget) {
  QtWebEngineCore::initialize();
  return new qv::QtWebViews(parent, std::move(toWidget));
}
