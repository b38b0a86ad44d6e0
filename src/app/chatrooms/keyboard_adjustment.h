#pragma once
// The keyboard adjustment: the three stages in which the user drags the screen until the entry
// bar sits just above the on-screen keyboard, and the line found is saved as `keyboardHeight`
// ("keyboardHeight.json").
//
// Stage 1 dims the screen, shows the blue panel at the top with the bar moved directly under it
// and "Begin Adjustment"; stage 2 adds the arrow button that drags the panel, the bar (under a
// green strip) and the content, with "Cancel" and "Save Adjustment"; stage 3 says it is done and
// "Close" opens the keyboard where the drag left the content. Cancel (or the screen's Back at any
// stage) moves everything back to rest; a value saved in stage 3 stays.
//
// The entry bar that runs it owns it (MessageEntryBar::openKeyboard starts it while
// `keyboardHeight` has no value); it moves the bar's content group and keyboard line marker.
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"
#include "platform/loop/handle.h"
#include "platform/native/text_field.h"

namespace qv::app {

class Frame;
class HiddenEntryField;
class MessageEntryBar;

inline constexpr float kAdjustmentPanelHeight = 140;
// Stage 1 puts the bar's bottom edge this far below the status bar's bottom edge.
inline constexpr float kAdjustmentFirstLine = 180;
inline constexpr float kAdjustmentStripHeight = 40;

inline constexpr const char* kAdjustmentIntroText =
    "We need to adjust how far your screen is moved when the keyboard is open.";
inline constexpr const char* kAdjustmentDragText =
    "Use the arrow button to drag the screen down until the text field is sitting just above your "
    "keyboard.";
inline constexpr const char* kAdjustmentHighlightText = "(The text field has been highlighted in green)";
inline constexpr const char* kAdjustmentDoneText = "That's it! You're ready to chat.";
inline constexpr const char* kAdjustmentRedoText =
    "If you need to redo this setup, press the 'Reset Keyboard Adjustment' button in the settings menu.";

class KeyboardAdjustment {
 public:
  KeyboardAdjustment(Frame& frame, MessageEntryBar& bar);
  // Removes whatever of it is still shown.
  ~KeyboardAdjustment();
  KeyboardAdjustment(const KeyboardAdjustment&) = delete;
  KeyboardAdjustment& operator=(const KeyboardAdjustment&) = delete;

  void startKeyboardAdjustment();
  void showAdjustmentDragStage();
  void dragKeyboardAdjustment(const TouchEvent& e);
  void saveKeyboardAdjustment();
  void closeKeyboardAdjustment();
  void cancelKeyboardAdjustment();
  // The stage-1 hidden field goes (the keyboard's own opening has made its field).
  void dropHiddenField();
  // Whether `field` is the adjustment's hidden field.
  bool holdsFocus(const TextField* field) const;

  bool active() const { return active_; }
  int stage() const { return stage_; }
  // The keyboard line the drag has reached (the marker's bottom edge).
  float candidateLine() const { return candidate_; }

  const GroupPtr& group() const { return group_; }
  const std::shared_ptr<Rect>& dim() const { return dim_; }
  const std::shared_ptr<Rect>& panel() const { return panel_; }
  const std::shared_ptr<RoundedRect>& dragButton() const { return dragButton_; }
  const std::shared_ptr<Rect>& greenStrip() const { return strip_; }

 private:
  std::shared_ptr<Rect> makePanel(float top, float height);
  GroupPtr makeButton(float width, const std::string& icon, const std::string& label,
                      std::function<void()> action);
  std::shared_ptr<Text> panelText(const std::string& text, float size, float wrapWidth);
  // A new stage's group in the adjustment group, faded out.
  GroupPtr hiddenStage();
  // Fades `out` out, then `in` in, then runs `then`.
  void crossFade(const GroupPtr& out, const GroupPtr& in, std::function<void()> then = nullptr);
  void removeAll();

  Frame& frame_;
  MessageEntryBar& bar_;
  bool active_ = false;
  int stage_ = 0;
  float candidate_ = 0;
  float lastDragY_ = 0;
  std::unique_ptr<HiddenEntryField> hidden_;
  GroupPtr group_, stage1_, stage2_, stage3_;
  std::shared_ptr<Rect> dim_, panel_, strip_;
  std::shared_ptr<RoundedRect> dragButton_;
  Handle groupFade_, dimFade_, fadeOut_, fadeIn_;
};

}  // namespace qv::app
