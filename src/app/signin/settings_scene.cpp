/*
 * Lays out the settings screen from top to bottom in a scroll view and ties its rows to their
 * actions. `create` carries a running `top` offset from the switches to the buttons and ends with
 * the cache size text, which it keeps in `cacheText_`. `clearCacheAndMeasure` and `cacheSizeShown`
 * use that text unchecked, so `create` must have run before either. `enter` installs the back key
 * action for the visit.
 */
#include "app/signin/settings_scene.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/image_cache.h"
#include "app/frame/list_padding.h"
#include "app/frame/navigation.h"
#include "app/frame/text_button.h"
#include "app/signin/cache_size_text.h"
#include "app/signin/option_switch_row.h"
#include "platform/system/files.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_view.h"

namespace qv::app {

using nlohmann::json;

namespace {

struct SwitchSpec {
  const char* label;
  const char* option;
  const char* id;
};

// Table order is screen order. The loop in `create` follows the table's length, so an added line
// pushes the buttons below it down.
constexpr SwitchSpec kSwitches[] = {
    {"Always show the login screen", "alwaysLaunchLoginScreen", "alwaysLaunchLoginScreenToggleSwitch"},
    {"Save username and password", "saveUsernameAndPassword", "saveUsernameAndPasswordToggleSwitch"},
    {"Play sound on new message", "appNotificationSound", "playNotificationSoundToggleSwitch"},
    {"Vibrate on new message", "appNotificationVibrate", "vibrateNotificationToggleSwitch"},
};

std::shared_ptr<Button> button(Frame& frame, const char* label, float left, float top, float width,
                               std::function<void()> action) {
  return textButton(frame, label, {.left = left, .top = top, .width = width}, std::move(action));
}

}  // namespace

// The stored file and the value in memory go together; removing the file alone would leave the old
// height in use for this run.
void resetKeyboardAdjustment(Frame& frame) {
  files::remove(frame.platform.directories.pathFor(kKeyboardHeightFile, BaseDir::Documents));
  frame.keyboard.keyboardHeight.reset();
}

void SettingsScene::create(const json&) {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  HeaderOptions header;
  header.title = "Settings";
  buildStandardHeader(f, view(), std::move(header));

  ScrollViewOptions o;
  o.left = s.left;
  o.top = f.look.contentTop;
  o.width = s.right - s.left;
  o.height = s.bottom - f.look.contentTop;
  o.hideBackground = true;
  o.hideScrollBar = true;
  o.scrollHeight = o.height;  // the filler: never shorter than the content area
  withHalfHeightPadding(o);
  scroll_ = ScrollView::make(f.platform.loop, o);
  scroll_->name = "settingsScrollView";
  view().insert(scroll_);
  Group& content = scroll_->content();

  // Rows in the scrolled content's coordinates: its top is the content area's top.
  const float left = s.left - o.left;
  // As `o.left` equals `s.left`, `left` is 0 and `right` is the view's width: a screen from -20 to
  // 340 gives 0 and 360.
  const float right = s.right - o.left;
  float top = 10;
  for (const SwitchSpec& spec : kSwitches) {
    OptionSwitchRow row =
        addOptionSwitchRow(f, content, spec.label, spec.option, spec.id, left + 5, top, right - 125);
    top = row.bottom() + 20;
  }

  // Capturing the reference `f` by reference binds to the Frame itself, so the action outlives
  // this call as long as the frame does.
  auto reset =
      button(f, "Reset Keyboard Adjustment", left + 5, top, 220, [&f] { resetKeyboardAdjustment(f); });
  content.insert(reset);
  auto logout = button(f, "Logout", left + 5, top + 40 + 10, 90, [&f] { sceneOpen(f, kLoginScene); });
  content.insert(logout);

  const float textTop = logout->y() + 40 + 30;
  const float textWidth = s.right - 150;
  cacheText_ = Text::makeWrapped(cacheSizeText(getCacheSize(f.platform.directories)), left + 15, textTop,
                                 textWidth, f.look.fontStandard, 16);
  cacheText_->name = "cacheSizeText";
  cacheText_->setColor(rgb(0, 0, 0));
  content.insert(cacheText_);
  // Centred on the text's height as built, taking the button as 40 high; a later text of another
  // height does not move it.
  auto clear = button(f, "Clear Cache", left + 15 + textWidth, textTop + cacheText_->height() / 2 - 20, 120,
                      [this] { clearCacheAndMeasure(); });
  content.insert(clear);
}

// Measures again instead of assuming zero, so whatever the clearing leaves behind still shows.
void SettingsScene::clearCacheAndMeasure() {
  clearCache(frame().platform.directories);
  cacheText_->setText(cacheSizeText(getCacheSize(frame().platform.directories)));
}

const std::string& SettingsScene::cacheSizeShown() const {
  return cacheText_->text();
}

void SettingsScene::enter(const json&) {
  Frame& f = frame();
  visit(f.screenSlots.globalBackKeyFunction.set([&f] { sceneBack(f); }));
}

}  // namespace qv::app
