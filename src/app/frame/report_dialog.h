#pragma once
// The report dialog: the frame's modal panel with which the user reports a picture or video (by
// one of three fixed reasons) or a user (with a typed description). It lies in the stage's overlay
// layer above every screen and survives screen changes; at most one exists. The report goes out
// through the frame's own request sender and the dialog thanks the user at once, whatever becomes
// of the request.
//
// The dialog owns everything it made: its fades and its description field go with it, so a
// fade-out's end removes only the dialog it closed, and no field outlives its dialog.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/display/display_object.h"
#include "platform/loop/handle.h"
#include "platform/native/text_field.h"

namespace qv::app {

class Frame;

// Dialog modes.
inline constexpr int kReportModeMedia = 0;
inline constexpr int kReportModeUser = 1;

// The reasons of a media report, in the order of their buttons.
struct ReportReason {
  const char* label;
  int reasonCode;
};
inline constexpr ReportReason kReportReasons[] = {{"Nudity", 1}, {"Violence", 2}, {"Fake", 3}};

class ReportDialog {
 public:
  // Builds the dialog of `mode` into the overlay layer, transparent (reportMedia fades it in).
  ReportDialog(Frame& frame, nlohmann::json mediaId, std::string username, int mode);
  // Removes the group and the field at once; their fades stop.
  ~ReportDialog();
  ReportDialog(const ReportDialog&) = delete;
  ReportDialog& operator=(const ReportDialog&) = delete;

  int mode() const { return mode_; }
  const std::string& username() const { return username_; }
  bool closing() const { return closing_; }
  const GroupPtr& view() const { return view_; }
  // The description field (mode 1, until the thanks show or the dialog closes), else null.
  TextField* descriptionField() const { return field_.get(); }

  void fadeIn();
  // Removes the field, hides the form at once and fades the thanks in.
  void showThanks();
  // Drops the keyboard focus, removes the field and fades out; the fade's end removes this dialog
  // from the frame. Closing twice fades once.
  void close();

 private:
  void buildPanel();
  void buildForm();
  void buildThanks();
  void removeField();
  void sendMediaReport(int reasonCode);
  void sendUserReport();

  Frame& frame_;
  nlohmann::json mediaId_;
  std::string username_;
  int mode_;
  bool closing_ = false;
  GroupPtr view_, form_, thanks_;
  std::shared_ptr<RoundedRect> panel_;
  float titleBottom_ = 0, noteBottom_ = 0, cancelTop_ = 0;
  std::unique_ptr<TextField> field_;
  Handle fade_, thanksFade_;
};

// Opens the dialog (`reportMedia`): a dialog still there (open or fading out) and its field are
// removed at once and the keyboard focus dropped; then the dialog of `mode` is built and fades in
// over 200 ms. Mode 0 reports the media `mediaId` of `username`; mode 1 reports the user
// `username` (the media id is not used).
void reportMedia(Frame& frame, const nlohmann::json& mediaId, const std::string& username, int mode);
// The thanks of the open dialog (`showReportThanks`); nothing when none is open.
void showReportThanks(Frame& frame);
// Closes the open dialog (`closeReportDialog`); nothing when none is open.
void closeReportDialog(Frame& frame);

}  // namespace qv::app
