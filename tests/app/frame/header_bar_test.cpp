#include "app/frame/header_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/navigation.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

// Left and top with a size, unlike Bounds, which holds minimum and maximum edges.
struct Box {
  float left, top, width, height;
};

void expectBox(const DisplayObject& o, Box want) {
  Bounds b = o.contentBounds();
  EXPECT_NEAR(b.xMin, want.left, 1e-3) << o.name;
  EXPECT_NEAR(b.yMin, want.top, 1e-3) << o.name;
  EXPECT_NEAR(b.width(), want.width, 1e-3) << o.name;
  EXPECT_NEAR(b.height(), want.height, 1e-3) << o.name;
}

struct HeaderBarTest : ::testing::Test {
  test::AppHarness h;
  Frame& f = h.frame();
  GroupPtr view = Group::make();
  std::vector<std::string> acted;

  // The group has to hang in the stage's scenes layer, or taps on the stage would not reach the
  // header.
  void SetUp() override { h.app().stage().scenesLayer()->insert(view); }

  // The lambdas capture the fixture, so the options and headers built from them must not be used
  // beyond the test.
  HeaderOptions twoButtons() {
    HeaderOptions o;
    o.title = "Chat Rooms";
    o.backAction = [this] { acted.push_back("back"); };
    o.rightButtons = {{"assets/createChatroom.png", 30, [this] { acted.push_back("create"); }},
                      {"assets/messagingButton.png", 30, [this] { acted.push_back("inbox"); }}};
    return o;
  }
};

TEST_F(HeaderBarTest, LaysOutEveryElement) {
  StandardHeader hd = buildStandardHeader(f, *view, twoButtons());
  const float l = f.look.screen.left, r = f.look.screen.right, t = f.look.statusBarScreenTop;
  ASSERT_GT(t, 0);  // a status bar above the header

  // The header group first, then the content background.
  ASSERT_EQ(view->numChildren(), 2u);
  EXPECT_EQ(view->child(0), hd.mainHeaderContainer);
  EXPECT_EQ(view->child(1), hd.contentBackground);

  expectBox(*hd.mainTitlebar, {l, t, r - l, 40});
  expectBox(*hd.titlebarBackButtonBackground, {l, t, 45, 40});
  expectBox(*hd.titlebarBackButtonArrowImage, {l, t + 19 - 6, 12, 12});
  expectBox(*hd.titlebarBackButtonImage, {l + 6 + 4, t + 19 - 14, 28, 28});
  expectBox(*hd.titlebarRightButtonBackground, {r - 82, t, 42, 40});
  expectBox(*hd.titlebarRightButton2Background, {r - 42, t, 42, 40});
  expectBox(*hd.titlebarRightButtonImage, {r - 60 - 15, t + 20 - 15, 30, 30});
  expectBox(*hd.titlebarRightButton2Image, {r - 20 - 15, t + 20 - 15, 30, 30});
  expectBox(*hd.contentBackground, {l, f.look.contentTop, r - l, f.look.screen.bottom - f.look.contentTop});
  EXPECT_EQ(hd.headerBackButtonContainer->indexOf(hd.titlebarBackButtonArrowImage.get()), 1u);

  for (auto* shape : {hd.mainTitlebar.get(), hd.titlebarBackButtonBackground.get(),
                      hd.titlebarRightButtonBackground.get(), hd.titlebarRightButton2Background.get()})
    EXPECT_EQ(shape->fill(), f.look.headerBackgroundColor) << shape->name;
  EXPECT_EQ(hd.contentBackground->fill(), Paint::solid(f.look.contentBackgroundColor));
  EXPECT_EQ(hd.titlebarBackButtonArrowImage->file(), "assets/androidBackArrow.png");
  EXPECT_EQ(hd.titlebarBackButtonImage->file(), "assets/quorvineLogo.png");
  EXPECT_FALSE(hd.titlebarBackButtonImage->failed());

  // The title: fontBold 22, embossed, its left edge 2 right of the back area, centred on the bar.
  Text& title = *hd.titleText;
  EXPECT_EQ(title.text(), "Chat Rooms");
  EXPECT_EQ(title.font(), f.look.fontBold);
  EXPECT_EQ(title.size(), 22);
  EXPECT_EQ(title.color(), f.look.titleTextFontColor);
  EXPECT_TRUE(title.embossed());
  EXPECT_EQ(title.embossHighlight(), f.look.titleTextEmbossColor.highlight);
  EXPECT_EQ(title.referencePoint(), Anchor::CenterLeft);
  EXPECT_FLOAT_EQ(title.x(), l + 47);
  // Placed by its glyph box: the bar's middle shifted by the offset of the title's own height.
  const OffsetEntry* entry = f.look.textPlacement.resolveOffsetSize(22);
  ASSERT_NE(entry, nullptr);
  EXPECT_FLOAT_EQ(title.y(), t + 20 + FontOffset::verticalOffset(Anchor::CenterLeft, title.height(), *entry));
  EXPECT_EQ(h.platform().native.alertCount(), 0u);
}

