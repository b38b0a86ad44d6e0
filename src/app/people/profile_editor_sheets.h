#pragma once
// The profile editor's two sheets, each over the content area under the header (the header stays
// usable) on an invisible layer that swallows every touch:
// - the text sheet (`textEntryContainer`): the dark entry box with its title, a field that takes
//   the keyboard focus at once, "Cancel" (`textEntryCancelButton`) and "Save"
//   (`textEntrySubmitButton`);
// - the age and sex picker: a dark box across the screen from `contentTop`, 272 high, with a
//   picker wheel of the ages 13 to 99 and "Male" / "Female", "Cancel" (`editAgeSexCancelButton`)
//   and "Save" (`editAgeSexSubmitButton`).
// A sheet removes everything it made, its field included, when it is destroyed; its owner
// destroys it to close it.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/native/text_field.h"
#include "platform/widgets/button.h"
#include "platform/widgets/picker_wheel.h"

namespace qv::app {

class Frame;

class ProfileTextSheet {
 public:
  struct Options {
    std::string title;
    bool numeric = false;
    std::function<void(const std::string& text)> save;  // then the owner closes the sheet
    std::function<void()> cancel;
  };
  ProfileTextSheet(Frame& frame, Group& parent, Options options);
  ~ProfileTextSheet();
  ProfileTextSheet(const ProfileTextSheet&) = delete;
  ProfileTextSheet& operator=(const ProfileTextSheet&) = delete;

  TextField* field() const { return field_.get(); }
  const GroupPtr& view() const { return view_; }

 private:
  Frame& frame_;
  GroupPtr view_;
  std::unique_ptr<TextField> field_;
};

class AgeSexPickerSheet {
 public:
  struct Options {
    int startAge = 18;
    int startSexRow = 1;                             // 0 Male, 1 Female
    std::function<void(int age, int sexCode)> save;  // sexCode 1 Male, 2 Female
    std::function<void()> cancel;
  };
  static constexpr float kBoxHeight = 272, kColumnWidth = 150;

  AgeSexPickerSheet(Frame& frame, Group& parent, Options options);
  ~AgeSexPickerSheet();
  AgeSexPickerSheet(const AgeSexPickerSheet&) = delete;
  AgeSexPickerSheet& operator=(const AgeSexPickerSheet&) = delete;

  PickerWheel& picker() const { return *picker_; }
  const GroupPtr& view() const { return view_; }

 private:
  void save();

  GroupPtr view_;
  std::shared_ptr<PickerWheel> picker_;
  std::function<void(int, int)> onSave_;
};

}  // namespace qv::app
