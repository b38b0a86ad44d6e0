#include "app/frame/report_dialog.h"

#include <utility>

#include "app/frame/app_transition.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/text_button.h"
#include "app/frame/text_entry_box.h"
#include "app/frame/touch_blocker.h"
#include "platform/native/native_ui.h"
#include "platform/widgets/button.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kPanelMargin = 40;  // the panel is the screen's width less this
constexpr float kPanelHeight = 180;
constexpr float kPanelDrop = 20;  // below contentTop
constexpr float kButtonHeight = 40;
constexpr float kButtonGap = 2;
constexpr float kButtonInset = 5;  // the first button's left edge, from the panel's
constexpr float kFieldHeight = 39;
constexpr float kCloseWidth = 150;

float bottomOf(const DisplayObject& obj) {
  return obj.contentBounds().yMax;
}

// A white text, centred on `middle`, wrapped at `width`, its glyphs' top at `top` (placed by the
// height of one line, so that a wrapped text keeps one line's margins).
std::shared_ptr<Text> centredText(Frame& frame, Group& into, const std::string& text, const std::string& font,
                                  float size, float middle, float top, float width) {
  auto t = Text::makeWrapped(text, 0, 0, width, font, size, TextAlign::Center);
  t->setColor(kWhite);
  into.insert(t);
  auto line = Text::make("A", 0, 0, font, size);
  frame.look.textPlacement.setPosition(*t, middle, top, Anchor::TopCenter, line->height());
  return t;
}

std::shared_ptr<Button> reportButton(Frame& frame, const std::string& label, float left, float top,
                                     float width, std::function<void()> action) {
  return textButton(frame, label, {.left = left, .top = top, .width = width, .height = kButtonHeight},
                    std::move(action));
}

}  // namespace

ReportDialog::ReportDialog(Frame& frame, json mediaId, std::string username, int mode)
    : frame_(frame), mediaId_(std::move(mediaId)), username_(std::move(username)), mode_(mode) {
  const ScreenFrame& s = frame.look.screen;
  view_ = Group::make();
  view_->name = "reportDialog";

  // The backdrop: still hit while fully transparent; a touch that ends on it closes.
  auto backdrop = touchBlocker(s.left, frame.look.statusBarScreenTop, s.right - s.left,
                               s.bottom - frame.look.statusBarScreenTop, [&frame](const TouchEvent& e) {
                                 // Reacts to the release only, and goes through the frame, so the
                                 // callback holds no pointer to this dialog.
                                 if (e.phase == TouchPhase::Ended) closeReportDialog(frame);
                                 return true;
                               });
  backdrop->name = "reportBackdrop";
  view_->insert(backdrop);

  // The order matters: `buildPanel` sets `panel_` and `titleBottom_`, which both others need, and
  // `buildForm` sets `cancelTop_`, from which `buildThanks` places its button.
  buildPanel();
  buildForm();
  buildThanks();
  view_->setAlpha(0);
  frame.platform.stage.overlayLayer()->insert(view_);
}

ReportDialog::~ReportDialog() {
  removeField();
  view_->removeSelf();
}

void ReportDialog::buildPanel() {
  const ScreenFrame& s = frame_.look.screen;
  // On a screen 320 wide the panel is 280 wide and starts 20 from the left edge.
  const float width = s.right - s.left - kPanelMargin;
  panel_ = RoundedRect::make((s.left + s.right - width) / 2, frame_.look.contentTop + kPanelDrop, width,
                             kPanelHeight, 5);
  panel_->name = "reportPanel";
  panel_->setFillColor(rgb(50, 50, 50));
  panel_->setAlpha(0.9f);
  // The panel lies over the backdrop, whose listener closes the dialog on release, so it has a
  // touch listener of its own.
  panel_->setTouchListener(globalPreventBleed);
  view_->insert(panel_);

  const std::string title = mode_ == kReportModeUser ? "Report: " + username_ : "Report Media";
  auto t = centredText(frame_, *view_, title, frame_.look.fontBold, 16, (s.left + s.right) / 2,
                       panel_->contentBounds().yMin + 5, 0);
  t->name = "reportTitle";
  // The title's real bottom is kept, since the form and the thanks are both stacked below it.
  titleBottom_ = bottomOf(*t);
}

