#pragma once
// The auto-scroll queue: brings new rows of a message list into view one after the other.
//
// Whoever appends rows hands the queue a target for each (the content offset that puts the list's
// end, as it stood just after the insert, at the view's bottom: endTarget()). The queue scrolls to
// the waiting targets in turn, a step of `stepMs` followed by a pause of `pauseMs`; more than
// `waitingLimit` waiting targets are passed by one jump of `jumpMs` to the end. Following can be
// switched off by dragging the list down (the chat room) and is switched on again by every jump.
// A finger resting on the list holds the queue: targets that arrive meanwhile are dropped, and
// lifting the finger queues the end position anew.
//
// One queue serves every list that follows new rows; each list gives its constants (the chat
// room's, the live preview's and the conversation's are below).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/loop/event_loop.h"
#include "platform/widgets/scroll_area.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

struct AutoScrollConstants {
  int64_t stepMs = 150;
  int64_t pauseMs = 400;
  // More than this many waiting targets are replaced by one jump to the end.
  int waitingLimit = 8;
  int64_t jumpMs = 400;
  // false: the jump empties the pending list as it starts; true: only when it ends (the running
  // flag stays set until then, so targets queued meanwhile are dropped with it).
  bool emptyWhenJumpEnds = false;
  // A step goes on to its pause only while its target is still in the list (the list was not
  // emptied since the target was taken); otherwise the chain ends there.
  bool checkTargetInList = true;
  // A drag down by more than this many points switches following off; 0: never.
  float dragOffDistance = 30;
  // A finger on the list holds the queue.
  bool touchHolds = true;
};

inline constexpr AutoScrollConstants kChatroomAutoScroll{150, 400, 8, 400, false, true, 30, true};
inline constexpr AutoScrollConstants kLivePreviewAutoScroll{150, 500, 8, 700, true, false, 0, false};
inline constexpr AutoScrollConstants kConversationAutoScroll{150, 500, 8, 700, true, false, 0, false};

class AutoScrollQueue {
 public:
  // Calls into the list's owner; each may be empty.
  struct Hooks {
    std::function<void()> followingStopped;  // following was switched off by a drag
    std::function<void()> jumpStarted;       // a jump to the end starts
    std::function<void()> jumpEnded;         // it ended (following is on again)
  };

  AutoScrollQueue(EventLoop& loop, AutoScrollConstants constants, Hooks hooks = {});
  ~AutoScrollQueue();
  AutoScrollQueue(const AutoScrollQueue&) = delete;
  AutoScrollQueue& operator=(const AutoScrollQueue&) = delete;

  // The list the queue scrolls (held weakly; without one nothing scrolls).
  void setList(const std::shared_ptr<ScrollArea>& list) { list_ = list; }

  // The target that shows the list's end as it stands now: min(0, view height - rows' height),
  // the bottom padding not counted.
  static float endTarget(const ScrollArea& list);
  // endTarget of the list, or 0 without one.
  float endTarget() const;

  // Appends the targets as waiting, then runs the queue (`autoScrollChatroom`).
  void autoScroll(const std::vector<float>& targets);
  // Serves the queue; a call that is not a continuation does nothing while a chain runs
  // (`runAutoScrollQueue`).
  void run(bool continuing = false);
  // Empties the pending list and scrolls to the present end, over jumpMs when animated, at once
  // otherwise; when it lands, following is on again (`scrollChatroomToEnd`).
  void scrollToEnd(bool animated);
  // Following off, telling followingStopped when it was on (`disableAutoScroll`).
  void disableAutoScroll();
  // Following off without telling anybody (a full reload refilling the list).
  void pauseFollowing() { autoScroll_ = false; }
  // The list was emptied: the targets taken before no longer lie in it.
  void listEmptied() { ++listGeneration_; }
  // The drag rule, as the list's touch listener.
  void listTouch(const TableTouchEvent& e);

  // State.
  bool following() const { return autoScroll_; }
  bool isRunning() const { return running_; }
  bool touched() const { return touched_; }
  int waitingCount() const;
  size_t pendingCount() const { return pending_.size(); }
  const AutoScrollConstants& constants() const { return c_; }

 private:
  struct Target {
    float targetY;
    int state;  // 0 waiting, 1 served
    uint64_t listGeneration;
  };
  void stepEnded(uint64_t chain, uint64_t generation);
  void jumpEnded(uint64_t chain);

  EventLoop& loop_;
  AutoScrollConstants c_;
  Hooks hooks_;
  std::weak_ptr<ScrollArea> list_;
  std::vector<Target> pending_;
  bool running_ = false;
  bool autoScroll_ = true;
  bool touched_ = false;
  float touchStartY_ = 0;
  uint64_t listGeneration_ = 0;
  // Each jump starts a new chain; a step or a jump of an older chain ends quietly.
  uint64_t chain_ = 0;
  Handle pause_;
  // Scroll completions hold this weakly, so a queue that is gone is never called.
  std::shared_ptr<AutoScrollQueue*> alive_;
};

}  // namespace qv::app
