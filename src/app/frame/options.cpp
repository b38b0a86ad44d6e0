/*
 * Keeps two small JSON documents, the options and the keyboard line, in the documents directory
 * and their values in the frame. Unusable options are replaced by the defaults, which are written
 * back, while an unusable keyboard line just leaves the height absent. The keyboard line is
 * checked against `frame.look`, so the layout must be set before the height is read or saved.
 */
#include "app/frame/options.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kOptionKeys[] = {"alwaysLaunchLoginScreen", "saveUsernameAndPassword",
                                       "appNotificationSound", "appNotificationVibrate",
                                       "debugClearMemoryOnUploadSelection"};

std::string documentsFile(Frame& frame, const char* name) {
  return frame.platform.directories.pathFor(name, BaseDir::Documents);
}

}  // namespace

json defaultGlobalOptions() {
  return json{{"alwaysLaunchLoginScreen", 0},
              {"saveUsernameAndPassword", 1},
              {"appNotificationSound", 0},
              {"appNotificationVibrate", 1},
              {"debugClearMemoryOnUploadSelection", 0}};
}

bool optionOn(const Frame& frame, const std::string& key) {
  // A stored 1.0 also compares equal to 1, but `true` and "1" are not numbers and count as off.
  auto it = frame.options.globalOptions.find(key);
  return it != frame.options.globalOptions.end() && it->is_number() && *it == 1;
}

void readGlobalOptions(Frame& frame) {
  std::string path = documentsFile(frame, kOptionsFile);
  if (files::exists(path)) {
    if (auto stored = readJsonFile(path); stored && stored->is_object()) {
      // Starts from an empty object, so a key that the file lacks does not keep its value from an
      // earlier read.
      frame.options.globalOptions = json::object();
      for (const char* key : kOptionKeys)
        if (auto it = stored->find(key); it != stored->end()) frame.options.globalOptions[key] = *it;
      return;
    }
  }
  frame.options.globalOptions = defaultGlobalOptions();
  saveGlobalOptions(frame);
}

void saveGlobalOptions(Frame& frame) {
  if (!writeJsonFile(documentsFile(frame, kOptionsFile), frame.options.globalOptions) &&
      frame.platform.console)
    frame.platform.console("options: the options file could not be written");
}

KeyboardLineRange keyboardLineRange(const Frame& frame) {
  // y grows downwards, so `highest` is the smaller number: a `contentTop` of 20 gives 60.
  return {frame.look.contentTop + kKeyboardLineMinBelowContentTop, frame.look.screen.bottom};
}

bool keyboardLineOnScreen(const Frame& frame, double line) {
  const KeyboardLineRange r = keyboardLineRange(frame);
  return line >= r.highest && line <= r.lowest;
}

void readKeyboardHeight(Frame& frame) {
  // Cleared first, so that each early way out leaves the height absent.
  frame.keyboard.keyboardHeight.reset();
  auto stored = readJsonFile(documentsFile(frame, kKeyboardHeightFile));
  if (!stored || !stored->is_object()) return;
  if (auto it = stored->find("keyboardHeight"); it != stored->end() && it->is_number()) {
    const double line = it->get<double>();
    if (keyboardLineOnScreen(frame, line)) frame.keyboard.keyboardHeight = line;
  }
}

bool saveKeyboardHeight(Frame& frame, double line) {
  const bool written =
      writeJsonFile(documentsFile(frame, kKeyboardHeightFile), Json{{"keyboardHeight", line}});
  // Memory follows the file, not `line`: a line off the screen is written, yet reads back as
  // absent.
  readKeyboardHeight(frame);
  return written;
}

}  // namespace qv::app
