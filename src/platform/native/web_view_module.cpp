#include "platform/native/web_view_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRectF>
#include <QStringList>
#include <string>

#include "platform/system/console.h"

namespace qv {

namespace {

// A view without an engine: it shows nothing and loads nothing.
class NoWebView final : public WebView {
 public:
  explicit NoWebView(Bounds bounds) : bounds_(bounds) {}
  bool load(const std::string&) override { return false; }
  void setBounds(Bounds b) override { bounds_ = b; }
  Bounds bounds() const override { return bounds_; }

 private:
  Bounds bounds_;
};

// The two warnings the web engine gives when it is loaded after the application object was made,
// which is how this module is meant to be loaded (its GL set-up is done by the module itself).
QtMessageHandler gPreviousHandler = nullptr;
void quietLateLoad(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
      message.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts must be set before")))
    return;
  if (gPreviousHandler) gPreviousHandler(type, context, message);
}

// Where the module may be: beside the program, then where this build put it.
QStringList modulePaths() {
  QStringList paths;
  if (QCoreApplication::instance())
    paths << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QV_WEB_VIEW_MODULE_NAME));
  paths << QStringLiteral(QV_WEB_VIEW_MODULE_PATH);
  paths.removeDuplicates();
  return paths;
}

}  // namespace

WebViewModule::WebViewModule(QWidget& parent, std::function<QRectF(Bounds)> toWidget)
    : parent_(parent), toWidget_(std::move(toWidget)) {}

WebViewModule::~WebViewModule() = default;

bool WebViewModule::load() {
  if (tried_) return engine_ != nullptr;
  tried_ = true;
  std::string why = "not found";
  gPreviousHandler = qInstallMessageHandler(quietLateLoad);
  struct Restore {
    ~Restore() { qInstallMessageHandler(gPreviousHandler); }
  } restore;
  for (const QString& path : modulePaths()) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary library(path);
    // The engine's threads and exit handlers outlive any unload: the module stays for the process.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
      why = library.errorString().toStdString();
      continue;
    }
    auto make = reinterpret_cast<MakeWebViewEngine>(library.resolve(kMakeWebViewEngine));
    if (!make) {
      why = path.toStdString() + " has no " + kMakeWebViewEngine;
      continue;
    }
    engine_.reset(make(parent_, toWidget_));
    if (engine_) return true;
  }
  consoleLine("web view: the web engine module could not be loaded (" + why + "); web pages stay empty");
  return false;
}

std::unique_ptr<WebView> WebViewModule::newWebView(Bounds bounds, WebViewEvents events, bool visible) {
  if (!load()) return std::make_unique<NoWebView>(bounds);
  return engine_->newWebView(bounds, std::move(events), visible);
}

}  // namespace qv
