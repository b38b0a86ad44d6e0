#pragma once
// The window host's web views on Qt WebEngine: each view is a QWebEngineView child of the host's
// widget, laid over the painted stage at its rectangle. The web engine starts with the first view
// (nothing of it is made before), in an off-the-record profile that keeps nothing on disk and lets
// no page read local files. Running as root, the engine's sandbox is turned off
// (QTWEBENGINE_DISABLE_SANDBOX=1, as Chromium refuses to start sandboxed as root).
// This is the web view module's code (web_view_module.h): the program loads it with its first view.
#include <functional>
#include <memory>

#include "platform/native/web_view_module.h"

class QWidget;
class QRectF;

namespace qv {

class QtWebViews final : public WebViewEngine {
 public:
  // `toWidget` maps a rectangle in content points to the parent widget's coordinates.
  QtWebViews(QWidget& parent, std::function<QRectF(Bounds)> toWidget);
  // Views still there go first, then the engine's profile.
  ~QtWebViews() override;
  QtWebViews(const QtWebViews&) = delete;
  QtWebViews& operator=(const QtWebViews&) = delete;

  std::unique_ptr<WebView> newWebView(Bounds bounds, WebViewEvents events, bool visible = true) override;
  bool engineStarted() const override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qv
