#pragma once
// The options record and its file "globalOptions_104.json", and the keyboard height file
// "keyboardHeight.json", both in the documents directory.
//
// The options are `alwaysLaunchLoginScreen`, `saveUsernameAndPassword`, `appNotificationSound`,
// `appNotificationVibrate` and `debugClearMemoryOnUploadSelection`, each 0 or 1. A key that the
// file lacks stays absent and so counts as off; only the number 1 means on.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv {
class TextField;
}

namespace qv::app {

class Frame;

// The options record: absent keys stay absent; only the number 1 means on (see optionOn).
struct OptionsState {
  nlohmann::json globalOptions = nlohmann::json::object();
};

// The keyboard: its stored height, and the text field that holds the keyboard focus (a screen
// sets it when it gives a field the focus and clears it when it takes the focus away; resuming
// the app gives the focus back to it).
struct KeyboardState {
  std::optional<double> keyboardHeight;
  TextField* keyboardFocusedObject = nullptr;
};

// The five options with their defaults (0, 1, 0, 1, 0).
nlohmann::json defaultGlobalOptions();

// Whether option `key` is on: its value is the number 1.
bool optionOn(const Frame& frame, const std::string& key);

// Fills `globalOptions` from the file (the five keys it holds, nothing else), or, when the file
// is missing or is not a JSON object, takes the defaults and writes them at once.
void readGlobalOptions(Frame& frame);

// Writes the whole `globalOptions` record to the file. When it cannot be written, the options in
// memory stay in force.
void saveGlobalOptions(Frame& frame);

// The keyboard line (the content y just above the on-screen keyboard) must leave the screen's
// bar in sight: from `contentTop` + 40 down to `screen.bottom`.
inline constexpr double kKeyboardLineMinBelowContentTop = 40;
// That range, and whether a line lies in it.
struct KeyboardLineRange {
  double highest, lowest;
};
KeyboardLineRange keyboardLineRange(const Frame& frame);
bool keyboardLineOnScreen(const Frame& frame, double line);

// Sets `keyboardHeight` from the file's `keyboardHeight` number; absent when the file is
// missing, is not a JSON object, holds no number under that key or a line off the screen (so the
// keyboard adjustment runs again).
void readKeyboardHeight(Frame& frame);
// Writes `line` as the file's `keyboardHeight` (replacing the file), then readKeyboardHeight;
// false when the file could not be written.
bool saveKeyboardHeight(Frame& frame, double line);

}  // namespace qv::app
