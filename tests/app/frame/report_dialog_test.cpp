#include "app/frame/report_dialog.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "platform/native/native_ui.h"
#include "platform/widgets/button.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;

struct ReportDialogTest : ::testing::Test {
  test::AppHarness h;
  // Bound to the harness above, which therefore has to be declared first.
  Frame& f = h.frame();
  int beneath = 0;  // touches that reached the screen's content

  void SetUp() override {
    h.signIn();
    // A screen-sized object that counts every touch it gets, under the overlay layer.
    auto content = Rect::make(0, 0, f.look.screen.right, f.look.screen.bottom);
    content->setTouchListener([this](const TouchEvent&) {
      ++beneath;
      return true;
    });
    h.app().stage().scenesLayer()->insert(content);
  }

  // Null before the first opening and after a finished fade-out. The helpers below dereference it
  // and the part they look up, so they need an open dialog and a name that exists.
  ReportDialog* dialog() { return f.reportDialog.get(); }
  DisplayObject* part(const std::string& name) { return findByName(*dialog()->view(), name); }
  Point centre(const std::string& name) {
    Bounds b = part(name)->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const std::string& name) {
    Point c = centre(name);
    h.app().tap(c.x, c.y);
  }
  // Opened and faded in.
  void open(int mode, const std::string& user = "alice") {
    // Replaces a dialog that is already open, so tests can call this in a loop without closing the
    // last one.
    reportMedia(f, "m123", user, mode);
    h.advance(200);
  }
};

TEST_F(ReportDialogTest, LaysOutThePanelAndTheFormOfMediaMode) {
  open(kReportModeMedia);
  const ScreenFrame& s = f.look.screen;
  Bounds panel = part("reportPanel")->contentBounds();
  EXPECT_FLOAT_EQ(panel.width(), s.right - s.left - 40);
  EXPECT_FLOAT_EQ(panel.height(), 180);
  EXPECT_FLOAT_EQ(panel.yMin, f.look.contentTop + 20);
  EXPECT_NEAR((panel.xMin + panel.xMax) / 2, (s.left + s.right) / 2, 1e-3);
  EXPECT_FLOAT_EQ(part("reportPanel")->alpha(), 0.9f);
  Bounds backdrop = part("reportBackdrop")->contentBounds();
  EXPECT_NEAR(backdrop.yMin, f.look.statusBarScreenTop, 1e-3);
  EXPECT_FLOAT_EQ(backdrop.yMax, s.bottom);

  auto& title = static_cast<Text&>(*part("reportTitle"));
  EXPECT_EQ(title.text(), "Report Media");
  EXPECT_EQ(title.font(), f.look.fontBold);
  for (const char* text : {"Select the reason for your report below.",
                           "If you were trying to report the user, press the Report User button."})
    EXPECT_NE(h.app().findText(text), nullptr) << text;

  // The reasons in a row from 5 right of the panel's left edge, 2 apart; the second row right
  // under them (no gap), starting at the same edge; all buttons 40 high.
  float x = panel.xMin + 5;
  for (const ReportReason& r : kReportReasons) {
    Bounds b = part(r.label)->contentBounds();
    EXPECT_NEAR(b.xMin, x, 1e-3) << r.label;
    EXPECT_NEAR(b.width(), panel.width() / 3 - 5, 1e-3) << r.label;
    EXPECT_FLOAT_EQ(b.height(), 40);
    x = b.xMax + 2;
  }
  Bounds user = part("User Report")->contentBounds(), cancel = part("Cancel")->contentBounds();
  EXPECT_NEAR(user.xMin, panel.xMin + 5, 1e-3);
  EXPECT_NEAR(user.width(), panel.width() / 2 - 7, 1e-3);
  EXPECT_NEAR(cancel.xMin, user.xMax + 2, 1e-3);
  EXPECT_NEAR(user.yMin, part("Nudity")->contentBounds().yMax, 1e-3);
  EXPECT_NEAR(cancel.yMin, user.yMin, 1e-3);
  EXPECT_LE(cancel.yMax, panel.yMax);
  // The thanks' "Close" waits, hidden, 15 above the top of "Cancel".
  Bounds close = part("Close")->contentBounds();
  EXPECT_FLOAT_EQ(close.width(), 150);
  EXPECT_NEAR(close.yMin, cancel.yMin - 15, 1e-3);
  EXPECT_FALSE(part("reportThanks")->isVisible());
  EXPECT_EQ(dialog()->descriptionField(), nullptr);
}

