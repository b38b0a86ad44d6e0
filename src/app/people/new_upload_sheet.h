#pragma once
// `NewUploadSheet`, the uploads library's sheet that starts a new upload, in two steps: first the
// privacy ("Public", "Friends", "Private"), then the source ("Take Picture", "Record Video",
// "Select Image"); the steps slide and fade into each other, and the back step returns from the
// source to the privacy. A source hands what it captured to `globalUpload` and closes the sheet:
// a camera picture or a photo-library pick in "newUploadImage.jpg", or a recorded video (at the low
// quality, at most 300 s) with its file and duration. Only what was captured or picked in this
// action is sent; a cancel, a video without a duration or a location that is no local file starts
// nothing and leaves the sheet at the source step. The capture belongs to the sheet: it ends when
// the sheet steps back, closes or goes, and its answer never comes after.
//
// The chosen privacy is kept until the fade-out of the close has ended (the sheet counts as open
// until then).
#include <optional>
#include <string>

#include "app/people/upload_sheet_layer.h"
#include "platform/loop/handle.h"
#include "platform/media/picture_result.h"

namespace qv {
struct VideoCapture;
}

namespace qv::app {

class Frame;
class UploadManagerScene;

// The privacy types of the sheet's first step.
inline constexpr int kFirstPrivacyType = 1, kLastPrivacyType = 3;
// The longest video the sheet records, in seconds.
inline constexpr int kNewUploadVideoSeconds = 300;

class NewUploadSheet {
 public:
  static constexpr float kBoxHeight = 205;
  static constexpr const char* kPrivacyPrompt = "Select the privacy type for your upload";
  static constexpr const char* kSourcePrompt = "Select the source of your upload";

  // The sheet lies over `manager`'s content, in its view.
  NewUploadSheet(Frame& frame, UploadManagerScene& manager, Group& parent);
  NewUploadSheet(const NewUploadSheet&) = delete;
  NewUploadSheet& operator=(const NewUploadSheet&) = delete;

  // `showNewUploadSheet`: a fresh sheet at the privacy step, fading in.
  void show();
  // The back step while the sheet is open: from the source step back to the privacy step, at
  // the privacy step the close. False when the sheet is closed.
  bool back();
  // Fades the sheet out; closed (and the privacy cleared) when the fade ends.
  void close();

  bool isOpen() const { return layer_.shown(); }
  // The chosen privacy type, from a privacy button's release until the sheet has closed.
  std::optional<int> privacyType() const { return privacyType_; }
  bool atSourceStep() const { return privacyType_.has_value(); }
  // The layer while open (for tests), else null.
  Group* layer() const { return layer_.group(); }

 private:
  void buildStep(Group& step, bool source);
  void choosePrivacy(int type);
  void chooseSource(int source);
  void slide(bool toSource);
  void freeMemoryBeforeUpload();
  void pictureDone(const PictureResult& result, const char* failureTitle);
  void videoDone(const VideoCapture& capture);
  void closed();

  Frame& frame_;
  UploadManagerScene& manager_;
  UploadSheetLayer layer_;
  std::optional<int> privacyType_;
  GroupPtr privacyStep_, sourceStep_;
  std::shared_ptr<Text> prompt_;
  Handle slides_[2];
  Handle capture_;
};

}  // namespace qv::app
