#include "app/messaging/thread_composer.h"

#include <utility>

#include "app/frame/frame.h"

namespace qv::app {

EntryBarOptions threadEntryBarOptions() {
  EntryBarOptions o;
  o.placeholderColor = rgb(50, 50, 50);
  o.placeholderLeft = 7;
  o.maxTextBytes = std::nullopt;
  o.openClosesRecordingWindow = false;
  o.adjustmentCancelFadeMs = kThreadAdjustmentCancelFadeMs;
  return o;
}

ThreadComposer::ThreadComposer(Frame& frame, Group& view, Group& content,
                               std::function<void(const std::string&)> send, ThreadMediaHooks media)
    : frame_(frame) {
  // The recording window, when the media buttons open it, lies behind the bar.
  recordingPlace_ = Group::make();
  recordingPlace_->name = "threadRecordingWindowPlace";
  content.insert(recordingPlace_);

  EntryBarHost host;
  host.send = std::move(send);
  bar_ = std::make_unique<MessageEntryBar>(frame, view, content, threadEntryBarOptions(), std::move(host));

  // The upload progress bar lies over the bar's top edge.
  media_ = std::make_unique<ThreadMedia>(frame, *recordingPlace_, *bar_->bar(), *bar_, std::move(media));
}

ThreadComposer::~ThreadComposer() {
  // The media go first, while the bar they draw on stands; its buttons then reach nothing.
  bar_->media() = {};
  media_.reset();
}

void ThreadComposer::willEnter(bool newPartner) {
  if (newPartner) bar_->closeKeyboard(0);
  bar_->willEnter();
}

void ThreadComposer::enter() {
  bar_->enter();
}

void ThreadComposer::exit() {
  bar_->exit();
  // Another screen's field may be the focused one by now.
  if (bar_->messageField() && frame_.keyboard.keyboardFocusedObject == bar_->messageField())
    frame_.keyboard.keyboardFocusedObject = nullptr;
}

bool ThreadComposer::backStep() {
  if (bar_->adjustmentActive()) {
    bar_->cancelKeyboardAdjustment();
    return true;
  }
  if (bar_->keyboardOpen() && !bar_->keyboardMoving()) {
    bar_->closeKeyboard(globalTransitionTime);
    return true;
  }
  return media_->backStep();
}

}  // namespace qv::app
