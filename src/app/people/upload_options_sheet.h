#pragma once
// `UploadOptionsSheet`, the uploads library's sheet of one upload (its subject): "Upload Options"
// over a 100 x 100 preview (an image's thumbnail, the audio picture, or a video's thumbnail under
// the cover), "Change Privacy Type" with the segments "Public" | "Friends" | "Private" on the tab
// shown, "Set as Main Profile Image" for an image only, and "Delete Upload" (at once, unasked) and
// "Cancel" at the bottom. Each action makes its change through the library and closes the sheet;
// the box is 270 high for an image and 230 otherwise. The sheet counts as open until the fade-out
// of its close has ended.
#include <memory>
#include <string>

#include "app/people/upload_sheet_layer.h"

namespace qv {
class SegmentedControl;
}

namespace qv::app {

class Frame;
class UploadManagerScene;

class UploadOptionsSheet {
 public:
  static constexpr float kBoxMargin = 130;  // the box is the content width less this
  static constexpr float kImageBoxHeight = 270, kOtherBoxHeight = 230;
  static constexpr float kPreviewSide = 100;

  UploadOptionsSheet(Frame& frame, UploadManagerScene& manager, Group& parent);
  UploadOptionsSheet(const UploadOptionsSheet&) = delete;
  UploadOptionsSheet& operator=(const UploadOptionsSheet&) = delete;

  // `openUploadOptions`: a fresh sheet for the upload `accessid` of `mediaType`, fading in.
  void open(const std::string& accessid, int mediaType);
  // `closeUploadOptions`: fades the sheet out (closed when the fade ends). False when it was not
  // open.
  bool close();

  bool isOpen() const { return layer_.shown(); }
  const std::string& subject() const { return subject_; }
  // While open (for tests): the layer and the privacy segments.
  Group* layer() const { return layer_.group(); }
  SegmentedControl* segments() const { return segments_.get(); }

 private:
  Frame& frame_;
  UploadManagerScene& manager_;
  UploadSheetLayer layer_;
  std::string subject_;
  std::shared_ptr<SegmentedControl> segments_;
};

}  // namespace qv::app
