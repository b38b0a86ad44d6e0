#include "platform/display/stage.h"

namespace qv {

Stage::Stage(float w, float h) : contentW_(w), contentH_(h), visible_{0, 0, w, h} {
  root_ = Group::make();
  root_->name = "stage";
  root_->stage_ = this;
  scenes_ = root_->add<Group>();
  scenes_->name = "scenesLayer";
  overlays_ = root_->add<Group>();
  overlays_->name = "overlayLayer";
  native_ = root_->add<Group>();
  native_->name = "nativeLayer";
}

Stage::~Stage() {
  root_->stage_ = nullptr;
  root_->removeAll();
}

namespace {
bool takesTouches(const DisplayObject& o) {
  return (o.isVisible() && o.alpha() > 0) || o.isHitTestable();
}

// Appends the objects with listeners under `p` in `o`'s subtree, topmost first; true if any
// object of the subtree lies under the point.
bool collectHits(const ObjectPtr& o, Point p, std::vector<ObjectPtr>& out) {
  if (!takesTouches(*o)) return false;
  if (o->kind() == ObjectKind::Group) {
    auto& g = static_cast<Group&>(*o);
    if (g.hasClip() && !g.clip().contains(g.contentToLocal(p))) return false;
    bool any = false;
    // Copy: a child may be removed by a later listener while we still hold the list.
    auto kids = g.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) any = collectHits(*it, p, out) || any;
    if (any && o->hasTouchListener()) out.push_back(o);
    return any;
  }
  if (!o->hitLocal(o->contentToLocal(p))) return false;
  if (o->hasTouchListener()) out.push_back(o);
  return true;
}
}  // namespace

std::vector<ObjectPtr> Stage::hitList(Point p) const {
  std::vector<ObjectPtr> out;
  collectHits(root_, p, out);
  return out;
}

void Stage::setFocus(DisplayObject* obj, int id) {
  if (!obj) {
    focus_.erase(id);
    return;
  }
  focus_[id] = obj->weak_from_this();
}

DisplayObject* Stage::focus(int id) const {
  auto it = focus_.find(id);
  if (it == focus_.end()) return nullptr;
  auto sp = it->second.lock();
  return sp ? sp.get() : nullptr;
}

void Stage::dispatchTouch(TouchEvent e) {
  if (e.phase == TouchPhase::Began) {
    if (!multitouch_ && activeTouch_ != -1 && activeTouch_ != e.id) return;
    activeTouch_ = e.id;
    e.xStart = e.x;
    e.yStart = e.y;
    starts_[e.id] = e;
  } else {
    auto s = starts_.find(e.id);
    if (s == starts_.end()) return;  // never began (or a second touch while multitouch is off)
    e.xStart = s->second.xStart;
    e.yStart = s->second.yStart;
  }
  bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;

  auto fit = focus_.find(e.id);
  if (fit != focus_.end()) {
    auto holder = fit->second.lock();
    if (holder && holder->stage() == this) {
      e.target = holder.get();
      if (holder->hasTouchListener()) {
        auto fn = holder->touchListener();
        fn(e);
      }
    } else {
      focus_.erase(e.id);
    }
  } else {
    auto hits = hitList({e.x, e.y});
    for (auto& obj : hits) {
      // A listener may have removed an object below it; skip what left the stage.
      if (obj->stage() != this) continue;
      e.target = obj.get();
      auto fn = obj->touchListener();
      if (fn && fn(e)) break;
      // A listener that took the focus takes the touch.
      if (focus_.count(e.id)) break;
    }
  }
  if (ending) {
    focus_.erase(e.id);
    starts_.erase(e.id);
    if (activeTouch_ == e.id) activeTouch_ = -1;
  }
}

Handle Stage::addKeyListener(KeyListener fn) {
  int t = nextKeyToken_++;
  (*keyListeners_)[t] = std::move(fn);
  return Handle([weak = std::weak_ptr(keyListeners_), t] {
    if (auto listeners = weak.lock()) listeners->erase(t);
  });
}

bool Stage::dispatchKey(const KeyEvent& e) {
  std::vector<KeyListener> ls;
  for (auto it = keyListeners_->rbegin(); it != keyListeners_->rend(); ++it) ls.push_back(it->second);
  for (auto& fn : ls)
    if (fn(e)) return true;
  return false;
}

}  // namespace qv
