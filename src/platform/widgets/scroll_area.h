#pragma once
// The common part of the scrolling widgets (table view, scroll view): a clipped view of a given
// size with an optional background, a content group moved vertically by a ScrollMotion, an
// optional scroll bar, and the touch rule that turns a touch into a scroll once the finger has
// moved more than kScrollThreshold points vertically.
//
// The content offset is the content's y in the view: 0 at the start, negative when scrolled
// down, between endOffset() and 0.
#include <functional>
#include <memory>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"
#include "platform/loop/event_loop.h"
#include "platform/widgets/scroll_motion.h"

namespace qv {

struct ScrollAreaOptions {
  float left = 0, top = 0, width = 320, height = 480;
  bool hideBackground = false;  // no background of its own (touches are still taken)
  Color backgroundColor = rgb(255, 255, 255);
  bool hideScrollBar = false;
  bool bounce = true;
  float bottomPadding = 0;  // blank space after the content
};

class ScrollArea : public Group {
 public:
  ~ScrollArea() override;

  float viewWidth() const { return viewW_; }
  float viewHeight() const { return viewH_; }
  Bounds localBounds() const override { return Bounds{0, 0, viewW_, viewH_}; }

  float contentOffset() const { return motion_.position(); }
  // At once; a running animated move completes now.
  void setContentOffset(float y);
  // Over `ms` milliseconds; `onComplete` is called once, when the move ends or is stopped.
  void setContentOffset(float y, int64_t ms, std::function<void()> onComplete);
  // The offset that shows the end of the content (0 when everything fits).
  float endOffset() const;
  // The full height the content scrolls over: the content and the bottom padding.
  float scrollHeight() const;
  float bottomPadding() const { return padding_; }

  bool isBounceEnabled() const { return motion_.bounce(); }
  void setBounceEnabled(bool b) { motion_.setBounce(b); }
  // True while a finger drags the content or it coasts after a flick.
  bool isScrolling() const { return motion_.dragging() || motion_.coasting(); }

  static constexpr float kScrollThreshold = 10;

 protected:
  ScrollArea(EventLoop& loop, const ScrollAreaOptions& options);
  EventLoop& loop() const { return loop_; }
  Group& content() const { return *content_; }
  // The height of the content itself (without the padding); derived widgets keep it current.
  void setContentExtent(float h);
  float contentExtent() const { return extent_; }
  // Lets a derived widget measure its content before the limits are used.
  virtual void refreshExtent() {}
  // The touch id being followed, or -1.
  int activeTouch() const { return track_.id; }
  // Takes over a touch that another object held; it is a scroll from now on.
  void adoptTouch(const TouchEvent& e);

  // Hooks for the derived widgets.
  virtual void offsetChanged() {}
  virtual void touchBegan(const TouchEvent&, bool /*caughtMotion*/) {}
  virtual void touchMoved(const TouchEvent&) {}
  virtual void scrollStarted(const TouchEvent&) {}
  virtual void touchEnded(const TouchEvent&, bool /*scrolled*/) {}
  // A touch whose end never came (its focus was taken and the finger lifted elsewhere) is over.
  virtual void touchAbandoned(bool /*scrolled*/) {}

 private:
  struct Track {
    int id = -1;
    float yStart = 0;
    bool scrolling = false;
    bool caught = false;
  };
  bool onTouch(const TouchEvent& e);
  void abandonTouch();
  void applyOffset(float y);
  void updateLimits();
  void showBar();
  void updateBar();

  EventLoop& loop_;
  float viewW_, viewH_, padding_;
  float extent_ = 0;
  bool hideBar_;
  std::shared_ptr<Rect> background_;
  GroupPtr content_;
  std::shared_ptr<RoundedRect> bar_;
  ScrollMotion motion_;
  Handle barHide_;
  Track track_;
};

}  // namespace qv
