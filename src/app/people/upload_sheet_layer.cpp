#include "app/people/upload_sheet_layer.h"

#include <utility>

#include "app/frame/app_transition.h"
#include "app/frame/frame.h"
#include "app/frame/touch_blocker.h"

namespace qv::app {

namespace {
const Color kBoxColor = rgb(50, 50, 50);
constexpr float kBoxAlpha = 0.9f, kBoxRadius = 5;
}  // namespace

std::shared_ptr<Text> sheetText(Frame& frame, Group& into, const std::string& text, const std::string& font,
                                float size, float middle, float top) {
  auto t = Text::make(text, middle, top, font, size);
  t->setColor(rgb(255, 255, 255));
  into.insert(t);
  frame.look.textPlacement.setPosition(*t, middle, top, Anchor::TopCenter);
  return t;
}

void UploadSheetLayer::build(float width, float height, const std::string& title, float titleSize,
                             std::function<void()> outside) {
  discard();
  const ScreenFrame& s = frame_.look.screen;
  const float top = frame_.look.contentTop;
  group_ = Group::make();
  group_->name = "uploadSheetLayer";
  // Modal from its first frame on, while still transparent.
  group_->setHitTestable(true);

  auto blocker = touchBlocker(s.left, top, s.right - s.left, s.bottom - top,
                              [outside = std::move(outside)](const TouchEvent& e) {
                                if (e.phase == TouchPhase::Ended && outside) outside();
                                return true;
                              });
  blocker->name = "uploadSheetBlocker";
  group_->insert(blocker);

  auto box = RoundedRect::make((s.left + s.right - width) / 2, top + kBoxDrop, width, height, kBoxRadius);
  box->name = "uploadSheetBox";
  box->setFillColor(kBoxColor);
  box->setAlpha(kBoxAlpha);
  box->setTouchListener(globalPreventBleed);
  group_->insert(box);
  box_ = box->contentBounds();

  auto t = sheetText(frame_, *group_, title, frame_.look.fontBold, titleSize, (box_.xMin + box_.xMax) / 2,
                     box_.yMin + kTitleDrop);
  t->name = "uploadSheetTitle";
  titleBottom_ = t->contentBounds().yMax;

  group_->setAlpha(0);
  parent_.insert(group_);
  fade_ = moveTo(frame_, group_, {.alpha = 1});
}

void UploadSheetLayer::close(std::function<void()> closed) {
  if (!group_ || closing_) return;
  closing_ = true;
  fade_ = moveTo(frame_, group_, {.alpha = 0, .onComplete = [this, closed = std::move(closed)] {
                                    discard();
                                    if (closed) closed();
                                  }});
}

void UploadSheetLayer::discard() {
  fade_.cancel();
  closing_ = false;
  if (group_) group_->removeSelf();
  group_ = nullptr;
}

}  // namespace qv::app
