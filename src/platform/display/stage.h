#pragma once
// The stage: the root of the display tree, its layers, and the routing of touches and keys.
//
// Layers, bottom to top: screens (scenes), overlays (the frame's badge, dialogs, indicators),
// native (alerts, the on-screen keyboard, the activity indicator).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"
#include "platform/loop/handle.h"

namespace qv {

class Stage {
 public:
  Stage(float contentWidth, float contentHeight);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  float contentWidth() const { return contentW_; }
  float contentHeight() const { return contentH_; }
  // The visible area in content coordinates (letterboxing makes it larger than the content).
  Bounds visibleBounds() const { return visible_; }
  void setVisibleBounds(Bounds b) { visible_ = b; }
  Color background() const { return background_; }
  void setBackground(Color c) { background_ = c; }

  const GroupPtr& root() const { return root_; }
  const GroupPtr& scenesLayer() const { return scenes_; }
  const GroupPtr& overlayLayer() const { return overlays_; }
  const GroupPtr& nativeLayer() const { return native_; }

  // Touches. A touch goes to the object that holds its focus, else down the hit list, top first,
  // until a listener returns true.
  void dispatchTouch(TouchEvent e);
  // Gives the focus of touch `id` to `obj` (null releases it).
  void setFocus(DisplayObject* obj, int id);
  DisplayObject* focus(int id) const;
  // Releases the focus of every touch at once (the touches go on, hit-tested again from their
  // next phase).
  void releaseAllFocus() { focus_.clear(); }
  // With multitouch off (the default) only one touch at a time is delivered.
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }

  // Hit list at a content point, topmost first: each shown (or hit-testable) object under the
  // point that has a touch listener, and the groups that hold it.
  std::vector<ObjectPtr> hitList(Point p) const;

  // Keys. Listeners are asked newest first; the first that returns true handles the key. A
  // listener stays registered while its Handle lives (the Stage may go first).
  using KeyListener = std::function<bool(const KeyEvent&)>;
  [[nodiscard]] Handle addKeyListener(KeyListener fn);
  bool dispatchKey(const KeyEvent& e);

 private:
  float contentW_, contentH_;
  Bounds visible_;
  Color background_ = rgb(0, 0, 0);
  GroupPtr root_, scenes_, overlays_, native_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::map<int, TouchEvent> starts_;
  int activeTouch_ = -1;
  bool multitouch_ = false;
  std::shared_ptr<std::map<int, KeyListener>> keyListeners_ = std::make_shared<std::map<int, KeyListener>>();
  int nextKeyToken_ = 1;
};

}  // namespace qv
