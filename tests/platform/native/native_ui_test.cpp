#include "platform/native/native_ui.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/native/alert.h"
#include "platform/native/keyboard_panel.h"
#include "platform/widgets/touch_fixture.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

struct NativeUITest : testing::TouchFixture {
  NativeUI ui{stage, loop};
  std::vector<std::string> events;  // "editing:<text>", "submitted:<text>"

  // Any listener in the options is replaced by one that logs into events. It captures the fixture,
  // so a field must not outlive it.
  std::unique_ptr<TextField> field(TextFieldOptions o = {}) {
    o.listener = [this](const TextFieldEvent& e) {
      events.push_back((e.phase == TextFieldPhase::Editing ? "editing:" : "submitted:") + e.text);
    };
    return ui.newTextField(std::move(o));
  }
  bool key(const std::string& name, KeyPhase phase = KeyPhase::Down) {
    return stage.dispatchKey(KeyEvent{name, phase});
  }
  void press(const std::string& name) {
    key(name, KeyPhase::Down);
    key(name, KeyPhase::Up);
  }
  // Taps the middle of an alert button.
  void tapButton(int i) {
    Bounds b = ui.topAlert()->buttonBounds(i);
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
};

TEST_F(NativeUITest, OffScreenOneByOneFieldTakesTheFocusAndEveryKeystroke) {
  auto f = field({.left = -1, .top = -1, .width = 1, .height = 1});
  ui.setKeyboardFocus(f.get());
  EXPECT_TRUE(f->hasFocus());
  for (const char* k : {"h", "i", " ", "\xC3\xA9"}) press(k);
  // The accented letter arrived as one key and leaves with one backspace, though it is two bytes.
  // Enter reports the text but does not clear it.
  press("backspace");
  press("enter");
  EXPECT_THAT(events, ElementsAre("editing:h", "editing:hi", "editing:hi ", "editing:hi \xC3\xA9",
                                  "editing:hi ", "submitted:hi "));
  EXPECT_EQ(f->text(), "hi ");
}

TEST_F(NativeUITest, KeysReachOnlyTheFocusedFieldAndBackIsNeverTaken) {
  auto a = field(), b = field();
  EXPECT_FALSE(key("x")) << "no field has the focus";
  ui.setKeyboardFocus(b.get());
  EXPECT_TRUE(key("x"));
  // The release is taken as well but types nothing: b still ends up with a single "x".
  EXPECT_TRUE(key("x", KeyPhase::Up));
  EXPECT_FALSE(key("back"));
  EXPECT_FALSE(key("back", KeyPhase::Up));
  EXPECT_FALSE(key("left"));
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(b->text(), "x");
  // Backspace on an empty field changes nothing and fires nothing.
  ui.setKeyboardFocus(a.get());
  events.clear();
  press("backspace");
  EXPECT_TRUE(events.empty());
  ui.setKeyboardFocus(nullptr);
  EXPECT_FALSE(key("y"));
}

TEST_F(NativeUITest, TextSetFromCodeFiresNoEvent) {
  auto f = field({.text = "start"});
  ui.setKeyboardFocus(f.get());
  f->setText("from code");
  EXPECT_TRUE(events.empty());
  // The event carries the whole text of the field, not just the typed key.
  press("!");
  EXPECT_THAT(events, ElementsAre("editing:from code!"));
}

TEST_F(NativeUITest, NumericFieldTypesOnlyDigits) {
  auto f = field({.numeric = true});
  ui.setKeyboardFocus(f.get());
  // Rejected keys fire no event, so four presses give two.
  for (const char* k : {"1", "a", "2", "-"}) press(k);
  EXPECT_EQ(f->text(), "12");
  EXPECT_THAT(events, ElementsAre("editing:1", "editing:12"));
}

// The key caps' labels, in order (the return key's label last).
std::vector<std::string> keyLabels(const KeyboardPanel& panel) {
  std::vector<std::string> labels;
  for (const ObjectPtr& c : panel.children())
    if (auto* t = dynamic_cast<const Text*>(c.get())) labels.push_back(t->text());
  return labels;
}

TEST_F(NativeUITest, ANumericFieldGetsTheNumberPadAndAnyOtherTheLetters) {
  const std::vector<std::string> pad{"1", "2", "3", "4", "5", "6", "7", "8", "9", "DEL", "0", "done"};
  auto digits = field({.numeric = true, .returnKeyLabel = "done"});
  auto letters = field({.returnKeyLabel = "next"});
  for (int twice = 0; twice < 2; ++twice) {
    ui.setKeyboardFocus(digits.get());
    EXPECT_EQ(ui.keyboardPanel()->layout(), KeyboardLayout::Number);
    EXPECT_EQ(keyLabels(*ui.keyboardPanel()), pad);
    ui.setKeyboardFocus(letters.get());
    EXPECT_EQ(ui.keyboardPanel()->layout(), KeyboardLayout::Letters);
    std::vector<std::string> keys = keyLabels(*ui.keyboardPanel());
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), "q");
    EXPECT_EQ(keys.back(), "next");
  }
  // A new height keeps the layout of the focused field.
  ui.setKeyboardFocus(digits.get());
  ui.setKeyboardHeight(300);
  EXPECT_EQ(keyLabels(*ui.keyboardPanel()), pad);
}