// From the second reason on, the dialog opens over the thanks of the one before, so this also
// covers replacing a dialog that has already sent its report.
TEST_F(ReportDialogTest, EachReasonSendsItsCodeAndThanksAtOnce) {
  for (const ReportReason& r : kReportReasons) {
    SCOPED_TRACE(r.label);
    open(kReportModeMedia);
    // The count before the tap is also the index of the request that the tap sends.
    const int before = h.http().count();
    tap(r.label);
    ASSERT_EQ(h.http().count(), before + 1);
    json sent = h.requestJson(before);
    EXPECT_EQ(sent["subaction"], "reportMedia");
    EXPECT_EQ(sent["action"], "datarequest");
    EXPECT_EQ(sent["accessid"], "m123");
    EXPECT_EQ(sent["reasonCode"], r.reasonCode);
    EXPECT_EQ(sent["userid"], 7);
    // The thanks show before any reply: the form is hidden at once, the thanks fade in.
    EXPECT_TRUE(h.http().isPending(before));
    EXPECT_FALSE(part("reportForm")->isVisible());
    EXPECT_TRUE(part("reportThanks")->isVisible());
    h.advance(200);
    EXPECT_FLOAT_EQ(part("reportThanks")->alpha(), 1);
    EXPECT_NE(h.app().findText("Your report has been sent and will be processed soon."), nullptr);
  }
  EXPECT_EQ(beneath, 0);
}

TEST_F(ReportDialogTest, UserReportReplacesTheDialogWithUserModeAtOnce) {
  open(kReportModeMedia, "bob");
  // A weak pointer expires only when nothing holds the view any more, so this proves that the old
  // dialog was destroyed and not just hidden.
  std::weak_ptr<DisplayObject> first = dialog()->view();
  tap("User Report");
  // No fade-out: the first dialog went at once, the new one fades in.
  EXPECT_TRUE(first.expired());
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->mode(), kReportModeUser);
  EXPECT_EQ(static_cast<Text&>(*part("reportTitle")).text(), "Report: bob");
  EXPECT_NE(h.app().findText("Reports submitted without a valid description will not be processed."),
            nullptr);
  EXPECT_EQ(h.http().count(), 0);
  // A single child means that the two dialogs never overlap on the layer.
  EXPECT_EQ(h.app().stage().overlayLayer()->numChildren(), 1u);

  // The field, 39 high and 20 narrower than the panel, holds the focus at once.
  TextField* field = dialog()->descriptionField();
  ASSERT_NE(field, nullptr);
  EXPECT_FLOAT_EQ(field->height(), 39);
  EXPECT_FLOAT_EQ(field->width(), part("reportPanel")->width() - 20);
  EXPECT_TRUE(field->hasFocus());
  // Two records have to agree: the field's own focus and the frame's pointer to the focused
  // object. The pointer does not own the field, so it must be cleared whenever the field goes.
  EXPECT_EQ(f.keyboard.keyboardFocusedObject, field);
}

// The reason buttons exist in this mode but stay hidden. A tap 2 inside their lower left corner
// must land on the panel: no request, no touch on the screen beneath, and the form still open.
TEST_F(ReportDialogTest, UserModeReasonButtonsAreNeitherShownNorTapped) {
  open(kReportModeUser);
  for (const ReportReason& r : kReportReasons) {
    SCOPED_TRACE(r.label);
    EXPECT_FALSE(part(r.label)->isVisible());
    // Their place sits beside the field, on the panel.
    Bounds b = part(r.label)->contentBounds();
    h.app().tap(b.xMin + 2, b.yMax - 2);
  }
  EXPECT_EQ(h.http().count(), 0);
  EXPECT_EQ(beneath, 0);
  EXPECT_TRUE(part("reportForm")->isVisible());
}

TEST_F(ReportDialogTest, SubmitReportSendsTheFieldAsTyped) {
  // The empty text is sent as well, and the double space shows that nothing is trimmed or joined.
  for (std::string typed : {"", "spam  bot"}) {
    SCOPED_TRACE(typed);
    open(kReportModeUser, "eve");
    for (char c : typed) h.app().pressKey(std::string(1, c));
    const int before = h.http().count();
    tap("Submit Report");
    ASSERT_EQ(h.http().count(), before + 1);
    json sent = h.requestJson(before);
    EXPECT_EQ(sent["subaction"], "reportUser");
    EXPECT_EQ(sent["reportedUsername"], "eve");
    EXPECT_EQ(sent["reasonDescription"], typed);
    // The field went with the form, and the focus record with it.
    EXPECT_EQ(dialog()->descriptionField(), nullptr);
    EXPECT_EQ(f.keyboard.keyboardFocusedObject, nullptr);
    EXPECT_TRUE(part("reportThanks")->isVisible());
  }
}

