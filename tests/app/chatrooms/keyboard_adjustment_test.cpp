// The keyboard adjustment on the manual clock: the stage-1 place of the bar, the drag, Save and
// Close, and Back in stages 2 and 3.
#include <gtest/gtest.h>

#include "entry_bar_fixture.h"
#include "platform/system/json.h"

namespace qv::app::testing {
namespace {

// Follows the keyboard adjustment from the first tap on the bar to its end, and checks where the
// bar, the panel and the saved height come to stand. The fixture begins without a saved height, so
// that tap starts the adjustment instead of simply opening the keyboard. Tests drag only once
// stage 2 is reached; the drag moves a candidate line, and Save puts that line into the frame and
// into keyboardHeight.json. Checks made right after a tap, before the clock is advanced, see what
// the tap itself did.
struct AdjustmentFixture : EntryBarFixture {
  AdjustmentFixture() : EntryBarFixture(std::nullopt) {}
  float firstLine() { return frame.look.statusBarScreenTop + kAdjustmentFirstLine; }
  float panelTop() { return adjustment()->panel()->contentBounds().yMin; }
  void toStage2() {
    tapBar();
    h.advance(500);
    ASSERT_TRUE(h.app().tapOn("Begin Adjustment"));
    h.advance(500);
    ASSERT_EQ(adjustment()->stage(), 2);
  }
  // Drags the arrow button by `dy` in five moves.
  void drag(float dy) {
    // Read at the time of the call, so the touch starts on the button's centre wherever the panel
    // stands by then.
    Bounds b = adjustment()->dragButton()->contentBounds();
    Point from{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    h.app().drag(from, {from.x, from.y + dy}, 5, 16);
  }
  // What Back and Cancel must leave behind. The saved height is not checked here, because Back
  // after Save ends in this same state but keeps its value.
  void expectAtRestWithoutAdjustment() {
    EXPECT_EQ(contentY(), 0);
    EXPECT_FLOAT_EQ(barBottom(), frame.look.screen.bottom);
    EXPECT_EQ(bar().messageField(), nullptr);
    EXPECT_EQ(h.app().find("keyboardAdjustment"), nullptr);
    EXPECT_EQ(h.app().find("keyboardAdjustmentDim"), nullptr);
    EXPECT_FALSE(bar().adjustmentActive());
    EXPECT_FALSE(bar().keyboardOpen());
    EXPECT_FALSE(h.native().isKeyboardShown());
    EXPECT_EQ(frame.keyboard.keyboardFocusedObject, nullptr);
  }
};

TEST(KeyboardAdjustmentTest, DragSaveAndCloseOpenTheKeyboardWhereTheDragLeftTheBar) {
  AdjustmentFixture f;
  f.tapBar();
  ASSERT_NE(f.adjustment(), nullptr);
  EXPECT_TRUE(f.bar().adjustmentActive());
  EXPECT_TRUE(f.h.native().isKeyboardShown());
  // 200 ms bring the content to its place while the panel is still fading in; the next 200 ms
  // finish the fade.
  f.h.advance(200);
  EXPECT_FLOAT_EQ(f.barBottom(), f.firstLine()) << "the bar directly under the panel";
  EXPECT_FLOAT_EQ(f.panelTop(), f.frame.look.statusBarScreenTop);
  EXPECT_LT(f.adjustment()->group()->alpha(), 1) << "the panel fades in once the content is there";
  f.h.advance(200);
  EXPECT_EQ(f.adjustment()->group()->alpha(), 1);
  EXPECT_NE(f.h.app().findText(kAdjustmentIntroText), nullptr);

  ASSERT_TRUE(f.h.app().tapOn("Begin Adjustment"));
  f.h.advance(500);
  ASSERT_EQ(f.adjustment()->stage(), 2);
  EXPECT_FLOAT_EQ(f.adjustment()->greenStrip()->contentBounds().yMax, f.barBottom());
  // Taps on the dimmed screen reach nothing.
  f.h.app().tap(160, f.frame.look.contentTop + 100);
  EXPECT_EQ(f.adjustment()->stage(), 2);

  f.drag(50);
  EXPECT_FLOAT_EQ(f.barBottom(), f.firstLine() + 50);
  EXPECT_FLOAT_EQ(f.panelTop(), f.frame.look.statusBarScreenTop + 50);
  // The content's offset is the bar's line less the screen's bottom, so it is negative while the
  // bar is raised: a line at 300 on a screen ending at 480 gives -180.
  EXPECT_FLOAT_EQ(f.contentY(), f.firstLine() + 50 - f.frame.look.screen.bottom);
  EXPECT_FLOAT_EQ(f.adjustment()->candidateLine(), f.firstLine() + 50);
  EXPECT_FALSE(f.frame.keyboard.keyboardHeight) << "nothing is kept before Save";

  ASSERT_TRUE(f.h.app().tapOn("Save Adjustment"));
  // Checked before the clock moves: Save sets the frame's value and writes the file at once, not
  // when the last stage appears.
  ASSERT_TRUE(f.frame.keyboard.keyboardHeight);
  EXPECT_FLOAT_EQ(static_cast<float>(*f.frame.keyboard.keyboardHeight), f.firstLine() + 50);
  auto file = f.h.readDocumentJson("keyboardHeight.json");
  ASSERT_TRUE(file);
  EXPECT_FLOAT_EQ((*file)["keyboardHeight"].get<float>(), f.firstLine() + 50);
  f.h.advance(500);
  EXPECT_NE(f.h.app().findText(kAdjustmentDoneText), nullptr);

  ASSERT_TRUE(f.h.app().tapOn("Close"));
  f.h.advance(500);
  EXPECT_FALSE(f.bar().adjustmentActive());
  EXPECT_EQ(f.h.app().find("keyboardAdjustment"), nullptr);
  EXPECT_EQ(f.h.app().find("keyboardAdjustmentDim"), nullptr);
  EXPECT_TRUE(f.bar().keyboardOpen());
  EXPECT_FLOAT_EQ(f.barBottom(), f.firstLine() + 50) << "the content stays where the drag left it";
  ASSERT_NE(f.bar().messageField(), nullptr);
  EXPECT_TRUE(f.bar().messageField()->hasFocus());
  // The frame's own record and the native focus must name the same field, or typed text and the
  // app's idea of the focus would part.
  EXPECT_EQ(f.frame.keyboard.keyboardFocusedObject, f.bar().messageField());
  EXPECT_EQ(f.frame.platform.native.keyboardFocus(), f.bar().messageField()) << "the hidden field is gone";
}

TEST(KeyboardAdjustmentTest, StageThreesTextsStandInThePanelWhereverTheDragLeftIt) {
  // Down as far as "Save Adjustment" stays clear of the modelled keyboard, and up.
  for (float dy : {0.0f, 50.0f, 100.0f, -60.0f}) {
    SCOPED_TRACE(dy);
    AdjustmentFixture f;
    f.toStage2();
    f.drag(dy);
    ASSERT_FLOAT_EQ(f.adjustment()->candidateLine(), f.firstLine() + dy);
    ASSERT_TRUE(f.h.app().tapOn("Save Adjustment"));
    f.h.advance(500);
    ASSERT_EQ(f.adjustment()->stage(), 3);
    auto* done = f.h.app().findText(kAdjustmentDoneText);
    auto* redo = f.h.app().findText(kAdjustmentRedoText);
    auto* close = f.h.app().find("Close");
    ASSERT_TRUE(done && redo && close);
    EXPECT_FLOAT_EQ(redo->contentBounds().yMin, done->contentBounds().yMax + 10);
    EXPECT_LT(redo->contentBounds().yMax, close->contentBounds().yMin) << "the text ends above Close";
    EXPECT_FLOAT_EQ(done->contentBounds().yMin, f.frame.look.statusBarScreenTop + dy + 5);
  }
}

TEST(KeyboardAdjustmentTest, TheDragKeepsTheLineOnTheScreen) {
  AdjustmentFixture f;
  f.toStage2();
  // Both distances are far longer than the screen needs, so the line has to stop at its limits:
  // the screen's bottom going down, 40 below the content's top going up.
  f.drag(1000);
  EXPECT_FLOAT_EQ(f.adjustment()->candidateLine(), f.frame.look.screen.bottom);
  AdjustmentFixture up;
  up.toStage2();
  up.drag(-2000);
  EXPECT_FLOAT_EQ(up.adjustment()->candidateLine(), up.frame.look.contentTop + 40);
}

TEST(KeyboardAdjustmentTest, BackInStageTwoLeavesNoValueAndBackInStageThreeKeepsIt) {
  {
    AdjustmentFixture f;
    f.toStage2();
    f.drag(30);
    f.back();
    f.h.advance(250);
    f.expectAtRestWithoutAdjustment();
    // Neither the frame nor the file may hold the dropped 30, or the next tap would open the
    // keyboard there instead of starting the adjustment.
    EXPECT_FALSE(f.frame.keyboard.keyboardHeight);
    EXPECT_FALSE(f.h.readDocumentJson("keyboardHeight.json"));
    EXPECT_TRUE(f.screen().mainFrame().header().headerMainMenuButtonContainer->isVisible());
    // The next tap starts over.
    f.tapBar();
    f.h.advance(200);
    // Back on the first line itself, not 30 below it: the abandoned drag has no effect on the new
    // start.
    EXPECT_FLOAT_EQ(f.barBottom(), f.firstLine());
    EXPECT_EQ(f.adjustment()->stage(), 1);
  }
  {
    AdjustmentFixture f;
    f.toStage2();
    ASSERT_TRUE(f.h.app().tapOn("Cancel"));
    f.h.advance(250);
    f.expectAtRestWithoutAdjustment();
  }
  {
    AdjustmentFixture f;
    f.toStage2();
    f.drag(20);
    ASSERT_TRUE(f.h.app().tapOn("Save Adjustment"));
    f.h.advance(500);
    f.back();
    f.h.advance(250);
    f.expectAtRestWithoutAdjustment();
    ASSERT_TRUE(f.frame.keyboard.keyboardHeight);
    EXPECT_FLOAT_EQ(static_cast<float>(*f.frame.keyboard.keyboardHeight), f.firstLine() + 20);
    // The next tap opens the keyboard on the saved line.
    f.openKeyboard();
    EXPECT_TRUE(f.bar().keyboardOpen());
    EXPECT_FLOAT_EQ(f.barBottom(), f.firstLine() + 20);
  }
}

}  // namespace
}  // namespace qv::app::testing