TEST_F(NativeUITest, KeyboardPanelRisesAndFallsWithTheFocus) {
  // The panel stands on the bottom of the visible screen.
  const float bottom = stage.visibleBounds().yMax, top = bottom - NativeUI::kDefaultKeyboardHeight;
  EXPECT_EQ(ui.keyboardTop(), bottom);
  EXPECT_FALSE(ui.keyboardPanel()->isVisible());
  auto a = field({.returnKeyLabel = "send"}), b = field({.returnKeyLabel = "next"});

  ui.setKeyboardFocus(a.get());
  EXPECT_TRUE(ui.isKeyboardShown());
  // Halfway through the rise the panel must be strictly between its two positions. The next step
  // is longer than the remaining half, so the top is then exact.
  loop.advance(NativeUI::kKeyboardRiseMs / 2);
  EXPECT_LT(ui.keyboardTop(), bottom);
  EXPECT_GT(ui.keyboardTop(), top);
  loop.advance(NativeUI::kKeyboardRiseMs);
  EXPECT_EQ(ui.keyboardTop(), top);
  EXPECT_EQ(ui.keyboardPanel()->returnKeyLabel(), "send");

  // Moving the focus to another field keeps the panel up.
  ui.setKeyboardFocus(b.get());
  loop.advance(100);
  EXPECT_EQ(ui.keyboardTop(), top);
  EXPECT_EQ(ui.keyboardPanel()->returnKeyLabel(), "next");
  EXPECT_FALSE(a->hasFocus());

  ui.setKeyboardFocus(nullptr);
  // The state flips at once; the panel needs the fall time to reach the bottom and hide.
  EXPECT_FALSE(ui.isKeyboardShown());
  loop.advance(NativeUI::kKeyboardFallMs);
  EXPECT_EQ(ui.keyboardTop(), bottom);
  EXPECT_FALSE(ui.keyboardPanel()->isVisible());

  // Destroying the focused field lowers the keyboard too.
  ui.setKeyboardFocus(a.get());
  loop.advance(1000);
  // The focus must not be left pointing at the destroyed field.
  a.reset();
  EXPECT_EQ(ui.keyboardFocus(), nullptr);
  loop.advance(1000);
  EXPECT_EQ(ui.keyboardTop(), bottom);
}

TEST_F(NativeUITest, KeyboardHeightIsASetting) {
  NativeUI other(stage, loop, 216);
  EXPECT_EQ(other.keyboardHeight(), 216);
  auto f = other.newTextField({});
  other.setKeyboardFocus(f.get());
  loop.advance(1000);
  EXPECT_EQ(other.keyboardTop(), stage.visibleBounds().yMax - 216);
}

TEST_F(NativeUITest, TouchingAFieldFocusesItAndRemovalTakesItOffTheScreen) {
  auto f = field({.left = 10, .top = 100, .width = 200, .height = 40});
  ASSERT_NE(f->view()->stage(), nullptr);
  // The point lies inside the field, which spans 10 to 210 across and 100 to 140 down. After the
  // move to 300, the height of 40 puts the bottom at 340.
  tap(50, 120);
  EXPECT_TRUE(f->hasFocus());
  f->setTopLeft(10, 300);
  EXPECT_EQ(f->view()->contentBounds().yMin, 300);
  EXPECT_EQ(f->bounds().yMax, 340);
  f->remove();
  EXPECT_FALSE(ui.isKeyboardShown());
  EXPECT_TRUE(f->removed());
  EXPECT_FALSE(key("a"));
}

TEST_F(NativeUITest, AListenerMayDestroyItsFieldOnSubmit) {
  std::unique_ptr<TextField> f = ui.newTextField({});
  // f is captured by reference so that the listener can destroy the field, and itself with it,
  // while the field is still handling Enter. After a submit the field's own code must not touch
  // its members. The release sent by press() then finds no field.
  f->setListener([&](const TextFieldEvent& e) {
    if (e.phase == TextFieldPhase::Submitted) f.reset();
  });
  ui.setKeyboardFocus(f.get());
  press("enter");
  EXPECT_EQ(f, nullptr);
  EXPECT_FALSE(ui.isKeyboardShown());
}