// A single button goes to the slot at the right edge, where the second would lie if there were
// two, yet it is returned in the fields of the first. Its icon keeps its centre 20 from the edge,
// so at size 28 it starts at r - 34. Slots without a button come back as null.
TEST_F(HeaderBarTest, OneRightButtonTakesTheRightmostSlot) {
  HeaderOptions o = twoButtons();
  o.rightButtons.pop_back();
  o.rightButtons[0].iconSize = 28;
  StandardHeader hd = buildStandardHeader(f, *view, o);
  const float r = f.look.screen.right, t = f.look.statusBarScreenTop;
  expectBox(*hd.titlebarRightButtonBackground, {r - 42, t, 42, 40});
  expectBox(*hd.titlebarRightButtonImage, {r - 20 - 14, t + 20 - 14, 28, 28});
  EXPECT_EQ(hd.titlebarRightButton2Background, nullptr);

  o.rightButtons.clear();
  GroupPtr bare = Group::make();
  StandardHeader none = buildStandardHeader(f, *bare, o);
  EXPECT_EQ(none.titlebarRightButtonBackground, nullptr);
}

TEST_F(HeaderBarTest, ButtonsRunTheirActions) {
  StandardHeader hd = buildStandardHeader(f, *view, twoButtons());
  const float r = f.look.screen.right, y = f.look.statusBarScreenTop + 20;
  // 20 lies inside the 45 wide back area; the next two taps hit the centres of the right icons.
  h.app().tap(20, y);
  h.app().tap(r - 60, y);
  h.app().tap(r - 20, y);
  h.app().tap(r - 41, y);  // where the two slots overlap the second, drawn last, takes it
  EXPECT_EQ(acted, (std::vector<std::string>{"back", "create", "inbox", "inbox"}));

  // Pressed colour while held.
  h.app().touch(3, TouchPhase::Began, r - 20, y);
  EXPECT_EQ(hd.titlebarRightButton2Background->fill(),
            Paint::solid(f.look.headerSelectedButtonBackgroundColor));
  // A cancelled touch has to bring back the normal fill just as a finished one would.
  h.app().touch(3, TouchPhase::Cancelled, r - 20, y);
  EXPECT_EQ(hd.titlebarRightButton2Background->fill(), f.look.headerBackgroundColor);
}

TEST_F(HeaderBarTest, TheBarSwallowsTouchesOnlyWhenAsked) {
  int beneath = 0;
  auto under = Rect::make(0, 0, f.look.screen.right, 200);
  // The comma makes the listener add 1 for the Began phase alone and then return true, so one tap
  // counts once and is taken.
  under->setTouchListener([&](const TouchEvent& e) { return beneath += e.phase == TouchPhase::Began, true; });
  view->insert(under);
  const float middle = f.look.screen.right / 2, y = f.look.statusBarScreenTop + 20;

  GroupPtr plain = Group::make();
  view->insert(plain);
  buildStandardHeader(f, *plain, twoButtons());
  // The middle of the bar lies between the back area and the right buttons. Without the option the
  // title bar lets the touch fall through to the rectangle, which was inserted earlier and lies
  // beneath.
  h.app().tap(middle, y);
  EXPECT_EQ(beneath, 1);

  // The first header is taken away so that the second alone decides what happens to the next tap.
  plain->removeSelf();
  HeaderOptions o = twoButtons();
  o.titlebarTakesTouches = true;
  GroupPtr swallowing = Group::make();
  view->insert(swallowing);
  buildStandardHeader(f, *swallowing, o);
  h.app().tap(middle, y);
  // The count stays at the 1 from the first tap, so this touch never arrived below.
  EXPECT_EQ(beneath, 1);
  EXPECT_TRUE(acted.empty());
}

// Without a back action the button returns to the previous screen. Two screens are opened in turn
// so that there is one to return to, with time advanced after each change for it to finish.
TEST_F(HeaderBarTest, BackDefaultsToSceneBack) {
  h.addScreen("first");
  h.addScreen("second");
  sceneOpen(f, "first");
  h.advance(500);
  sceneOpen(f, "second");
  h.advance(500);
  ASSERT_EQ(h.currentScreen(), "second");
  HeaderOptions o = twoButtons();
  o.backAction = nullptr;
  // Built into the open scene's own view, so the tap lands on a header that is on show.
  buildStandardHeader(f, h.scenes().currentScene()->view(), o);
  h.app().tap(20, f.look.statusBarScreenTop + 20);
  h.advance(500);
  EXPECT_EQ(h.currentScreen(), "first");
}

}  // namespace
}  // namespace qv::app