void ReportDialog::buildForm() {
  const Bounds panel = panel_->contentBounds();
  const float left = panel.xMin, width = panel.width(), middle = left + width / 2;
  const bool user = mode_ == kReportModeUser;
  form_ = Group::make();
  form_->name = "reportForm";
  view_->insert(form_);

  auto instruction = centredText(
      frame_, *form_,
      user ? "Enter the reason for your report below." : "Select the reason for your report below.",
      frame_.look.fontBold, 14, middle, titleBottom_ + 5, width - 20);
  auto note = centredText(frame_, *form_,
                          user ? "Reports submitted without a valid description will not be processed."
                               : "If you were trying to report the user, press the Report User button.",
                          frame_.look.fontStandard, 14, middle, bottomOf(*instruction) + 2, width - 20);
  noteBottom_ = bottomOf(*note);

  const float rowTop = noteBottom_ + 8;
  const float reasonWidth = width / 3 - 5;
  float x = left + kButtonInset;
  for (const ReportReason& reason : kReportReasons) {
    const int code = reason.reasonCode;
    auto b =
        reportButton(frame_, reason.label, x, rowTop, reasonWidth, [this, code] { sendMediaReport(code); });
    if (user) {
      // There, but neither shown nor hit.
      b->setVisible(false);
      b->setHitTestable(false);
    }
    form_->insert(b);
    x += reasonWidth + kButtonGap;
  }

  const float secondTop = rowTop + kButtonHeight;  // right under the first row
  const float halfWidth = width / 2 - 7;
  Frame& frame = frame_;
  if (user) {
    form_->insert(reportButton(frame_, "Submit Report", left + kButtonInset, secondTop, halfWidth,
                               [this] { sendUserReport(); }));
  } else {
    // Replaces this dialog: nothing of it may be touched afterwards.
    std::string name = username_;
    form_->insert(reportButton(frame_, "User Report", left + kButtonInset, secondTop, halfWidth,
                               [&frame, name] { reportMedia(frame, nullptr, name, kReportModeUser); }));
  }
  form_->insert(reportButton(frame_, "Cancel", left + kButtonInset + halfWidth + kButtonGap, secondTop,
                             halfWidth, [&frame] { closeReportDialog(frame); }));
  cancelTop_ = secondTop;

  if (user) {
    TextFieldOptions o;
    o.left = left + 10;
    o.top = noteBottom_ + 5;
    o.width = width - 20;
    o.height = kFieldHeight;
    field_ = frame_.platform.native.newTextField(std::move(o));
    field_->view()->name = "reportDescriptionField";
    takeKeyboardFocus(frame_, field_.get());
  }
}

// Laid out over the same area as the form and kept invisible until `showThanks`, so the two are
// not seen together.
void ReportDialog::buildThanks() {
  const Bounds panel = panel_->contentBounds();
  const float left = panel.xMin, width = panel.width(), middle = left + width / 2;
  thanks_ = Group::make();
  thanks_->name = "reportThanks";
  thanks_->setVisible(false);
  view_->insert(thanks_);
  auto thanks = centredText(frame_, *thanks_, "Thank You!", frame_.look.fontBold, 14, middle,
                            titleBottom_ + 20, width - 10);
  centredText(frame_, *thanks_, "Your report has been sent and will be processed soon.",
              frame_.look.fontStandard, 14, middle, bottomOf(*thanks) + 5, width - 10);
  Frame& frame = frame_;
  thanks_->insert(reportButton(frame_, "Close", middle - kCloseWidth / 2, cancelTop_ - 15, kCloseWidth,
                               [&frame] { closeReportDialog(frame); }));
}

// Shared by `showThanks`, `close` and the destructor, which can follow one another on the same
// dialog; in media mode `field_` is null from the start.
void ReportDialog::removeField() {
  removeTextEntryField(frame_, field_);
}

void ReportDialog::fadeIn() {
  fade_ = moveTo(frame_, view_, {.alpha = 1});
}

void ReportDialog::sendMediaReport(int reasonCode) {
  frame_.requests().sendDataRequest(
      {{"subaction", "reportMedia"}, {"accessid", mediaId_}, {"reasonCode", reasonCode}});
  showThanks();
}

void ReportDialog::sendUserReport() {
  // The text must be read before `showThanks`, which removes the field. An empty description is
  // sent as it is.
  const std::string text = field_ ? field_->text() : std::string();
  frame_.requests().sendDataRequest(
      {{"subaction", "reportUser"}, {"reportedUsername", username_}, {"reasonDescription", text}});
  showThanks();
}

void ReportDialog::showThanks() {
  removeField();
  form_->setVisible(false);
  // Made transparent before it is made visible, so the thanks start their fade from nothing
  // instead of flashing up at full strength.
  thanks_->setAlpha(0);
  thanks_->setVisible(true);
  thanksFade_ = moveTo(frame_, thanks_, {.alpha = 1});
}

void ReportDialog::close() {
  // A second tap on the backdrop or on Cancel during the fade-out ends here, so the running fade
  // is not started again.
  if (closing_) return;
  closing_ = true;
  dropKeyboardFocus(frame_);
  removeField();
  // The completion resets the frame's pointer and so destroys this dialog; it captures the frame
  // because that outlives the dialog.
  Frame& frame = frame_;
  // The fade belongs to this dialog: when a newer one replaced it, the fade went with it.
  fade_ = moveTo(frame_, view_, {.alpha = 0, .onComplete = [&frame] { frame.reportDialog.reset(); }});
}

void reportMedia(Frame& frame, const json& mediaId, const std::string& username, int mode) {
  // The old dialog goes before the new one is built, so its field is gone before the new form asks
  // for the keyboard focus and its pending fade-out cannot reset the new dialog.
  frame.reportDialog.reset();
  dropKeyboardFocus(frame);
  frame.reportDialog = std::make_unique<ReportDialog>(frame, mediaId, username, mode);
  // Fades in only once the frame owns the dialog, since the closing callbacks find it there.
  frame.reportDialog->fadeIn();
}

void showReportThanks(Frame& frame) {
  if (frame.reportDialog) frame.reportDialog->showThanks();
}

void closeReportDialog(Frame& frame) {
  // The dialog stays in the frame until its fade-out ends, so a call in that time reaches the same
  // dialog and does nothing more.
  if (frame.reportDialog) frame.reportDialog->close();
}

}  // namespace qv::app
