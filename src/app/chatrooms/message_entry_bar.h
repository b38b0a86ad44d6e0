#pragma once
// The message entry bar at the bottom of a chat screen, and the keyboard handling around it.
//
// While the keyboard is down the bar shows a placeholder line and four media buttons; a tap on it
// raises the keyboard and moves the screen's whole content group up so that the bar's bottom edge
// meets the stored keyboard line `keyboardHeight` (or, while that has no value, runs the
// KeyboardAdjustment that finds it). While the keyboard is up the bar is in text mode (a native
// message field with a send button) or in media mode (the media buttons and the placeholder
// again), switched by the mode toggle.
//
// The bar knows nothing of the screen that holds it: the screen passes its content group and view,
// its texts and limits (EntryBarOptions), what sending does and who hears the keyboard open and
// close (EntryBarHost), and the media buttons and the recording window reach their owner through
// EntryBarMediaSeams. The screen calls willEnter, enter and exit from its own events.
//
//   EntryBarHost host;
//   host.send = [this](const std::string& text) { submitChatroomMessage(text, 0); };
//   bar_ = std::make_unique<MessageEntryBar>(frame(), view(), *content_, EntryBarOptions{}, host);
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/constants.h"
#include "platform/display/display_object.h"
#include "platform/loop/handle.h"
#include "platform/native/text_field.h"

namespace qv::app {

class Frame;
class HiddenEntryField;
class KeyboardAdjustment;

// The bar's geometry and timing.
inline constexpr float kEntryBarHeight = 38;
inline constexpr float kEntryBarButtonWidth = 35;
inline constexpr float kEntryBarIcon = 35;
inline constexpr float kEntryBarToggleIcon = 32;
// How far the toggle-and-media group slides right as the keyboard opens.
inline constexpr float kEntryBarGroupSlide = 105;
inline constexpr float kEntryBarToggleTextAngle = 45;
inline constexpr int64_t kEntryBarSlideMs = 200;
// A message is handed on this long after its text was taken from the field.
inline constexpr int64_t kEntryBarSendDelayMs = 100;
// A parked message field waits this far above the status bar's bottom edge.
inline constexpr float kParkedFieldAboveStatusBar = 100;
inline constexpr const char* kEntryBarPlaceholder = "Enter Message...";

// What differs between the screens that hold a bar.
struct EntryBarOptions {
  std::string placeholder = kEntryBarPlaceholder;
  Color placeholderColor = rgb(80, 80, 80);
  float placeholderLeft = 9;  // from `screen.left`
  // The message field keeps at most this many bytes of what is typed (cut on a whole character);
  // none: no limit.
  std::optional<size_t> maxTextBytes = 163;
  // Opening the keyboard closes an open recording window.
  bool openClosesRecordingWindow = true;
  // How long the adjustment's cancel fades its panel and dim rectangle out.
  int64_t adjustmentCancelFadeMs = globalTransitionTime;
  // Opening while the keyboard is open or moving removes a touch blocker an earlier open left
  // behind (otherwise it does nothing at all).
  bool openWhileOpenDropsTouchBlocker = false;
  // A return press in media mode or with the recording window open resets the alternation of
  // sending and swallowed presses (otherwise it leaves it as it was).
  bool mediaSubmitResetsToggle = false;
  // The adjustment's cancel counts the adjustment as ended only when the content is back down
  // (otherwise at once).
  bool cancelEndsAdjustmentOnArrival = false;
};

// The screen's side of the bar.
struct EntryBarHost {
  // A message the user sent (the field's text, possibly empty), 100 ms after it was taken.
  std::function<void(const std::string& text)> send;
  // The keyboard has opened (the content moved up, the message field made) and has closed (the
  // content back at rest).
  std::function<void()> keyboardOpened;
  std::function<void()> keyboardClosed;
};

// The media buttons' actions and the recording window, which their owner fills in; an empty one
// does nothing (or counts as "closed").
struct EntryBarMediaSeams {
  std::function<void()> postExistingUpload;
  std::function<void()> recordAudio;
  std::function<void()> takePicture;
  std::function<void()> recordVideo;
  std::function<bool()> recordingWindowOpen;
  std::function<void()> closeRecordingWindow;
};

// The bar's look without its behaviour: the white bar, the placeholder, the four media buttons
// (each a group of its white body and its icon) in the group that slides, and the two shadow
// lines above it, drawn into `into`. Nothing in it reacts; the sign-in screen's preview shows it
// as it is.
struct EntryBarLook {
  GroupPtr bar;
  std::shared_ptr<Rect> background;
  std::shared_ptr<Text> placeholder;
  GroupPtr mediaGroup;
  std::vector<GroupPtr> mediaButtons;
};
EntryBarLook drawEntryBarLook(Frame& frame, Group& into, const EntryBarOptions& options);
// One of the bar's buttons: a white body 35 by 38 along the bar's top at `left`, the icon
// "assets/" + `icon` centred on it.
GroupPtr entryBarButton(Frame& frame, float left, const std::string& icon, float iconSize,
                        const std::string& name);

class MessageEntryBar {
 public:
  // Builds the bar into `content` (the group the keyboard moves) and the keyboard line marker into
  // `view` (the screen's view, outside the content group). The bar's bottom edge is
  // `screen.bottom` in content coordinates at rest.
  MessageEntryBar(Frame& frame, Group& view, Group& content, EntryBarOptions options, EntryBarHost host);
  ~MessageEntryBar();
  MessageEntryBar(const MessageEntryBar&) = delete;
  MessageEntryBar& operator=(const MessageEntryBar&) = delete;

