#pragma once
// The window host's web views, loaded on first use: Qt WebEngine (with Qt Quick and Qml under it)
// is a heavy set of libraries only the web view needs, so it lives in a module of its own
// (qt_web_view.cpp) that the program loads when its first web view is made. A start that makes
// no web view maps none of those libraries.
//
// The module is looked for beside the program first (an installed layout), then where the build
// put it. When it cannot be loaded, a console line says why and every view made is an empty one
// whose loads fail; nothing else of the program is affected.
#include <functional>
#include <memory>

#include "platform/native/web_view.h"

class QWidget;
class QRectF;

namespace qv {

// What the module makes: the web views and whether their engine has started.
class WebViewEngine : public WebViewFactory {
 public:
  // Whether the web engine was started (a first view was made).
  virtual bool engineStarted() const = 0;
};

// The module's one entry point, a C function of this name and type.
using MakeWebViewEngine = WebViewEngine* (*)(QWidget& parent, std::function<QRectF(Bounds)> toWidget);
inline constexpr const char* kMakeWebViewEngine = "qvMakeWebViewEngine";

class WebViewModule final : public WebViewFactory {
 public:
  // `toWidget` maps a rectangle in content points to the parent widget's coordinates.
  WebViewModule(QWidget& parent, std::function<QRectF(Bounds)> toWidget);
  // The engine's views and profile go; the module itself stays mapped (a web engine is never
  // unloaded from a running process).
  ~WebViewModule() override;
  WebViewModule(const WebViewModule&) = delete;
  WebViewModule& operator=(const WebViewModule&) = delete;

  // Loads the module with the first call.
  std::unique_ptr<WebView> newWebView(Bounds bounds, WebViewEvents events, bool visible = true) override;
  bool engineStarted() const { return engine_ && engine_->engineStarted(); }
  // Whether the module is mapped (a first view was asked for and the module was found).
  bool loaded() const { return engine_ != nullptr; }

 private:
  bool load();

  QWidget& parent_;
  std::function<QRectF(Bounds)> toWidget_;
  std::unique_ptr<WebViewEngine> engine_;
  bool tried_ = false;
};

}  // namespace qv
