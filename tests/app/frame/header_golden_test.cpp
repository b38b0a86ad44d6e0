#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/generate_button.h"
#include "app/frame/header_bar.h"
#include "app/frame/loading_indicator.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

// A screen with the standard header and two right buttons, a generated button in its content,
// and the boxed indicator with its overlay over it.
TEST(HeaderGolden, HeaderWithTwoButtonsUnderTheBoxedIndicator) {
  test::AppHarness h;
  Frame& f = h.frame();
  GroupPtr view = Group::make();
  h.app().stage().scenesLayer()->insert(view);
  HeaderOptions o;
  o.title = "Chat Rooms";
  o.backAction = [] {};
  o.rightButtons = {{"assets/createChatroom.png", 30, [] {}}, {"assets/messagingButton.png", 30, [] {}}};
  buildStandardHeader(f, *view, o);
  GroupPtr accept = generateButton(f, "accept.png", "Accept");
  accept->setPosition(f.look.screen.left + 10, f.look.contentTop + 10);
  view->insert(accept);

  showCustomLoadingIndicator(f, "Logging In");
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("frame/header_indicator.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app
