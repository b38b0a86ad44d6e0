#include "platform/native/native_ui.h"

#include <algorithm>

#include "platform/native/activity_indicator.h"
#include "platform/native/alert.h"
#include "platform/native/keyboard_panel.h"
#include "platform/native/text_editing.h"
#include "platform/widgets/tween.h"

namespace qv {

NativeUI::NativeUI(Stage& stage, EventLoop& loop, float keyboardHeight)
    : stage_(stage), loop_(loop), keyboardHeight_(std::max(40.f, keyboardHeight)) {
  layer_ = stage_.nativeLayer()->add<Group>();
  layer_->name = "nativeUI";
  fields_ = layer_->add<Group>();
  keyboard_ = layer_->add<Group>();
  indicatorLayer_ = layer_->add<Group>();
  alertsLayer_ = layer_->add<Group>();
  Bounds vis = stage_.visibleBounds();
  panel_ = KeyboardPanel::make(vis.width(), keyboardHeight_);
  // Starts at the visible bottom and hidden, so the first rise comes from the screen's edge.
  panel_->setPosition(vis.xMin, vis.yMax);
  panel_->setVisible(false);
  keyboard_->insert(panel_);
  keyListener_ = stage_.addKeyListener([this](const KeyEvent& e) { return onKey(e); });
}

NativeUI::~NativeUI() {
  keyListener_.cancel();
  alertKeyListener_.cancel();
  // Callers own the fields, which may outlive this object. The focused one is told first, which
  // stops its blink timer.
  for (TextField* f : allFields_) {
    if (f == focus_) f->focusChanged(false);
    f->detach();
  }
  layer_->removeSelf();
}

std::unique_ptr<TextField> NativeUI::newTextField(TextFieldOptions options) {
  std::unique_ptr<TextField> f(new TextField(*this, loop_, std::move(options)));
  fields_->insert(f->view());
  allFields_.push_back(f.get());
  return f;
}

void NativeUI::setKeyboardFocus(TextField* field) {
  if (field && (field->ui_ != this || field->removed())) field = nullptr;
  if (field == focus_) return;
  TextField* old = std::exchange(focus_, field);
  if (old) old->focusChanged(false);
  if (field) {
    field->focusChanged(true);
    panel_->setLayout(field->isNumeric() ? KeyboardLayout::Number : KeyboardLayout::Letters);
    panel_->setReturnKeyLabel(field->returnKeyLabel());
    if (!panelUp_) moveKeyboard(true);
  } else if (panelUp_) {
    moveKeyboard(false);
  }
}

void NativeUI::fieldGone(TextField* field) {
  allFields_.erase(std::remove(allFields_.begin(), allFields_.end(), field), allFields_.end());
  if (focus_ == field) {
    focus_ = nullptr;
    if (panelUp_) moveKeyboard(false);
  }
}

void NativeUI::returnKeyChanged(TextField* field) {
  if (field == focus_) panel_->setReturnKeyLabel(field->returnKeyLabel());
}

void NativeUI::setKeyboardHeight(float h) {
  keyboardHeight_ = std::max(40.f, h);
  bool up = panelUp_;
  float y = panel_->y();
  bool shown = panel_->isVisible();
  panel_->removeSelf();
  Bounds vis = stage_.visibleBounds();
  panel_ = KeyboardPanel::make(vis.width(), keyboardHeight_, panel_->layout());
  panel_->setPosition(vis.xMin, y);
  panel_->setVisible(shown);
  if (focus_) panel_->setReturnKeyLabel(focus_->returnKeyLabel());
  keyboard_->insert(panel_);
  if (up) moveKeyboard(true);
}

float NativeUI::keyboardTop() const {
  return panel_->isVisible() ? panel_->y() : stage_.visibleBounds().yMax;
}

void NativeUI::moveKeyboard(bool up) {
  panelUp_ = up;
  Bounds vis = stage_.visibleBounds();
  float target = up ? vis.yMax - keyboardHeight_ : vis.yMax;
  panel_->setX(vis.xMin);
  panel_->setVisible(true);
  KeyboardPanel* panel = panel_.get();
  // Starts from the panel's present y, so a change of direction halfway goes on from there. The
  // panel is hidden at the end of a fall, not before, to keep the slide in view.
  panelMove_ = tween(
      loop_, panel->y(), target, up ? kKeyboardRiseMs : kKeyboardFallMs, easing::outCubic,
      [panel](float v) { panel->setY(v); },
      [panel, up] {
        if (!up) panel->setVisible(false);
      });
}

bool NativeUI::onKey(const KeyEvent& e) {
  if (!focus_) return false;
  bool down = e.phase == KeyPhase::Down;
  if (e.keyName == "enter") {
    // The listener called by submit() may destroy the field, so focus_ is not used afterwards.
    if (down) focus_->submit();
    return true;
  }
  if (e.keyName == "backspace") {
    if (down) focus_->deleteBackward();
    return true;
  }
  // Asks just whether the key is printable. The field applies its own numeric rule in type(), so a
  // letter sent to a numeric field is taken but types nothing.
  if (typedText(e.keyName, false).empty()) return false;
  if (down) focus_->type(e.keyName);
  return true;
}

int NativeUI::showAlert(const std::string& title, const std::string& message,
                        std::vector<std::string> buttons, std::function<void(int)> onComplete) {
  int id = nextAlertId_++;
  // The button callback carries the id, as positions in alerts_ shift when other alerts close.
  auto view = Alert::make(title, message, std::move(buttons), stage_.visibleBounds(),
                          [this, id](int button) { finishAlert(id, button, true); });
  alertsLayer_->insert(view);
  alerts_.push_back(AlertEntry{id, view, std::move(onComplete)});
  if (!alertKeyListener_)
    alertKeyListener_ = stage_.addKeyListener([this](const KeyEvent& e) { return onAlertKey(e); });
  return id;
}

void NativeUI::cancelAlert(int id) {
  finishAlert(id, -1, false);
}

std::shared_ptr<Alert> NativeUI::topAlert() const {
  return alerts_.empty() ? nullptr : alerts_.back().view;
}

// An id that is no longer listed is ignored, so closing an alert twice does nothing.
void NativeUI::finishAlert(int id, int button, bool notify) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const AlertEntry& a) { return a.id == id; });
  if (it == alerts_.end()) return;
  // The entry leaves the list before onComplete runs, so the callback can show or cancel alerts
  // without disturbing an iterator in use here.
  AlertEntry entry = std::move(*it);
  alerts_.erase(it);
  entry.view->removeSelf();
  if (alerts_.empty()) alertKeyListener_.cancel();
  if (notify && entry.onComplete) entry.onComplete(button);
}

bool NativeUI::onAlertKey(const KeyEvent& e) {
  if (alerts_.empty()) return false;
  // Closes on Up: the last alert takes this listener with it, so closing on Down would leave the
  // Up to other listeners.
  if (e.keyName == "back" && e.phase == KeyPhase::Up) finishAlert(alerts_.back().id, -1, true);
  return true;
}

void NativeUI::setActivityIndicator(bool on) {
  if (on && !indicator_) {
    indicator_ = ActivityIndicator::make(loop_, stage_.visibleBounds());
    indicatorLayer_->insert(indicator_);
  } else if (!on && indicator_) {
    indicator_->removeSelf();
    indicator_.reset();
  }
}

bool NativeUI::hasField(const TextField* field) const {
  // Compares addresses without following the pointer, so a destroyed field can be asked about.
  return field && std::find(allFields_.begin(), allFields_.end(), field) != allFields_.end();
}

}  // namespace qv
