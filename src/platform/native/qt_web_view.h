#pragma once
// The window host's web views on Qt WebEngine: each view is a QWebEngineView child of the host's
// widget, laid over the painted stage at its rectangle. The web engine starts with the first view
// (nothing of it is made before), in an off-the-record profile that keeps nothing on disk and lets
// no page read local files. Running as root, the engine's sandbox is turned off
// (QTWEBENGINE_DISABLE_SANDBOX=1, as Chromium refuses to start sandboxed as root).
#include <functional>
#include <memory>

#include "platform/native/web_view.h"

class QWidget;
class QRectF;

namespace qv {

class QtWebViews final : public WebViewFactory {
 public:
  // `toWidget` maps a rectangle in content points to the parent widget's coordinates.
  QtWebViews(QWidget& parent, std::function<QRectF(Bounds)> toWidget);
  // Views still there go first, then the engine's profile.
  ~QtWebViews() override;
  QtWebViews(const QtWebViews&) = delete;
  QtWebViews& operator=(const QtWebViews&) = delete;

  std::unique_ptr<WebView> newWebView(Bounds bounds, WebViewEvents events, bool visible = true) override;
  // Whether the web engine was started (a first view was made).
  bool engineStarted() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qv
