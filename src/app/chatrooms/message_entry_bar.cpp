#include "app/chatrooms/message_entry_bar.h"

#include <algorithm>
#include <utility>

#include "app/chatrooms/keyboard_adjustment.h"
#include "app/frame/app_transition.h"
#include "app/frame/frame.h"
#include "app/frame/hidden_field.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/tap_action.h"
#include "app/frame/touch_blocker.h"
#include "platform/native/native_ui.h"
#include "platform/native/text_editing.h"

namespace qv::app {

namespace {

const Color kButtonRest = rgb(255, 255, 255);
const Color kButtonPressed = rgb(119, 197, 225);
constexpr float kTouchBlockerExtra = 1000;
constexpr float kFieldWidthLess = 71;
constexpr float kFieldHeight = 39;
constexpr float kFieldBelowBarTop = 2;

}  // namespace

MessageEntryBar::MessageEntryBar(Frame& frame, Group& view, Group& content, EntryBarOptions options,
                                 EntryBarHost host)
    : frame_(frame), view_(view), content_(content), options_(std::move(options)), host_(std::move(host)) {
  build();
}

// The field is still alive in this body, since members are destroyed after it, so the frame can
// let go of the pointer first. With the keyboard closed the pointer is null.
MessageEntryBar::~MessageEntryBar() {
  forgetKeyboardFocus(frame_, field_.get());
}

bool MessageEntryBar::adjustmentActive() const {
  return adjustment_ && adjustment_->active();
}

// The coloured body goes in first and the icon last. makeButton casts the first child to Rect and
// build casts the toggle's last child to Image, both unchecked, so this order has to stay.
GroupPtr entryBarButton(Frame& frame, float left, const std::string& icon, float iconSize,
                        const std::string& name) {
  const float top = frame.look.screen.bottom - kEntryBarHeight;
  auto group = Group::make();
  group->name = name;
  auto body = Rect::make(left, top, kEntryBarButtonWidth, kEntryBarHeight);
  body->name = name + "Background";
  body->setFillColor(kButtonRest);
  group->insert(body);
  auto image =
      Image::make(frame.platform.directories, "assets/" + icon, BaseDir::Resources, iconSize, iconSize);
  image->setPosition(left + kEntryBarButtonWidth / 2, top + kEntryBarHeight / 2);
  group->insert(image);
  return group;
}

EntryBarLook drawEntryBarLook(Frame& frame, Group& into, const EntryBarOptions& options) {
  const ScreenFrame& s = frame.look.screen;
  const float width = s.right - s.left;
  const float top = s.bottom - kEntryBarHeight;
  EntryBarLook look;
  look.bar = Group::make();
  look.bar->name = "messageEntryBar";
  into.insert(look.bar);

  look.background = Rect::make(s.left, top, width, kEntryBarHeight);
  look.background->name = "messageEntryBarBackground";
  look.background->setFillColor(kButtonRest);
  look.bar->insert(look.background);

  look.placeholder = Text::makeWrapped(options.placeholder, s.left + options.placeholderLeft, top + 8,
                                       s.right - 43, frame.look.fontStandard, 16);
  look.placeholder->name = "messageEntryPlaceholder";
  look.placeholder->setColor(options.placeholderColor);
  look.bar->insert(look.placeholder);

  // The media buttons (and the mode toggle of a working bar) move as one group; at rest its right
  // edge is the screen's.
  look.mediaGroup = Group::make();
  look.mediaGroup->name = "messageEntryToggleAndMedia";
  look.bar->insert(look.mediaGroup);
  const char* media[][2] = {{"existingMedia.png", "existingMediaButton"},
                            {"uploadNewAudio.png", "uploadNewAudioButton"},
                            {"uploadNewImage.png", "uploadNewImageButton"},
                            {"uploadNewVideo.png", "uploadNewVideoButton"}};
  float left = s.right - 4 * kEntryBarButtonWidth;
  for (auto& m : media) {
    auto button = entryBarButton(frame, left, m[0], kEntryBarIcon, m[1]);
    look.mediaGroup->insert(button);
    look.mediaButtons.push_back(button);
    left += kEntryBarButtonWidth;
  }

  // The shadow lines above the bar.
  for (auto [dy, grey] : {std::pair{40.0f, 210}, std::pair{39.0f, 186}}) {
    auto line = Rect::make(s.left, s.bottom - dy, width, 1);
    line->setFillColor(rgb(grey, grey, grey));
    look.bar->insert(line);
  }
  return look;
}

void MessageEntryBar::makeButton(const GroupPtr& button, std::function<void()> action) {
  auto* body = static_cast<Rect*>(button->children().front().get());
  body->setTouchListener(tapAction(body, std::move(action), [body](bool pressed) {
    body->setFillColor(pressed ? kButtonPressed : kButtonRest);
  }));
}

void MessageEntryBar::build() {
  const ScreenFrame& s = frame_.look.screen;
  EntryBarLook look = drawEntryBarLook(frame_, content_, options_);
  bar_ = look.bar;
  background_ = look.background;
  background_->setTouchListener(tapAction(background_.get(), [this] { onBarTap(); }));
  placeholder_ = look.placeholder;
  toggleAndMedia_ = look.mediaGroup;
  mediaButtons_ = look.mediaButtons;
  // Listed in the order drawEntryBarLook creates the media buttons, because the loop below pairs
  // them by index. A button added there needs an entry here, or the index runs past the array.
  std::function<void()> EntryBarMediaSeams::*actions[] = {
      &EntryBarMediaSeams::postExistingUpload, &EntryBarMediaSeams::recordAudio,
      &EntryBarMediaSeams::takePicture, &EntryBarMediaSeams::recordVideo};
  for (size_t i = 0; i < mediaButtons_.size(); ++i) {
    auto action = actions[i];
    makeButton(mediaButtons_[i], [this, action] {
      // The seam is read at the tap, so media_ can be filled after the bar is built; an empty one
      // does nothing.
      if (auto& f = media_.*action) f();
    });
  }

  toggle_ = entryBarButton(frame_, s.right - 5 * kEntryBarButtonWidth, "cancelButton.png",
                           kEntryBarToggleIcon, "messageEntryModeToggle");
  makeButton(toggle_, [this] { toggleEntryBarMode(); });
  toggleIcon_ = std::static_pointer_cast<Image>(toggle_->children().back());
  toggleIcon_->setRotation(kEntryBarToggleTextAngle);
  toggle_->setAlpha(0);
  toggleAndMedia_->insert(toggle_);

  // The send button waits just beyond the screen's right edge.
  sendButton_ = entryBarButton(frame_, 0, "ic_action_send_now.png", kEntryBarIcon, "messageEntrySendButton");
  makeButton(sendButton_, [this] {
    const std::string text = field_ ? field_->text() : std::string();
    if (field_) field_->setText("");
    sendLater(text, false);
  });
  sendButton_->setX(restingSendLeft());
  sendButton_->setVisible(false);
  bar_->insert(sendButton_);

  // The keyboard line marker, outside the content group: its bottom edge is the keyboard line.
  marker_ = Rect::make(s.left, s.bottom, s.right - s.left, 1);
  marker_->name = "keyboardLineMarker";
  marker_->setReferencePoint(Anchor::TopLeft);
  marker_->setVisible(false);
  view_.insert(marker_);
}

float MessageEntryBar::restingSendLeft() const {
  return frame_.look.screen.right;
}

float MessageEntryBar::parkedFieldTop() const {
  return frame_.look.statusBarScreenTop - kParkedFieldAboveStatusBar;
}

// Saves the field's place before moving it out of sight. On a field already parked this would save
// the parked place and lose the way back, which is why exit skips it in media mode.
void MessageEntryBar::parkField() {
  parkedField_ = Point{field_->left(), field_->top()};
  field_->setTopLeft(field_->left(), parkedFieldTop());
}

float MessageEntryBar::markerBottom() const {
  return marker_->y() + 1;
}

// The marker is 1 high and anchored at its top left, so a line of 264 puts its y at 263, and
// markerBottom gives 264 back.
void MessageEntryBar::setMarkerBottom(float line) {
  marker_->setY(line - 1);
}

bool MessageEntryBar::recordingWindowOpen() const {
  return media_.recordingWindowOpen && media_.recordingWindowOpen();
}

void MessageEntryBar::closeRecordingWindow() {
  if (recordingWindowOpen() && media_.closeRecordingWindow) media_.closeRecordingWindow();
}

void MessageEntryBar::moveContent(float y, int64_t time, std::function<void()> done) {
  contentMove_ =
      moveTo(frame_, content_.shared_from_this(), {.y = y, .onComplete = std::move(done), .time = time});
}

void MessageEntryBar::removeTouchBlocker() {
  if (blocker_) blocker_->removeSelf();
  blocker_.reset();
}

void MessageEntryBar::onBarTap() {
  if (keyboardOpen_ == 1) {
    if (mediaMode_) toggleEntryBarMode(true);
  } else {
    openKeyboard();
  }
}

// --- opening and closing

void MessageEntryBar::showTextModeParts() {
  const ScreenFrame& s = frame_.look.screen;
  sendButton_->setVisible(true);
  sendSlide_ = moveTo(frame_, sendButton_, {.x = s.right - kEntryBarButtonWidth, .time = kEntryBarSlideMs});
  groupSlide_ = moveTo(frame_, toggleAndMedia_,
                       {.x = kEntryBarGroupSlide,
                        .onComplete =
                            [this] {
                              // Hidden only after the slide, so the buttons stay in view while
                              // they move away; showMediaModeParts shows them again before its
                              // slide back.
                              for (auto& b : mediaButtons_) b->setVisible(false);
                            },
                        .time = kEntryBarSlideMs});
  placeholder_->setVisible(false);
}

void MessageEntryBar::showMediaModeParts() {
  sendSlide_ = moveTo(frame_, sendButton_,
                      {.x = restingSendLeft(),
                       .onComplete = [this] { sendButton_->setVisible(false); },
                       .time = kEntryBarSlideMs});
  for (auto& b : mediaButtons_) b->setVisible(true);
  groupSlide_ = moveTo(frame_, toggleAndMedia_, {.x = 0, .time = kEntryBarSlideMs});
  placeholder_->setVisible(true);
}

void MessageEntryBar::openKeyboard(bool instant) {
  if (keyboardOpen_ == 1 || keyboardMoving_ == 1) {
    // Only a blocker an earlier open left behind goes, also while the keyboard moves.
    if (options_.openWhileOpenDropsTouchBlocker) removeTouchBlocker();
    return;
  }
  if (!frame_.keyboard.keyboardHeight) {
    if (adjustment_) {
      // An adjustment that ended may be the caller; it goes on the next turn of the loop.
      std::shared_ptr<KeyboardAdjustment> old(std::move(adjustment_));
      frame_.platform.loop.post([old] {});
    }
    adjustment_ = std::make_unique<KeyboardAdjustment>(frame_, *this);
    adjustment_->startKeyboardAdjustment();
    return;
  }
  const ScreenFrame& s = frame_.look.screen;
  const float line = static_cast<float>(*frame_.keyboard.keyboardHeight);
  keyboardMoving_ = 1;
  mediaMode_ = false;

  // The blocker goes directly under the bar: it covers what the bar covers and no more, so what
  // the screen keeps above the bar (its menu, the upload bar) stays above it.
  if (!blocker_) {
    blocker_ = touchBlocker(s.left, frame_.look.contentTop, s.right - s.left, s.bottom + kTouchBlockerExtra);
    content_.insert(content_.indexOf(bar_.get()), blocker_);
  }

  // The keyboard starts rising at once, for a field too small to see.
  opening_ = std::make_unique<HiddenEntryField>(frame_, "done", nullptr);
  opening_->field().setTopLeft(s.left - 1, 0);
  opening_->takeFocus();

  toggle_->setAlpha(1);
  showTextModeParts();

  // The content's target brings the bar's bottom edge to the keyboard line (the content's rest is
  // y 0).
  float target = line - s.bottom;
  int64_t time = globalTransitionTime;
  if (instant) {
    target = content_.y();
    time = 0;
    if (adjustment_) adjustment_->dropHiddenField();
  }
  setMarkerBottom(line);
  if (options_.openClosesRecordingWindow) closeRecordingWindow();
  moveContent(target, time, [this] { keyboardArrived(); });
}

void MessageEntryBar::keyboardArrived() {
  const ScreenFrame& s = frame_.look.screen;
  keyboardOpen_ = 1;
  keyboardMoving_ = 0;
  TextFieldOptions o;
  o.left = s.left;
  // The content's shift is added because the field is placed in screen terms: with y -216 and a
  // screen bottom of 480 the bar's bottom edge is at 264, and the field starts 2 below the bar's
  // top.
  o.top = content_.y() + s.bottom - kEntryBarHeight + kFieldBelowBarTop;
  o.width = s.right - s.left - kFieldWidthLess;
  o.height = kFieldHeight;
  o.fontSize = 16;
  o.hasBackground = false;
  o.returnKeyLabel = "send";
  o.listener = [this](const TextFieldEvent& e) { onFieldEvent(e); };
  field_ = frame_.platform.native.newTextField(std::move(o));
  field_->view()->name = "messageEntryField";
  if (away_) {
    // The screen was left while the content moved: the field waits out of sight, without the
    // focus, until the screen shows again.
    parkField();
    opening_.reset();
  } else {
    // The real field takes the focus before the hidden one goes, so the focus passes straight from
    // one to the other.
    takeKeyboardFocus(frame_, field_.get());
    opening_.reset();
  }
  if (host_.keyboardOpened) host_.keyboardOpened();
  removeTouchBlocker();
}

void MessageEntryBar::closeKeyboard(int64_t time) {
  // A close during a slide is ignored, a second close included, because keyboardOpen_ stays 1
  // until the content is back at rest.
  if (keyboardOpen_ != 1 || keyboardMoving_ == 1) return;
  const ScreenFrame& s = frame_.look.screen;
  keyboardMoving_ = 1;
  closeRecordingWindow();

  mediaMode_ = false;
  turn_ = moveTo(frame_, toggleIcon_, {.rotation = kEntryBarToggleTextAngle, .time = kEntryBarSlideMs});
  showMediaModeParts();
  toggle_->setAlpha(0);

  field_.reset();
  parkedField_.reset();
  dropKeyboardFocus(frame_);

  setMarkerBottom(s.bottom + 1);
  moveContent(0, time, [this] {
    removeTouchBlocker();
    // Both flags are cleared before the callback, because the host may ask for them: the main
    // screen's updateHeaderButtons shows the menu button only when the keyboard is not moving.
    keyboardOpen_ = 0;
    keyboardMoving_ = 0;
    frame_.keyboard.keyboardFocusedObject = nullptr;
    if (host_.keyboardClosed) host_.keyboardClosed();
  });
}

// With toText the result is text mode whatever the mode was; without it the mode flips. Going to
// media mode clears the typed text and parks the field without destroying it, so keyboardOpen_
// stays 1 and the way back needs no new field.
void MessageEntryBar::toggleEntryBarMode(bool toText) {
  if (toText || mediaMode_) {
    const bool wasMedia = mediaMode_;
    mediaMode_ = false;
    turn_ = moveTo(frame_, toggleIcon_, {.rotation = kEntryBarToggleTextAngle, .time = kEntryBarSlideMs});
    closeRecordingWindow();
    showTextModeParts();
    if (field_ && wasMedia && parkedField_) field_->setTopLeft(parkedField_->x, parkedField_->y);
    return;
  }
  mediaMode_ = true;
  turn_ = moveTo(frame_, toggleIcon_, {.rotation = 0, .time = kEntryBarSlideMs});
  showMediaModeParts();
  if (field_) {
    field_->setText("");
    parkField();
  }
}

// --- typing and sending

void MessageEntryBar::onFieldEvent(const TextFieldEvent& e) {
  if (e.phase == TextFieldPhase::Editing) {
    if (mediaMode_) toggleEntryBarMode(true);
    if (options_.maxTextBytes && e.text.size() > *options_.maxTextBytes)
      e.field.setText(utf8Prefix(e.text, *options_.maxTextBytes));
    return;
  }
  // One return press sends; another inside the send's 100 ms is swallowed (a platform that
  // reports a press twice would send it twice otherwise).
  if (submitToggle_ == 0 && !recordingWindowOpen() && !mediaMode_) {
    submitToggle_ = 1;
    const std::string text = e.field.text();
    e.field.setText("");
    sendLater(text, true);
  } else if (options_.mediaSubmitResetsToggle || (!recordingWindowOpen() && !mediaMode_)) {
    submitToggle_ = 0;
  }
}

void MessageEntryBar::sendLater(const std::string& text, bool fromReturnKey) {
  // Drops the handles that are done, so the list does not grow with each message. It is a list
  // because a second send can start inside the first one's delay.
  std::erase_if(pendingSends_, [](const Handle& h) { return !h.active(); });
  pendingSends_.push_back(frame_.platform.loop.after(kEntryBarSendDelayMs, [this, text, fromReturnKey] {
    if (fromReturnKey) {
      submitToggle_ = 0;
      // A send from the return key is dropped when the keyboard has finished closing in the
      // meantime; one from the send button goes out regardless.
      if (keyboardOpen_ != 1) return;
    }
    if (host_.send) host_.send(text);
  }));
}

// --- the screen's events

void MessageEntryBar::willEnter() {
  // Cleared even without a field, so that an opening still under way ends with a focused field,
  // not a parked one.
  away_ = false;
  if (!field_) return;
  takeKeyboardFocus(frame_, field_.get());
}

void MessageEntryBar::enter() {
  if (!field_) return;
  // In media mode the field belongs out of sight, and toggleEntryBarMode brings it back later from
  // the same saved place.
  if (!mediaMode_ && parkedField_) {
    field_->setTopLeft(parkedField_->x, parkedField_->y);
    parkedField_.reset();
  }
  keyboardOpen_ = 1;
}

void MessageEntryBar::exit() {
  away_ = true;
  if (field_ && !mediaMode_) {
    parkField();
  }
  // The focus goes when it is one of the bar's fields (another screen's field may have it now).
  TextField* focus = frame_.platform.native.keyboardFocus();
  const bool ours = focus && (focus == field_.get() || (opening_ && focus == &opening_->field()) ||
                              (adjustment_ && adjustment_->holdsFocus(focus)));
  // The drop also runs when no native field has the focus; only a focus held by a field outside
  // the bar is left alone.
  if (ours || !focus) dropKeyboardFocus(frame_);
}

void MessageEntryBar::cancelKeyboardAdjustment() {
  if (adjustmentActive()) adjustment_->cancelKeyboardAdjustment();
}

void MessageEntryBar::adjustmentEnded() {
  keyboardOpen_ = 0;
  keyboardMoving_ = 0;
}

}  // namespace qv::app
