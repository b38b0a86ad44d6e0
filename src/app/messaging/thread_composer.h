#pragma once
// The conversation's message composer: the shared entry bar configured for the conversation (its
// placeholder, no text limit, a recording window left open by the keyboard, the quick cancel of the
// keyboard adjustment), the conversation's media behind and on its bar (thread_media.h: the
// recording window, the uploader's progress bar, the media buttons), the composer's share of the
// screen's events and of its back action. Typed text goes to the screen's send as a text message.
#include <functional>
#include <memory>
#include <string>

#include "app/chatrooms/message_entry_bar.h"
#include "app/messaging/thread_media.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

// How long the conversation's adjustment cancel fades its panel out.
inline constexpr int64_t kThreadAdjustmentCancelFadeMs = 100;

// The entry bar's options in the conversation.
EntryBarOptions threadEntryBarOptions();

class ThreadComposer {
 public:
  // Builds the recording window's place, the bar and the upload progress bar into `content`, the
  // keyboard line marker into `view`. `send` gets every sent text; `media` is the screen's side of
  // the uploads.
  ThreadComposer(Frame& frame, Group& view, Group& content, std::function<void(const std::string&)> send,
                 ThreadMediaHooks media = {});
  ~ThreadComposer();
  ThreadComposer(const ThreadComposer&) = delete;
  ThreadComposer& operator=(const ThreadComposer&) = delete;

  // The screen's events: a new partner closes the keyboard at once.
  void willEnter(bool newPartner);
  void enter();
  void exit();

  // The composer's steps of the back action, in order: the adjustment's cancel, the keyboard's
  // close (animated), the media step (the recording window's close). Returns whether one acted.
  bool backStep();

  MessageEntryBar& bar() { return *bar_; }
  ThreadMedia& media() { return *media_; }
  const GroupPtr& recordingWindowPlace() const { return recordingPlace_; }
  Rect& uploadProgressBar() { return media_->media().uploader().bar(); }

 private:
  Frame& frame_;
  GroupPtr recordingPlace_;
  std::unique_ptr<MessageEntryBar> bar_;
  std::unique_ptr<ThreadMedia> media_;
};

}  // namespace qv::app
