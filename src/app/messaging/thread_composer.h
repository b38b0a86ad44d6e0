#pragma once
// The conversation's message composer: the shared entry bar configured for the conversation (its
// placeholder, no text limit, a recording window left open by the keyboard, the quick cancel of the
// keyboard adjustment), the empty places of the recording window and the upload progress bar, the
// composer's share of the screen's events and of its back action. Typed text goes to the screen's
// send as a text message.
#include <functional>
#include <memory>
#include <string>

#include "app/chatrooms/message_entry_bar.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

// How long the conversation's adjustment cancel fades its panel out.
inline constexpr int64_t kThreadAdjustmentCancelFadeMs = 100;
inline constexpr float kUploadProgressBarHeight = 5;

// The entry bar's options in the conversation.
EntryBarOptions threadEntryBarOptions();

class ThreadComposer {
 public:
  // Builds the recording window's place, the bar and the upload progress bar into `content`, the
  // keyboard line marker into `view`. `send` gets every sent text.
  ThreadComposer(Frame& frame, Group& view, Group& content, std::function<void(const std::string&)> send);

  // The screen's events: a new partner closes the keyboard at once.
  void willEnter(bool newPartner);
  void enter();
  void exit();

  // The composer's steps of the back action, in order: the adjustment's cancel, the keyboard's
  // close (animated), the media step (the recording and uploads' seam). Returns whether one acted.
  bool backStep();
  // The media step of the back action (set by the recording and uploads; empty: nothing acts).
  std::function<bool()> mediaBackStep;

  MessageEntryBar& bar() { return *bar_; }
  const GroupPtr& recordingWindowPlace() const { return recordingPlace_; }
  const std::shared_ptr<Rect>& uploadProgressBar() const { return progress_; }

 private:
  Frame& frame_;
  GroupPtr recordingPlace_;
  std::unique_ptr<MessageEntryBar> bar_;
  std::shared_ptr<Rect> progress_;
};

}  // namespace qv::app
