#pragma once
// The chat room list's create panel: the dark entry box (text_entry_box.h) over a layer that takes
// every touch, with the title "Create a Chat Room", the buttons "Create Chat Room" and "Cancel",
// and, once the opening's transition time has passed, the native one-line field for the name that
// takes the keyboard focus. Closing drops the focus, removes the field at once and fades the panel out.
//
// The panel owns its timer, fade and field: destroying it removes them at once, so no field
// outlives the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_object.h"
#include "platform/loop/handle.h"
#include "platform/native/text_field.h"
#include "platform/widgets/button.h"

namespace qv::app {

class Frame;

class CreateChatroomPanel {
 public:
  // Closed; Changing during the opening's wait for the field and during the closing fade.
  enum class State { Closed, Changing, Open };

  // The name typed: the button's press with a non-empty field (an empty one alerts and sends
  // nothing).
  using Submit = std::function<void(const std::string& chatroomName)>;

  // Lays the panel into `parent` when it opens (the screen's view, over the header).
  CreateChatroomPanel(Frame& frame, Group& parent, Submit submit);
  ~CreateChatroomPanel();
  CreateChatroomPanel(const CreateChatroomPanel&) = delete;
  CreateChatroomPanel& operator=(const CreateChatroomPanel&) = delete;

  // `toggleCreateChatroom`: without an argument opens a closed panel and closes an open one; with
  // 1 only closes an open one. Does nothing while the panel changes.
  void toggle(std::optional<int> onlyClose = std::nullopt);
  // `createChatroomPanel`: shows the panel at once and adds the field after the transition time.
  void open();
  // Closes the panel unless it is closed or already closing (a panel still opening closes too).
  void close();

  State state() const { return state_; }
  bool closing() const { return closing_; }
  // The panel's group while it shows (or fades), else null.
  const GroupPtr& view() const { return view_; }
  TextField* field() const { return field_.get(); }
  Button* submitButton() const { return submit_.get(); }
  Button* cancelButton() const { return cancel_.get(); }

 private:
  void addField();
  void pressSubmit();
  void removeField();
  void finishClose();

  Frame& frame_;
  Group& parent_;
  Submit onSubmit_;
  State state_ = State::Closed;
  bool closing_ = false;
  GroupPtr view_;
  std::shared_ptr<RoundedRect> box_;
  std::shared_ptr<Button> submit_, cancel_;
  std::unique_ptr<TextField> field_;
  Handle fieldTimer_, fade_;
};

}  // namespace qv::app
