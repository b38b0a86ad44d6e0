/*
 * Builds the editor's two modal sheets, one for typing a text and one for picking age and sex.
 * Each constructor puts a touch-blocking layer, a box and a pair of buttons into one group and
 * inserts that into the parent; each destructor takes it out again. The sheets do not close
 * themselves: Save and Cancel call the owner's functions, and the owner destroys the sheet,
 * possibly in the middle of that call.
 */
#include "app/people/profile_editor_sheets.h"

#include <utility>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/text_button.h"
#include "app/frame/text_entry_box.h"
#include "app/frame/touch_blocker.h"
#include "app/people/profile_editor_values.h"

namespace qv::app {

namespace {

constexpr float kButtonFontSize = 18, kButtonInset = 10, kButtonHeight = 40;
constexpr float kPickerButtonsAboveBottom = 50;

// The layer over the content area under the header.
std::shared_ptr<Rect> contentLayer(Frame& frame) {
  const ScreenFrame& s = frame.look.screen;
  return touchBlocker(s.left, frame.look.contentTop, s.right - s.left, s.bottom - frame.look.contentTop);
}

// "Cancel" in the left half and "Save" in the right half of a box, `aboveBottom` over its bottom.
void addCancelAndSave(Frame& frame, Group& into, const Bounds& box, float aboveBottom, const char* cancelName,
                      const char* saveName, std::function<void()> cancel, std::function<void()> save) {
  // With a box from 0 to 320 both buttons are 150 wide: Cancel spans 10 to 160 and Save 160 to
  // 310. In the 272-high picker box they run from 222 to 262 below its top.
  const float width = box.width() / 2 - kButtonInset, top = box.yMax - aboveBottom;
  auto c = textButton(frame, "Cancel",
                      {.left = box.xMin + kButtonInset,
                       .top = top,
                       .width = width,
                       .height = kButtonHeight,
                       .fontSize = kButtonFontSize},
                      std::move(cancel));
  c->name = cancelName;
  auto s = textButton(frame, "Save",
                      {.left = box.xMin + box.width() / 2,
                       .top = top,
                       .width = width,
                       .height = kButtonHeight,
                       .fontSize = kButtonFontSize},
                      std::move(save));
  s->name = saveName;
  into.insert(c);
  into.insert(s);
}

}  // namespace

ProfileTextSheet::ProfileTextSheet(Frame& frame, Group& parent, Options options) : frame_(frame) {
  view_ = Group::make();
  view_->name = "textEntryContainer";
  view_->insert(contentLayer(frame));
  TextEntryBox entry = buildTextEntryBox(frame, *view_, options.title);
  const Bounds box = entry.box->contentBounds();
  // The field's text is read when Save is pressed; the sheet outlives that call.
  addCancelAndSave(frame, *view_, box, kTextEntryButtonsAboveBottom, "textEntryCancelButton",
                   "textEntrySubmitButton", std::move(options.cancel),
                   [this, save = std::move(options.save)] {
                     // `field_` is set only at the end of the constructor, after this function is
                     // made, so it is looked up at the press; without a field an empty text is
                     // saved.
                     if (save) save(field_ ? field_->text() : std::string());
                   });
  parent.insert(view_);
  field_ = addTextEntryField(frame, *entry.box, options.numeric);
  field_->view()->name = "textEntryField";
}

ProfileTextSheet::~ProfileTextSheet() {
  // The focus and the field go first, while the box the field was added to is still in place; the
  // view is removed last.
  dropKeyboardFocus(frame_);
  removeTextEntryField(frame_, field_);
  view_->removeSelf();
}

AgeSexPickerSheet::AgeSexPickerSheet(Frame& frame, Group& parent, Options options)
    : onSave_(std::move(options.save)) {
  const ScreenFrame& s = frame.look.screen;
  view_ = Group::make();
  view_->name = "ageSexPicker";
  view_->insert(contentLayer(frame));
  auto box = Rect::make(s.left, frame.look.contentTop, s.right - s.left, kBoxHeight);
  box->name = "ageSexPickerBox";
  box->setFillColor(rgb(50, 50, 50));
  box->setAlpha(0.9f);
  box->setTouchListener(globalPreventBleed);
  view_->insert(box);

  // Rows count from 0 while ages count from 13: age 18 starts at row 5, and the 87 labels end at
  // row 86 for 99. `startAge` must lie within 13 to 99.
  PickerColumn ages{
      .align = TextAlign::Center, .width = kColumnWidth, .startIndex = options.startAge - kProfileMinAge};
  for (int a = kProfileMinAge; a <= kProfileMaxAge; ++a) ages.labels.push_back(std::to_string(a));
  // The order of the labels is fixed by `save`, which turns row 0 into code 1 and row 1 into code
  // 2.
  PickerColumn sexes{.labels = {"Male", "Female"},
                     .align = TextAlign::Left,
                     .width = kColumnWidth,
                     .startIndex = options.startSexRow};
  picker_ = PickerWheel::make(frame.platform.loop,
                              {.left = s.left, .top = frame.look.contentTop, .columns = {ages, sexes}});
  picker_->name = "ageSexPickerWheel";
  view_->insert(picker_);

  addCancelAndSave(frame, *view_, box->contentBounds(), kPickerButtonsAboveBottom, "editAgeSexCancelButton",
                   "editAgeSexSubmitButton", std::move(options.cancel), [this] { save(); });
  parent.insert(view_);
}

AgeSexPickerSheet::~AgeSexPickerSheet() {
  view_->removeSelf();
}

void AgeSexPickerSheet::save() {
  const PickerValue age = picker_->value(0), sex = picker_->value(1);
  // Saving closes the sheet: run a copy and touch nothing after it.
  auto fn = onSave_;
  // Age row 5 becomes 18 and sex row 1 becomes code 2, Female.
  if (fn) fn(kProfileMinAge + age.index, sex.index + 1);
}

}  // namespace qv::app