  // Raises the keyboard and moves the content (or starts the adjustment while `keyboardHeight`
  // has no value). `instant` keeps the content where it is: the adjustment's Close.
  void openKeyboard(bool instant = false);
  // Lowers the keyboard and moves the content back, over `time` ms.
  void closeKeyboard(int64_t time = globalTransitionTime);
  // Switches between text and media mode; `toText` always goes to text mode.
  void toggleEntryBarMode(bool toText = false);
  void cancelKeyboardAdjustment();

  // The screen's events.
  void willEnter();  // the message field takes the keyboard focus again
  void enter();      // the parked message field returns; the keyboard counts as open
  void exit();       // the message field is parked; the keyboard focus goes

  bool keyboardOpen() const { return keyboardOpen_ == 1; }
  bool keyboardMoving() const { return keyboardMoving_ == 1; }
  bool adjustmentActive() const;
  bool mediaMode() const { return keyboardOpen() && mediaMode_; }

  EntryBarMediaSeams& media() { return media_; }
  const EntryBarOptions& options() const { return options_; }
  // The message field while the keyboard is up (null otherwise).
  TextField* messageField() const { return field_.get(); }
  KeyboardAdjustment* adjustment() const { return adjustment_.get(); }

  // Parts, for the adjustment and tests.
  const GroupPtr& bar() const { return bar_; }
  const std::shared_ptr<Rect>& background() const { return background_; }
  const std::shared_ptr<Text>& placeholder() const { return placeholder_; }
  const GroupPtr& toggleAndMedia() const { return toggleAndMedia_; }
  const GroupPtr& toggle() const { return toggle_; }
  const std::shared_ptr<Image>& toggleIcon() const { return toggleIcon_; }
  const std::vector<GroupPtr>& mediaButtons() const { return mediaButtons_; }
  const GroupPtr& sendButton() const { return sendButton_; }
  const std::shared_ptr<Rect>& marker() const { return marker_; }
  // The keyboard line: the marker's bottom edge.
  float markerBottom() const;
  void setMarkerBottom(float line);
  Group& content() { return content_; }
  Group& view() { return view_; }

 private:
  friend class KeyboardAdjustment;
  // The pressed look and `action` on a button made by entryBarButton.
  static void makeButton(const GroupPtr& button, std::function<void()> action);
  void build();
  void onBarTap();
  void onFieldEvent(const TextFieldEvent& e);
  void sendLater(const std::string& text, bool needsOpenKeyboard);
  // The send button slid in, the toggle beside it, the media buttons and the placeholder hidden;
  // and the other way round.
  void showTextModeParts();
  void showMediaModeParts();
  void keyboardArrived();
  void removeTouchBlocker();
  void closeRecordingWindow();
  bool recordingWindowOpen() const;
  void moveContent(float y, int64_t time, std::function<void()> done);
  void adjustmentEnded();
  float restingSendLeft() const;
  float parkedFieldTop() const;
  // Moves the field out of sight, remembering where it stood.
  void parkField();

  Frame& frame_;
  Group& view_;
  Group& content_;
  EntryBarOptions options_;
  EntryBarHost host_;
  EntryBarMediaSeams media_;

  GroupPtr bar_, toggleAndMedia_, toggle_, sendButton_;
  std::shared_ptr<Rect> background_, marker_, blocker_;
  std::shared_ptr<Text> placeholder_;
  std::shared_ptr<Image> toggleIcon_;
  std::vector<GroupPtr> mediaButtons_;

  int keyboardOpen_ = 0;
  int keyboardMoving_ = 0;
  int submitToggle_ = 0;
  bool mediaMode_ = false;
  bool away_ = false;  // between the screen's exit and its next will-enter
  std::optional<Point> parkedField_;

  std::unique_ptr<TextField> field_;
  std::unique_ptr<HiddenEntryField> opening_;  // the 1 by 1 field that raises the keyboard at once
  std::unique_ptr<KeyboardAdjustment> adjustment_;
  Handle contentMove_, sendSlide_, groupSlide_, turn_;
  std::vector<Handle> pendingSends_;
};

}  // namespace qv::app
