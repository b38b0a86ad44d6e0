#pragma once
// The headless host: no window, Qt's offscreen platform; the stage is rendered to a picture or a
// PNG file on demand. With a ManualClock the caller drives the loop (tests: loop().advance());
// with the machine's clock run() drives it from Qt's loop. Tests inject touches and keys through
// the stage and system events through systemEvent(). Web views are scripted (scriptedWebViews()).
#include <QImage>
#include <memory>
#include <optional>

#include "platform/host/host_core.h"
#include "platform/native/scripted_web_view.h"

namespace qv {

class QtLoopDriver;
class ExitSignals;

class HeadlessHost final : public CoreHost {
 public:
  explicit HeadlessHost(const HostOptions& options);
  ~HeadlessHost() override;

  void start() override;
  int run() override;
  void quit(int code = 0) override;
  bool snapshot(const std::string& path, std::string* error = nullptr) override;
  WebViewFactory& webViews() override { return webViews_; }
  // The same views, for a test to script their pages.
  ScriptedWebViews& scriptedWebViews() { return webViews_; }

  // The stage as the phone's screen shows it (under the status bar), at the screen's pixel size.
  QImage render() const;
  // The code quit() was last called with, if it was (tests). quit() ends run(); without run() the
  // caller's own Qt loops are left running.
  std::optional<int> quitCode() const { return quitCode_; }
  FileChooser& fileChooser() override { return chooser_; }
  bool showsWindow() const override { return false; }
  // The chooser's scripted answers (a file, or a cancel per choice).
  ScriptedFileChooser& scriptedChooser() { return chooser_; }
  // Delivers a system event to the app's listener, as the platform would.
  void systemEvent(const std::string& type) { core_.systemEvent(type); }

 private:
  std::unique_ptr<QtLoopDriver> driver_;
  ScriptedWebViews webViews_;
  std::unique_ptr<ExitSignals> signals_;
  std::optional<int> quitCode_;
  bool running_ = false;  // run() is in Qt's loop
  ScriptedFileChooser chooser_{core_.loop};
};

}  // namespace qv
