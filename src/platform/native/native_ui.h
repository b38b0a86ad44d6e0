#pragma once
// The native interface elements of the phone, drawn by our layer in the platform's look: text
// fields with the keyboard focus and the on-screen keyboard, alerts, and the activity indicator.
//
// One NativeUI per stage. It lays its layers into Stage::nativeLayer() (fields, then the keyboard
// panel, the activity indicator and the alerts, bottom to top) and listens to the stage's keys:
// while a field holds the keyboard focus, printable keys type into it, "enter" submits it and
// "backspace" deletes its last character. While an alert shows, it takes every key ("back" closes
// the top alert, reported as button -1) and every touch beneath it.
//
// The keyboard panel, of keyboardHeight() content points, rises from the bottom of the visible
// screen when a field takes the focus and falls when the focus is taken away; keyboardTop() is its
// top edge at the moment.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "platform/loop/event_loop.h"
#include "platform/native/text_field.h"

namespace qv {

class Alert;
class ActivityIndicator;
class KeyboardPanel;

class NativeUI {
 public:
  static constexpr float kDefaultKeyboardHeight = 260;
  static constexpr int64_t kKeyboardRiseMs = 250;
  static constexpr int64_t kKeyboardFallMs = 200;

  NativeUI(Stage& stage, EventLoop& loop, float keyboardHeight = kDefaultKeyboardHeight);
  ~NativeUI();
  NativeUI(const NativeUI&) = delete;
  NativeUI& operator=(const NativeUI&) = delete;

  // Text fields. The caller owns the field; destroying it removes it.
  std::unique_ptr<TextField> newTextField(TextFieldOptions options);
  // Gives the keyboard focus to `field`, or takes it away with null.
  void setKeyboardFocus(TextField* field);
  TextField* keyboardFocus() const { return focus_; }
  // Whether `field` is a field of this NativeUI that still exists (a kept pointer may outlive it).
  bool hasField(const TextField* field) const;

  // The on-screen keyboard.
  float keyboardHeight() const { return keyboardHeight_; }
  void setKeyboardHeight(float h);
  // True while a field holds the focus (the panel is up or rising).
  bool isKeyboardShown() const { return focus_ != nullptr; }
  // The panel's top edge in content coordinates now: the visible bottom when it is down.
  float keyboardTop() const;
  const std::shared_ptr<KeyboardPanel>& keyboardPanel() const { return panel_; }

  // Alerts: `onComplete` gets the index of the pressed button (-1 when "back" closed it) after the
  // alert has gone. Returns an id for cancelAlert, which closes without calling back.
  int showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                std::function<void(int)> onComplete = nullptr);
  void cancelAlert(int id);
  size_t alertCount() const { return alerts_.size(); }
  // The topmost alert, or null.
  std::shared_ptr<Alert> topAlert() const;

  // The activity indicator.
  void setActivityIndicator(bool on);
  bool isActivityIndicatorOn() const { return static_cast<bool>(indicator_); }

 private:
  friend class TextField;
  struct AlertEntry {
    int id;
    std::shared_ptr<Alert> view;
    std::function<void(int)> onComplete;
  };
  bool onKey(const KeyEvent& e);
  bool onAlertKey(const KeyEvent& e);
  void finishAlert(int id, int button, bool notify);
  void moveKeyboard(bool up);
  void fieldGone(TextField* field);
  void returnKeyChanged(TextField* field);

  Stage& stage_;
  EventLoop& loop_;
  float keyboardHeight_;
  GroupPtr layer_, fields_, keyboard_, indicatorLayer_, alertsLayer_;
  std::vector<TextField*> allFields_;
  TextField* focus_ = nullptr;
  std::shared_ptr<KeyboardPanel> panel_;
  bool panelUp_ = false;
  Handle panelMove_;
  std::vector<AlertEntry> alerts_;
  int nextAlertId_ = 1;
  Handle keyListener_, alertKeyListener_;
  std::shared_ptr<ActivityIndicator> indicator_;
};

}  // namespace qv
