#include "app/people/upload_options_sheet.h"

#include <functional>
#include <utility>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/text_button.h"
#include "app/frame/screens/upload_manager_params.h"
#include "app/people/upload_manager_scene.h"
#include "app/people/upload_tile.h"
#include "platform/widgets/segmented_control.h"

namespace qv::app {

namespace {
constexpr float kGap = 4;            // between the parts stacked under the title
constexpr float kSegmentsInset = 3;  // the segments from the box's sides
constexpr float kButtonHeight = 40;
constexpr float kDeleteWidth = 125, kCancelWidth = 69;
}  // namespace

UploadOptionsSheet::UploadOptionsSheet(Frame& frame, UploadManagerScene& manager, Group& parent)
    : frame_(frame), manager_(manager), layer_(frame, parent) {}

void UploadOptionsSheet::open(const std::string& accessid, int mediaType) {
  subject_ = accessid;
  const bool image = mediaType == kMediaImage;
  const ScreenFrame& s = frame_.look.screen;
  layer_.build(s.right - s.left - kBoxMargin, image ? kImageBoxHeight : kOtherBoxHeight, "Upload Options", 18,
               [this] { close(); });
  Group& layer = *layer_.group();
  const Bounds box = layer_.box();
  const float middle = (box.xMin + box.xMax) / 2;

  // Each action makes its change, then closes; none while the sheet fades out.
  auto act = [this](std::function<void(const std::string&)> change) {
    return [this, change = std::move(change)] {
      if (layer_.closing()) return;
      if (change) change(subject_);
      close();
    };
  };

  const float previewTop = layer_.titleBottom() + kGap;
  auto preview = Group::make();
  preview->name = "uploadOptionsPreview";
  drawUploadPicture(frame_, *preview, middle - kPreviewSide / 2, previewTop, kPreviewSide, accessid,
                    mediaType);
  layer.insert(preview);

  auto label = sheetText(frame_, layer, "Change Privacy Type", frame_.look.fontStandard, 16, middle,
                         previewTop + kPreviewSide + kGap);
  SegmentedControlOptions o;
  o.left = box.xMin + kSegmentsInset;
  o.top = label->contentBounds().yMax + kGap;
  o.width = box.width() - 2 * kSegmentsInset;
  o.height = kSegmentedControlHeight;
  o.labelSize = 13;
  o.labelFont = frame_.look.fontStandard;
  o.segments = {"Public", "Friends", "Private"};
  o.defaultSegment = manager_.currentUploadTab() - 1;
  o.onPress = [this](const SegmentEvent& e) {
    if (layer_.closing()) return;
    manager_.changeUploadPrivacy(subject_, e.index + 1);
    close();
  };
  segments_ = SegmentedControl::make(std::move(o));
  segments_->name = "uploadOptionsPrivacy";
  layer.insert(segments_);

  if (image) {
    layer.insert(
        textButton(frame_, "Set as Main Profile Image",
                   {.left = box.xMin,
                    .top = segments_->contentBounds().yMax + kGap,
                    .width = box.width(),
                    .height = kButtonHeight,
                    .fontSize = 15},
                   act([this](const std::string& id) { manager_.setUploadAsMainProfileImage(id); })));
  }
  const float bottom = box.yMax - kButtonHeight;
  layer.insert(textButton(frame_, "Delete Upload",
                          {.left = box.xMin, .top = bottom, .width = kDeleteWidth, .height = kButtonHeight},
                          act([this](const std::string& id) { manager_.deleteUpload(id); })));
  layer.insert(textButton(
      frame_, "Cancel",
      {.left = box.xMax - kCancelWidth, .top = bottom, .width = kCancelWidth, .height = kButtonHeight},
      act(nullptr)));
}

bool UploadOptionsSheet::close() {
  if (!layer_.shown()) return false;
  layer_.close([this] { segments_ = nullptr; });
  return true;
}

}  // namespace qv::app