TEST_F(ReportDialogTest, TouchesOnThePanelStayThereAndBesideItClose) {
  open(kReportModeMedia);
  Bounds panel = part("reportPanel")->contentBounds();
  // On the panel, between the title and the text: taps and a drag across it.
  h.app().tap(panel.xMin + 3, panel.yMin + 3);
  h.app().drag({panel.xMin + 3, panel.yMin + 3}, {panel.xMax - 3, panel.yMin + 3});
  // Twice the length of a fade, so a close started by mistake would have removed the dialog by
  // now.
  h.advance(400);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(dialog()->closing());

  // Beside it: closes, sends nothing, and reaches nothing beneath.
  h.app().tap(panel.xMin + 5, panel.yMax + 30);
  ASSERT_NE(dialog(), nullptr);
  // Between the tap and the end of the fade the dialog still exists and only reports that it is
  // closing.
  EXPECT_TRUE(dialog()->closing());
  h.advance(200);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(h.app().stage().overlayLayer()->numChildren(), 0u);
  EXPECT_EQ(h.http().count(), 0);
  EXPECT_EQ(beneath, 0);
}

TEST_F(ReportDialogTest, CancelAndCloseEndTheDialogAndTheFieldWithIt) {
  open(kReportModeUser);
  tap("Cancel");
  // Checked before the clock moves: the field, the keyboard and the focus record go at the start
  // of the fade-out, not at its end.
  EXPECT_EQ(dialog()->descriptionField(), nullptr);
  EXPECT_FALSE(h.native().isKeyboardShown());
  EXPECT_EQ(f.keyboard.keyboardFocusedObject, nullptr);
  h.advance(200);
  EXPECT_EQ(dialog(), nullptr);

  open(kReportModeMedia);
  tap("Fake");
  // Lets the thanks fade in before their button is tapped.
  h.advance(200);
  tap("Close");
  h.advance(200);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(h.http().count(), 1);  // the report only
}

// The first fade starts at 0 and would end at 200; the new dialog arrives at 100. If the old
// fade's end still acted on the frame's dialog, carol's would vanish at 200. The checks come at
// 500, long after both fades.
TEST_F(ReportDialogTest, ADialogOpenedDuringAFadeOutOutlivesThatFade) {
  open(kReportModeUser, "bob");
  closeReportDialog(f);
  h.advance(100);
  std::weak_ptr<DisplayObject> closed = dialog()->view();
  reportMedia(f, "m9", "carol", kReportModeMedia);
  EXPECT_TRUE(closed.expired());  // removed at once
  h.advance(100);                 // when the first fade would have ended
  h.advance(300);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->username(), "carol");
  EXPECT_FLOAT_EQ(dialog()->view()->alpha(), 1);
  EXPECT_EQ(h.app().stage().overlayLayer()->numChildren(), 1u);
}

// No close comes in between: replacing a dialog has to release the focus and the keyboard just as
// closing does.
TEST_F(ReportDialogTest, ReplacingAUserDialogLeavesNoFieldToRefocus) {
  open(kReportModeUser, "bob");
  reportMedia(f, "m9", "bob", kReportModeMedia);
  EXPECT_EQ(f.keyboard.keyboardFocusedObject, nullptr);
  EXPECT_FALSE(h.native().isKeyboardShown());
}

// The dialog hangs on the overlay layer and not in a screen, so changing the screen does not take
// it along.
TEST_F(ReportDialogTest, StaysOverAChangeOfScreen) {
  h.addScreen("first");
  h.addScreen("second");
  sceneOpen(f, "first");
  h.advance(400);
  open(kReportModeMedia);
  sceneOpen(f, "second");
  h.advance(400);
  EXPECT_EQ(h.currentScreen(), "second");
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->view()->parent(), h.app().stage().overlayLayer().get());
  EXPECT_TRUE(h.app().find("Violence") != nullptr);
}

TEST_F(ReportDialogTest, FadesTakeTwoHundredMilliseconds) {
  reportMedia(f, "m1", "alice", kReportModeMedia);
  // Held here because the frame drops the dialog at the end of the fade-out, and the alpha is
  // still read after that.
  const ObjectPtr view = dialog()->view();
  std::vector<float> fadeIn, thanks, fadeOut;
  // Samples at 0, 100 and 200 ms. The last pass does not move the clock, so the next fade starts
  // right where this one ended.
  for (int i = 0; i < 3; ++i) {
    fadeIn.push_back(view->alpha());
    if (i < 2) h.advance(100);
  }
  // Called directly instead of through a reason button, so the fade is measured without a request.
  showReportThanks(f);
  const ObjectPtr panel = findByName(*view, "reportThanks")->shared_from_this();
  for (int i = 0; i < 3; ++i) {
    thanks.push_back(panel->alpha());
    if (i < 2) h.advance(100);
  }
  closeReportDialog(f);
  for (int i = 0; i < 3; ++i) {
    fadeOut.push_back(view->alpha());
    if (i < 2) h.advance(100);
  }
  // 0, 0.5 and 1 have exact float values, so plain comparison works; the middle one shows half the
  // change at half the time.
  EXPECT_EQ(fadeIn, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(thanks, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(fadeOut, (std::vector<float>{1, 0.5f, 0}));
  EXPECT_EQ(dialog(), nullptr);
  // The view is off the layer even though this test still keeps it alive.
  EXPECT_EQ(view->parent(), nullptr);
}

}  // namespace
}  // namespace qv::app
