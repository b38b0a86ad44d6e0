#include "app/frame/capture_failure.h"

#include "app/frame/frame.h"

namespace qv::app {

void showCaptureFailure(Frame& frame, const std::string& title, const std::string& reason) {
  frame.platform.console(title + ": " + reason);
  frame.platform.native.showAlert(title, reason, {"OK"});
}

}  // namespace qv::app
