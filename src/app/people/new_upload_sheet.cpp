#include "app/people/new_upload_sheet.h"

#include <array>
#include <utility>

#include "app/frame/app_transition.h"
#include "app/frame/capture_failure.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/options.h"
#include "app/frame/text_button.h"
#include "app/frame/upload_media.h"
#include "app/frame/upload_media_form.h"
#include "app/frame/screens/upload_manager_params.h"
#include "app/people/upload_manager_scene.h"
#include "platform/media/camera.h"
#include "platform/media/photo_library.h"

namespace qv::app {

namespace {

constexpr float kBoxMargin = 20;  // the box is the content width less this
constexpr float kInset = 5;       // the buttons from the box's left edge, the descriptions from its right
constexpr float kGap = 5;         // between the prompt and the buttons, and between the buttons
constexpr float kPromptGap = 2;   // between the title and the prompt
constexpr float kButtonHeight = 45, kButtonFontSize = 16, kDescriptionSize = 14;
constexpr float kPrivacyButtonWidth = 90, kSourceButtonWidth = 120;
constexpr const char* kOptionKey = "debugClearMemoryOnUploadSelection";

// The values are positions in `kSourceChoices`, since a button passes its index as the source;
// both orders must stay the same.
enum Source { kTakeImage, kRecordVideo, kUploadImage };

// `label` is the text on the button, `name` the object name given to it.
struct Choice {
  const char* label;
  const char* name;
  const char* description;
};
// The order decides the type sent: index plus `kFirstPrivacyType` makes Public 1, Friends 2 and
// Private 3.
constexpr std::array<Choice, 3> kPrivacyChoices{{
    {"Public", "Public", "Viewable by anyone when they open your profile."},
    {"Friends", "Friends", "Viewable on your profile only by confirmed friends."},
    {"Private", "Private", "Only viewable when sent in a private message."},
}};
constexpr std::array<Choice, 3> kSourceChoices{{
    {"Take Picture", "takeImage", "Take a picture using your phone's camera."},
    {"Record Video", "recordVideo", "Record a video using your phone's camera."},
    {"Select Image", "uploadImage", "Upload an image from your phone's gallery."},
}};

}  // namespace

NewUploadSheet::NewUploadSheet(Frame& frame, UploadManagerScene& manager, Group& parent)
    : frame_(frame), manager_(manager), layer_(frame, parent) {}

void NewUploadSheet::show() {
  // A sheet shown again starts over, so a running capture or slide is ended before the objects it
  // works on are replaced.
  capture_.cancel();
  for (Handle& h : slides_) h.cancel();
  privacyType_.reset();
  const ScreenFrame& s = frame_.look.screen;
  layer_.build(s.right - s.left - kBoxMargin, kBoxHeight, "New Upload", 16, [this] { close(); });
  Group& layer = *layer_.group();
  const Bounds& box = layer_.box();
  // The prompt must exist before the steps are built, because `buildStep` measures from its lower
  // edge.
  prompt_ = sheetText(frame_, layer, kPrivacyPrompt, frame_.look.fontBold, 14, (box.xMin + box.xMax) / 2,
                      layer_.titleBottom() + kPromptGap);
  prompt_->name = "newUploadPrompt";

  privacyStep_ = Group::make();
  privacyStep_->name = "newUploadPrivacyStep";
  buildStep(*privacyStep_, false);
  layer.insert(privacyStep_);
  // Built with the first and waiting beyond the box's right edge, transparent.
  sourceStep_ = Group::make();
  sourceStep_->name = "newUploadSourceStep";
  buildStep(*sourceStep_, true);
  // One box width is also the offset `slide` uses, so stepping back returns this step to where it
  // started.
  sourceStep_->setX(box.width());
  sourceStep_->setAlpha(0);
  layer.insert(sourceStep_);
}

void NewUploadSheet::buildStep(Group& step, bool source) {
  const Bounds& box = layer_.box();
  const float width = source ? kSourceButtonWidth : kPrivacyButtonWidth;
  // With the box's left edge at 0, descriptions start at 5 + 90 + 5 = 100 in the privacy step and
  // at 130 in the source step.
  const float descriptionLeft = box.xMin + kInset + width + kInset;
  float top = prompt_->contentBounds().yMax + kGap;
  const auto& choices = source ? kSourceChoices : kPrivacyChoices;
  for (size_t i = 0; i < choices.size(); ++i) {
    const int index = static_cast<int>(i);
    // Privacy buttons pass a type and source buttons a plain index: the second button calls
    // `choosePrivacy(2)` or `chooseSource(1)`.
    auto action = source ? std::function<void()>([this, index] { chooseSource(index); })
                         : std::function<void()>([this, index] { choosePrivacy(kFirstPrivacyType + index); });
    auto b = textButton(frame_, choices[i].label,
                        {.left = box.xMin + kInset,
                         .top = top,
                         .width = width,
                         .height = kButtonHeight,
                         .fontSize = kButtonFontSize},
                        std::move(action));
    b->name = choices[i].name;
    step.insert(b);
    auto d =
        Text::makeWrapped(choices[i].description, descriptionLeft, 0, box.xMax - kInset - descriptionLeft,
                          frame_.look.fontStandard, kDescriptionSize, TextAlign::Left);
    d->setColor(rgb(255, 255, 255));
    // Anchoring at the left middle keeps a description level with its button's centre, however
    // many lines it wraps to.
    d->setReferencePoint(Anchor::CenterLeft);
    d->setPosition(descriptionLeft, top + kButtonHeight / 2);
    step.insert(d);
    top += kButtonHeight + kGap;
  }
}

void NewUploadSheet::choosePrivacy(int type) {
  // A privacy already set means the slide to the sources has begun, so a second tap cannot change
  // the choice.
  if (!layer_.shown() || layer_.closing() || privacyType_) return;
  privacyType_ = type;
  prompt_->setText(kSourcePrompt);
  slide(true);
}

// With a box 300 wide, going to the sources moves the privacy step to -300 and the source step to
// 0; going back moves them to 0 and 300. The step that leaves also turns transparent.
void NewUploadSheet::slide(bool toSource) {
  const float width = layer_.box().width();
  slides_[0] = moveTo(frame_, privacyStep_, {.x = toSource ? -width : 0, .alpha = toSource ? 0.0f : 1.0f});
  slides_[1] = moveTo(frame_, sourceStep_, {.x = toSource ? 0 : width, .alpha = toSource ? 1.0f : 0.0f});
}

bool NewUploadSheet::back() {
  if (!layer_.shown()) return false;
  if (layer_.closing()) return true;  // still open until its fade ends: nothing more to step back
  if (!privacyType_) {
    close();
    return true;
  }
  // The capture ends before the privacy is cleared, so no answer arrives while the sheet is back
  // at its first step.
  capture_.cancel();
  privacyType_.reset();
  prompt_->setText(kPrivacyPrompt);
  slide(false);
  return true;
}

void NewUploadSheet::close() {
  capture_.cancel();
  // The prompt and steps stay visible during the fade, so they are released only in its callback.
  layer_.close([this] { closed(); });
}

void NewUploadSheet::closed() {
  for (Handle& h : slides_) h.cancel();
  privacyType_.reset();
  privacyStep_ = sourceStep_ = nullptr;
  prompt_ = nullptr;
}

void NewUploadSheet::freeMemoryBeforeUpload() {
  // Logged ahead of the test, so the console shows the value even when the option is off; a
  // missing key prints null.
  frame_.platform.console(std::string(kOptionKey) + ": " +
                          frame_.options.globalOptions.value(kOptionKey, nlohmann::json()).dump());
  if (!optionOn(frame_, kOptionKey)) return;
  // Every other screen goes, as at a launch; only while the library is the one showing.
  if (frame_.platform.scenes.currentSceneName() != kUploadsManagerScene) return;
  // The manager and this sheet must survive this call, as both are used right after it.
  frame_.platform.scenes.removeAll();
  manager_.emptyGrids();
}

void NewUploadSheet::chooseSource(int source) {
  if (!layer_.shown() || layer_.closing() || !privacyType_) return;
  // Without a photo library there is nothing to pick, and nothing is sent.
  if (source == kUploadImage && !frame_.platform.photos.hasPhotoLibrary()) return;
  freeMemoryBeforeUpload();
  const std::string picture = frame_.platform.directories.pathFor(kUploadPictureFile, BaseDir::Documents);
  switch (source) {
    case kTakeImage:
      capture_ = frame_.platform.camera.takePicture(
          picture, [this](const PictureResult& r) { pictureDone(r, kCameraErrorTitle); });
      break;
    case kRecordVideo:
      capture_ = frame_.platform.camera.recordVideo(kNewUploadVideoSeconds, VideoQuality::Low,
                                                    [this](const VideoCapture& c) { videoDone(c); });
      break;
    default:
      capture_ = frame_.platform.photos.pickPicture(
          picture, [this](const PictureResult& r) { pictureDone(r, kPhotoLibraryErrorTitle); });
      break;
  }
}

void NewUploadSheet::pictureDone(const PictureResult& result, const char* failureTitle) {
  // A failure is told and leaves the sheet at its source step, as a cancel does.
  if (result.failed()) showCaptureFailure(frame_, failureTitle, result.failure);
  if (!result.taken || !privacyType_ || layer_.closing()) return;
  const int type = *privacyType_;
  close();
  globalUpload(frame_, "image", type);
}

void NewUploadSheet::videoDone(const VideoCapture& capture) {
  if (!capture.failure.empty()) showCaptureFailure(frame_, kCameraErrorTitle, capture.failure);
  if (capture.cancelled || capture.durationSeconds <= 0 || !privacyType_ || layer_.closing()) return;
  // Only a local file's location names what is sent.
  std::optional<std::string> path = localPathOf(capture.location);
  if (!path) return;
  const int type = *privacyType_;
  close();
  // The camera's own file is held until the upload has ended.
  globalUpload(frame_, "video", type, *path, capture.durationSeconds, capture.ownFile);
}

}  // namespace qv::app
