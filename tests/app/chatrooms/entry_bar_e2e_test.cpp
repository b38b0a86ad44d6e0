// The entry bar against the stand-in service, as a new user meets it: the first tap on the bar runs
// the keyboard adjustment, the arrow is dragged until the bar sits on the keyboard panel, the line
// is saved, and a message typed into the bar and sent with the return key reaches the service and
// comes back into the room's store and list.
#include <gtest/gtest.h>

#include "app/chatrooms/keyboard_adjustment.h"
#include "app/chatrooms/message_entry_bar.h"
#include "live_room.h"
#include "platform/display/stage.h"
#include "platform/native/native_ui.h"
#include "platform/system/json.h"

namespace qv::app {
namespace {

void touch(test::LiveClient& client, TouchPhase phase, float x, float y) {
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.timeMs = client.host().loop().nowMs();
  client.host().stage().dispatchTouch(e);
}

// Whether the room's store holds `message` as the service stored it (with its own serverid).
bool storedByService(Frame& frame, const std::string& message) {
  auto st = frame.store.globalDB->prepare(
      "SELECT COUNT(*) FROM chatroomMessages WHERE message = ? AND serverid > 0");
  if (!st) return false;
  auto q = st->query();
  q.bind(1, message);
  auto row = q.step();
  return row && *row && q.int64(0) > 0;
}

TEST(EntryBarEndToEndTest, ANewUserAdjustsTheKeyboardAndSendsAMessage) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  ASSERT_TRUE(demo.signedIn());
  MainScene* room = enterRoom(demo, "General Chat");
  ASSERT_NE(room, nullptr) << "the join was not answered";
  Frame& frame = demo.frame();
  ASSERT_FALSE(frame.keyboard.keyboardHeight) << "a new user has no keyboard line yet";
  MessageEntryBar& bar = room->entryBar();

  // Stage 1: the blue panel with the bar under it.
  ASSERT_TRUE(demo.tap(room->view(), "messageEntryBarBackground"));
  ASSERT_NE(bar.adjustment(), nullptr);
  ASSERT_TRUE(test::spinUntil([&] { return bar.adjustment()->group()->alpha() == 1; }, test::kServiceWaitMs));
  ASSERT_TRUE(demo.tap(room->view(), "Begin Adjustment"));
  ASSERT_TRUE(test::spinUntil(
      [&] {
        return bar.adjustment()->greenStrip() && bar.adjustment()->greenStrip()->parent()->alpha() == 1;
      },
      test::kServiceWaitMs));

  // Stage 2: drag the arrow until the bar's bottom meets the risen keyboard panel.
  NativeUI& native = frame.platform.native;
  const float panelTop = frame.look.screen.bottom - native.keyboardHeight();
  ASSERT_TRUE(test::spinUntil([&] { return native.keyboardTop() == panelTop; }, test::kServiceWaitMs));
  Bounds button = bar.adjustment()->dragButton()->contentBounds();
  const float x = (button.xMin + button.xMax) / 2, y = (button.yMin + button.yMax) / 2;
  const float distance = panelTop - bar.background()->contentBounds().yMax;
  touch(demo, TouchPhase::Began, x, y);
  for (int step = 1; step <= 5; ++step) touch(demo, TouchPhase::Moved, x, y + distance * step / 5);
  touch(demo, TouchPhase::Ended, x, y + distance);
  EXPECT_FLOAT_EQ(bar.background()->contentBounds().yMax, panelTop);

  ASSERT_TRUE(demo.tap(room->view(), "Save Adjustment"));
  ASSERT_TRUE(frame.keyboard.keyboardHeight);
  EXPECT_FLOAT_EQ(static_cast<float>(*frame.keyboard.keyboardHeight), panelTop);
  ASSERT_TRUE(test::spinUntil(
      [&] {
        auto* close = findByName(room->view(), "Close");
        return close && close->parent()->alpha() == 1;
      },
      test::kServiceWaitMs));
  ASSERT_TRUE(demo.tap(room->view(), "Close"));
  ASSERT_TRUE(test::spinUntil([&] { return bar.messageField() && bar.messageField()->hasFocus(); },
                              test::kServiceWaitMs));
  EXPECT_FALSE(bar.adjustmentActive());
  EXPECT_FLOAT_EQ(bar.background()->contentBounds().yMax, panelTop) << "the bar stays on the keyboard";

  // The message, typed and sent with the return key.
  demo.type("hello");
  demo.press("enter");
  EXPECT_TRUE(test::spinUntil([&] { return storedByService(frame, "hello"); }, test::kServiceWaitMs))
      << "the service did not take the message";
  EXPECT_TRUE(holds(*room, "hello"));
  EXPECT_EQ(bar.messageField()->text(), "");

  auto saved = readJsonFile(demo.root() + "/documents/keyboardHeight.json");
  ASSERT_TRUE(saved);
  EXPECT_FLOAT_EQ(static_cast<float>((*saved)["keyboardHeight"].get<double>()), panelTop);
}

}  // namespace
}  // namespace qv::app
