#pragma once
// The window host: a Qt widget that plays the phone's screen at a window scale. The mouse and a
// touch screen become touches, physical keys and input-method text become key events (Escape is
// the Android back key), minimising and restoring the window suspend and resume the app, and
// closing it closes the app (Host::close: the window goes, the program ends once the exit work is
// done). A vibration shakes the content briefly.
#include <memory>

#include "platform/host/host_core.h"

class QWidget;

namespace qv {

class QtLoopDriver;
class PhoneWidget;
class WebViewModule;
class ExitSignals;

class WindowHost final : public CoreHost {
 public:
  explicit WindowHost(const HostOptions& options);
  ~WindowHost() override;

  void start() override;
  int run() override;
  void quit(int code = 0) override;
  // What the window shows on the screen, as the display server has it.
  bool snapshot(const std::string& path, std::string* error = nullptr) override;

  // Web views on Qt WebEngine, children of the window; the engine's module is loaded and the
  // engine started with the first view.
  WebViewFactory& webViews() override;
  bool webEngineStarted() const;

  FileChooser& fileChooser() override;
  bool showsWindow() const override { return true; }
  QWidget* widget() const;
  // Frames drawn since the start.
  int64_t framesDrawn() const;
  // A brief shake of the content (the device's vibration).
  void shake();

 private:
  friend class PhoneWidget;
  std::unique_ptr<PhoneWidget> widget_;
  std::unique_ptr<QtLoopDriver> driver_;
  std::unique_ptr<WebViewModule> webViews_;
  std::unique_ptr<ExitSignals> signals_;
  std::unique_ptr<FileChooser> chooser_;
};

}  // namespace qv