TEST_F(NativeUITest, AlertButtonsReportTheirIndexAndTheAlertIsModal) {
  int below = 0;
  auto blocker = Rect::make(0, 0, 320, 533);
  // The comma expression counts only the beginning of a touch but returns true for every phase, so
  // below is the number of touches that got through.
  blocker->setTouchListener([&](const TouchEvent& e) { return below += e.phase == TouchPhase::Began, true; });
  stage.scenesLayer()->insert(blocker);
  auto f = field();
  ui.setKeyboardFocus(f.get());

  std::vector<int> pressed;
  ui.showAlert("Login Error", "You didn't enter a username.", {"Cancel", "OK"},
               [&](int i) { pressed.push_back(i); });
  ASSERT_EQ(ui.alertCount(), 1u);
  ASSERT_NE(findText(*stage.root(), "Login Error"), nullptr);
  tap(5, 300);  // on the dim layer
  EXPECT_EQ(below, 0);
  EXPECT_TRUE(key("a")) << "the alert takes the keys";
  EXPECT_EQ(f->text(), "");
  // A touch that leaves the button before it lifts does nothing.
  Bounds ok = ui.topAlert()->buttonBounds(1);
  down(ok.xMin + 5, ok.yMin + 5);
  move(ok.xMin + 5, ok.yMin - 100);
  up(ok.xMin + 5, ok.yMin - 100);
  EXPECT_TRUE(pressed.empty());
  tapButton(1);
  EXPECT_THAT(pressed, ElementsAre(1));
  EXPECT_EQ(ui.alertCount(), 0u);
  EXPECT_EQ(findText(*stage.root(), "Login Error"), nullptr);
  tap(5, 300);
  EXPECT_EQ(below, 1);
  // The field has kept the focus through the alert: it types again without a new
  // setKeyboardFocus().
  press("a");
  EXPECT_EQ(f->text(), "a");
}

TEST_F(NativeUITest, AlertsStackAndBackOrCancelCloseThem) {
  std::vector<std::string> done;
  int first = ui.showAlert("One", "", {"OK"}, [&](int i) { done.push_back("one " + std::to_string(i)); });
  ui.showAlert("Two", "message", {"A", "B", "C", "D"},
               [&](int i) { done.push_back("two " + std::to_string(i)); });
  EXPECT_EQ(ui.topAlert()->title(), "Two");
  // Four buttons are stacked, one per line.
  EXPECT_GT(ui.topAlert()->buttonBounds(1).yMin, ui.topAlert()->buttonBounds(0).yMin);
  tapButton(3);
  EXPECT_THAT(done, ElementsAre("two 3"));
  // The press of back is taken but closes nothing; the release closes the alert and reports -1 in
  // place of a button index.
  EXPECT_TRUE(key("back", KeyPhase::Down)) << "an alert takes every key";
  EXPECT_THAT(done, ElementsAre("two 3"));
  EXPECT_TRUE(key("back", KeyPhase::Up));
  EXPECT_THAT(done, ElementsAre("two 3", "one -1"));
  EXPECT_FALSE(key("back", KeyPhase::Up)) << "no alert left to take it";

  ui.showAlert("Three", "", {"OK"}, [&](int) { done.push_back("three"); });
  ui.cancelAlert(first);  // gone already: nothing happens
  // The third alert shown has the id 3. Cancelling it from code closes it without its callback, so
  // done stays at two entries.
  ui.cancelAlert(ui.alertCount() ? 3 : 0);
  EXPECT_EQ(ui.alertCount(), 0u);
  EXPECT_EQ(done.size(), 2u);
}

TEST_F(NativeUITest, ActivityIndicatorTurnsAboveEverythingAndTakesTouches) {
  int below = 0;
  auto target = Rect::make(0, 0, 320, 533);
  target->setTouchListener([&](const TouchEvent& e) { return below += e.phase == TouchPhase::Began, true; });
  stage.scenesLayer()->insert(target);
  ui.setActivityIndicator(true);
  // Turning it on twice makes one spinner, and a single call turns it off: the calls are not
  // counted.
  ui.setActivityIndicator(true);
  EXPECT_TRUE(ui.isActivityIndicatorOn());
  tap(160, 400);
  EXPECT_EQ(below, 0);
  auto spinners =
      findAll(*stage.root(), [](const DisplayObject& o) { return o.name == "activityIndicator"; });
  EXPECT_EQ(spinners.size(), 1u);
  ui.setActivityIndicator(false);
  EXPECT_FALSE(ui.isActivityIndicatorOn());
  tap(160, 400);
  EXPECT_EQ(below, 1);
}

}  // namespace
}  // namespace qv
