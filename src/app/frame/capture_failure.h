#pragma once
// A capture or pick that failed (the camera could not take the picture or record, the picture
// could not be written, the chosen file is no picture): the reason goes to the console and into
// the platform's alert, and the screen stays as it was. A cancel by the user is silent.
#include <string>

namespace qv::app {

class Frame;

inline constexpr const char* kCameraErrorTitle = "Camera Error";
inline constexpr const char* kPhotoLibraryErrorTitle = "Photo Library Error";

void showCaptureFailure(Frame& frame, const std::string& title, const std::string& reason);

}  // namespace qv::app
