#pragma once
// The main screen joined to a room with two messages, its entry bar at hand: helpers tap the bar
// and its buttons, type into the focused field and read where the bar stands on the screen.
#include <optional>
#include <string>

#include "app/chatrooms/keyboard_adjustment.h"
#include "app/chatrooms/message_entry_bar.h"
#include "chatroom_screen_fixture.h"
#include "platform/native/native_ui.h"

namespace qv::app::testing {

struct EntryBarFixture : ChatroomScreenFixture {
  // The keyboard line most tests store.
  static constexpr double kLine = 220;

  // Stands for the line at the modelled keyboard's top, where an adjustment would have put it.
  static constexpr double kAtKeyboardTop = -1;

  explicit EntryBarFixture(std::optional<double> line = kLine) {
    if (line == kAtKeyboardTop) line = frame.look.screen.bottom - h.native().keyboardHeight();
    frame.keyboard.keyboardHeight = line;
    openWith({user(40, "alice", "0"), user(41, "bob", "0")},
             {message(101, 40, 0, "Morning everyone!"), message(102, 41, 0, "Anyone up for a game later?")},
             102);
  }

  MessageEntryBar& bar() { return screen().entryBar(); }
  KeyboardAdjustment* adjustment() { return bar().adjustment(); }
  float contentY() { return screen().content().y(); }
  // The bar's bottom edge on the screen.
  float barBottom() { return bar().background()->contentBounds().yMax; }

  void tapOn(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // A tap on the bar at its left end (the placeholder's place).
  void tapBar() { h.app().tap(frame.look.screen.left + 20, barBottom() - 10); }
  void tapToggle() { tapOn(*bar().toggle()->children().front()); }
  void tapSend() { tapOn(*bar().sendButton()->children().front()); }
  // Taps the bar and lets the keyboard open.
  void openKeyboard() {
    tapBar();
    h.advance(250);
  }
  void type(const std::string& keys) {
    for (char c : keys) h.app().pressKey(std::string(1, c));
  }
  // The Android back key, as the frame hands it to the showing screen.
  void back() { frame.screenSlots.globalBackKeyFunction(); }
  void pressReturn() { h.app().pressKey("enter"); }
  std::string fieldText() { return bar().messageField() ? bar().messageField()->text() : "(no field)"; }
  int sends() { return h.countRequests("sendChatroomMessage"); }
  std::string lastSent() {
    int i = -1;
    for (int k = 0; k < h.http().count(); ++k)
      if (h.requestJson(k).value("subaction", "") == "sendChatroomMessage") i = k;
    return i < 0 ? "(none)" : h.requestJson(i).value("message", "(no text)");
  }
};

}  // namespace qv::app::testing
