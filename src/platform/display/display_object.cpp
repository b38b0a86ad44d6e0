/*
 * Keeps the display tree's geometry, ownership and change counter. Setters store a value and bump
 * the shared revision when the picture may differ. Geometry is computed on demand: a reference
 * point offset feeds each object's local transform, and these are chained through the parents to
 * reach stage coordinates, while a group's bounds are built from its children's. A group owns its
 * children through shared pointers and they point back with a raw `parent_`, so insertion, removal
 * and destruction must keep both sides in step. Text alone caches, building its layout on first
 * use after a change.
 */
#include "platform/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"

namespace qv {

namespace {
uint64_t gRevision = 1;
constexpr float kPi = 3.14159265358979f;
}  // namespace

uint64_t displayRevision() {
  return gRevision;
}
void markDisplayChanged() {
  ++gRevision;
}

DisplayObject::~DisplayObject() = default;

// Equal values do not bump the revision, so repeating a setter costs no frame. `v` is evaluated
// twice when it differs, so it must have no side effects.
#define QV_SET(field, v)    \
  do {                      \
    if ((field) != (v)) {   \
      (field) = (v);        \
      markDisplayChanged(); \
    }                       \
  } while (0)

void DisplayObject::setX(float v) {
  QV_SET(x_, v);
}
void DisplayObject::setY(float v) {
  QV_SET(y_, v);
}
void DisplayObject::setPosition(float x, float y) {
  setX(x);
  setY(y);
}
void DisplayObject::setWidth(float v) {
  // The clamp comes before the comparison: -5 on an object of width 0 becomes 0 and counts as no
  // change.
  QV_SET(w_, std::max(0.f, v));
}
void DisplayObject::setHeight(float v) {
  QV_SET(h_, std::max(0.f, v));
}
void DisplayObject::setXScale(float v) {
  QV_SET(sx_, v);
}
void DisplayObject::setYScale(float v) {
  QV_SET(sy_, v);
}
void DisplayObject::setRotation(float v) {
  QV_SET(rot_, v);
}
void DisplayObject::setAlpha(float v) {
  QV_SET(alpha_, std::clamp(v, 0.f, 1.f));
}
void DisplayObject::setVisible(bool v) {
  QV_SET(visible_, v);
}
void DisplayObject::setHitTestable(bool v) {
  // No revision bump, as the flag affects only which objects take touches, not what is drawn.
  hitTestable_ = v;
}
void DisplayObject::setBlendMode(BlendMode m) {
  QV_SET(blend_, m);
}

// Scales the anchor's fraction to the local box: (0.5, 0.5) on a 100 by 40 box at the origin gives
// (50, 20). Group, Line and Text override this.
Point DisplayObject::anchorOffset() const {
  Point f = anchorFraction(anchor_);
  Bounds b = localBounds();
  return {b.xMin + f.x * b.width(), b.yMin + f.y * b.height()};
}

void DisplayObject::setReferencePoint(Anchor a) {
  // Where the new reference point is now, in the parent's coordinates.
  Anchor old = anchor_;
  // Set for a moment only, because the base anchorOffset() reads `anchor_`.
  anchor_ = a;
  Point off;
  if (kind() == ObjectKind::Group) {
    Bounds b = localBounds();
    Point f = anchorFraction(a);
    // Computed here because a group's own anchorOffset() returns the stored `groupAnchor_` and
    // ignores `anchor_`.
    off = {b.xMin + f.x * b.width(), b.yMin + f.y * b.height()};
    groupAnchor_ = {0, 0};
  } else {
    off = anchorOffset();
  }
  // For an object other than a group, localTransform() must still use the old anchor while it maps
  // the new point. A 100 by 40 rectangle centred at (50, 20) and switched to its top-left maps (0,
  // 0) to (0, 0), which becomes its new position.
  anchor_ = old;
  Point inParent = localTransform().map(off);
  anchor_ = a;
  // Stored as a fixed local point, so children added later do not shift the group.
  if (kind() == ObjectKind::Group) groupAnchor_ = off;
  x_ = inParent.x;
  y_ = inParent.y;
  markDisplayChanged();
}

Affine DisplayObject::localTransform() const {
  Point off = anchorOffset();
  float r = rot_ * kPi / 180.f;
  float cs = std::cos(r), sn = std::sin(r);
  // translate(x, y) * rotate * scale * translate(-off)
  Affine m;
  m.a = cs * sx_;
  m.b = sn * sx_;
  m.c = -sn * sy_;
  m.d = cs * sy_;
  // The translation is chosen so that `off` lands exactly on (x_, y_), which makes rotation and
  // scale turn about the reference point. With scale 2, no rotation, offset (50, 20) and position
  // (100, 100), it is (0, 60).
  m.tx = x_ - (m.a * off.x + m.c * off.y);
  m.ty = y_ - (m.b * off.x + m.d * off.y);
  return m;
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  // Runs up to the topmost ancestor, so for an object outside a stage the result is in that
  // ancestor's parent space.
  for (const Group* p = parent_; p; p = p->parent()) m = m.then(p->localTransform());
  return m;
}

namespace {
// The axis-aligned box around `b`'s corners mapped by `m`.
Bounds mappedBox(const Affine& m, const Bounds& b) {
  // All four corners are needed, since rotation or a negative scale can make any of them the
  // extreme one.
  Point c[4] = {m.map({b.xMin, b.yMin}), m.map({b.xMax, b.yMin}), m.map({b.xMin, b.yMax}),
                m.map({b.xMax, b.yMax})};
  Bounds r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (auto& p : c) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}
}  // namespace

Bounds DisplayObject::contentBounds() const {
  return mappedBox(contentTransform(), localBounds());
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // Only a Group has ownStage(), so the kind must be checked before the cast. The stage pointer is
  // null on a root that no Stage owns.
  if (o->kind() != ObjectKind::Group) return nullptr;
  return static_cast<const Group*>(o)->ownStage();
}

void DisplayObject::removeSelf() {
  // This may drop the last reference and destroy the object, so nothing may touch it after the
  // call.
  if (parent_) parent_->remove(this);
}

void DisplayObject::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  // Holds the object between removal and insertion, when the parent's reference is gone. `p` is
  // saved too, because remove() clears `parent_`.
  auto self = shared_from_this();
  p->remove(this);
  p->insert(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  auto self = shared_from_this();
  p->remove(this);
  p->insert(0, self);
}

// ---- Group

Group::~Group() {
  // A child held elsewhere outlives the group and would otherwise keep a dangling parent pointer.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(ObjectPtr child) {
  insert(children_.size(), std::move(child));
}

void Group::insert(size_t index, ObjectPtr child) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->remove(child.get());
  child->parent_ = this;
  // Must follow the removal above, which shortens the list when the child was already in this
  // group. With A, B, C, inserting A at 3 first leaves B, C, then clamps to 2 and gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
  markDisplayChanged();
}

void Group::remove(DisplayObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  ObjectPtr keep = *it;  // the child may be destroyed only after we are done with it
  keep->parent_ = nullptr;
  children_.erase(it);
  markDisplayChanged();
}

void Group::removeAll() {
  // The children are released only when `old` goes out of scope, after the group is empty and
  // their parent pointers are cleared.
  auto old = std::move(children_);
  children_.clear();
  for (auto& c : old) c->parent_ = nullptr;
  markDisplayChanged();
}

size_t Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return i;
  // Not found is reported as numChildren(), one past the last valid index.
  return children_.size();
}

Bounds Group::localBounds() const {
  bool any = false;
  Bounds r;
  for (auto& c : children_) {
    Bounds b = mappedBox(c->localTransform(), c->localBounds());
    if (!any) {
      // Starting from the first child's box keeps the group's origin out of the union: a lone
      // child spanning 10 to 20 gives 10 to 20, not 0 to 20. Hidden children count too.
      r = b;
      any = true;
    }
    r.xMin = std::min(r.xMin, b.xMin);
    r.yMin = std::min(r.yMin, b.yMin);
    r.xMax = std::max(r.xMax, b.xMax);
    r.yMax = std::max(r.yMax, b.yMax);
  }
  if (hasClip_) {
    if (!any) return clip_;
    r = {std::max(r.xMin, clip_.xMin), std::max(r.yMin, clip_.yMin), std::min(r.xMax, clip_.xMax),
         std::min(r.yMax, clip_.yMax)};
    // A child wholly outside the clip would give an inverted box. A child at 200 to 300 with a
    // clip of 0 to 100 yields 200 to 100, which collapses to zero width at 200.
    if (r.xMax < r.xMin) r.xMax = r.xMin;
    if (r.yMax < r.yMin) r.yMax = r.yMin;
  }
  return r;
}

void Group::setClip(Bounds localRect) {
  // `hasClip_` is tested first because clearClip() leaves the old rectangle in `clip_`.
  if (hasClip_ && clip_.xMin == localRect.xMin && clip_.yMin == localRect.yMin &&
      clip_.xMax == localRect.xMax && clip_.yMax == localRect.yMax)
    return;
  hasClip_ = true;
  clip_ = localRect;
  markDisplayChanged();
}

void Group::clearClip() {
  if (!hasClip_) return;
  hasClip_ = false;
  markDisplayChanged();
}

// ---- Shapes

void Shape::setFill(Paint p) {
  if (fill_ == p) return;
  fill_ = p;
  markDisplayChanged();
}

void Shape::setStroke(Paint p, float width) {
  stroke_ = p;
  strokeWidth_ = width;
  markDisplayChanged();
}

std::shared_ptr<Rect> Rect::make(float left, float top, float w, float h) {
  auto r = std::shared_ptr<Rect>(new Rect());
  r->w_ = w;
  r->h_ = h;
  // The default anchor is the centre, so left 10 and width 100 give x 60. Fields are written
  // directly, as inserting the object bumps the revision anyway.
  r->x_ = left + w / 2;
  r->y_ = top + h / 2;
  return r;
}

std::shared_ptr<RoundedRect> RoundedRect::make(float left, float top, float w, float h, float radius) {
  auto r = std::shared_ptr<RoundedRect>(new RoundedRect());
  r->w_ = w;
  r->h_ = h;
  r->x_ = left + w / 2;
  r->y_ = top + h / 2;
  r->radius_ = radius;
  return r;
}

void RoundedRect::setCornerRadius(float r) {
  QV_SET(radius_, r);
}

std::shared_ptr<Circle> Circle::make(float cx, float cy, float radius) {
  auto c = std::shared_ptr<Circle>(new Circle());
  c->w_ = c->h_ = radius * 2;
  c->x_ = cx;
  c->y_ = cy;
  return c;
}

// The local origin is the box's top-left, so the centre is (r, r). With radius 10, (3, 4) gives 85
// against 100 and hits, while the corner (0, 0) gives 200 and misses.
bool Circle::hitLocal(Point p) const {
  float r = w_ / 2, dx = p.x - r, dy = p.y - r;
  return dx * dx + dy * dy <= r * r;
}

std::shared_ptr<Line> Line::make(std::vector<Point> points) {
  auto l = std::shared_ptr<Line>(new Line());
  // Guarantees a first point, which the position below is taken from.
  if (points.empty()) points.push_back({0, 0});
  l->x_ = points[0].x;
  l->y_ = points[0].y;
  // Points become relative to the first: (10, 10), (30, 20) are stored as (0, 0), (20, 10).
  for (auto& p : points) l->points_.push_back({p.x - l->x_, p.y - l->y_});
  l->anchor_ = Anchor::TopLeft;
  return l;
}

void Line::append(Point p) {
  points_.push_back({p.x - x_, p.y - y_});
  markDisplayChanged();
}
void Line::setColor(Color c) {
  QV_SET(color_, c);
}
void Line::setStrokeWidth(float w) {
  QV_SET(strokeWidth_, w);
}

Bounds Line::localBounds() const {
  Bounds r{0, 0, 0, 0};
  for (auto& p : points_) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  // Half the stroke lies on each side of the path, so points (0, 0), (20, 10) with width 2 give a
  // box from (-1, -1) to (21, 11).
  float h = strokeWidth_ / 2;
  return {r.xMin - h, r.yMin - h, r.xMax + h, r.yMax + h};
}

// ---- Image

std::shared_ptr<Image> Image::make(Directories& dirs, const std::string& file, BaseDir dir) {
  auto img = std::shared_ptr<Image>(new Image());
  img->file_ = file;
  img->dir_ = dir;
  img->path_ = dirs.pathFor(file, dir);
  img->data_ = decodeImage(img->path_, &img->error_);
  // On a failed decode `data_` is null and the natural size stays at its default, which the
  // object's size then copies.
  if (img->data_) img->natural_ = imageSize(*img->data_);
  img->w_ = img->natural_.width;
  img->h_ = img->natural_.height;
  return img;
}

std::shared_ptr<Image> Image::make(Directories& dirs, const std::string& file, BaseDir dir, float w,
                                   float h) {
  // The given size applies even when decoding failed, so the image still keeps its box.
  auto img = make(dirs, file, dir);
  img->w_ = w;
  img->h_ = h;
  return img;
}

std::shared_ptr<Image> Image::makeBlank(float w, float h) {
  auto img = std::shared_ptr<Image>(new Image());
  img->w_ = w;
  img->h_ = h;
  return img;
}

void Image::setPicture(std::shared_ptr<const ImageData> data) {
  data_ = std::move(data);
  // Only the natural size follows the new picture; null data leaves the previous one in place.
  if (data_) natural_ = imageSize(*data_);
  error_.clear();
  markDisplayChanged();
}

void Image::setTint(Paint p) {
  if (tint_ == p) return;
  tint_ = p;
  markDisplayChanged();
}

void Image::setStroke(Paint p, float width) {
  if (stroke_ == p && strokeWidth_ == width) return;
  stroke_ = p;
  strokeWidth_ = width;
  markDisplayChanged();
}

// ---- Text

std::shared_ptr<Text> Text::make(const std::string& text, float x, float y, const std::string& font,
                                 float size) {
  auto t = std::shared_ptr<Text>(new Text());
  t->spec_ = TextLayoutSpec{text, font, size, 0, TextAlign::Left};
  t->x_ = x;
  t->y_ = y;
  return t;
}

std::shared_ptr<Text> Text::makeWrapped(const std::string& text, float left, float top, float wrapWidth,
                                        const std::string& font, float size, TextAlign align) {
  auto t = std::shared_ptr<Text>(new Text());
  t->spec_ = TextLayoutSpec{text, font, size, wrapWidth, align};
  t->anchor_ = Anchor::TopLeft;
  t->x_ = left;
  t->y_ = top;
  return t;
}

void Text::relayout() {
  // `size_` is stale from here until layoutPtr() rebuilds it, so read it only after calling that.
  layout_.reset();
  markDisplayChanged();
}

void Text::setText(const std::string& t) {
  if (spec_.text == t) return;
  // Keep the reference point where it is: for a centred single line that means the centre.
  spec_.text = t;
  relayout();
}

void Text::setFont(const std::string& font, float size) {
  if (spec_.font == font && spec_.size == size) return;
  spec_.font = font;
  spec_.size = size;
  relayout();
}

void Text::setAlign(TextAlign a) {
  if (spec_.align == a) return;
  spec_.align = a;
  relayout();
}

void Text::setWrapWidth(float w) {
  if (spec_.wrapWidth == w) return;
  spec_.wrapWidth = w;
  relayout();
}

void Text::setColor(Color c) {
  QV_SET(color_, c);
}

void Text::setEmboss(Color highlight, Color shadow) {
  embossed_ = true;
  highlight_ = highlight;
  shadow_ = shadow;
  markDisplayChanged();
}

// Builds the layout lazily, filling mutable members from a const method. The returned reference is
// to the member itself, which relayout() resets, so copy the pointer to keep a layout.
const std::shared_ptr<const TextLayout>& Text::layoutPtr() const {
  if (!layout_) {
    layout_ = layoutText(spec_);
    size_ = layoutSize(*layout_);
  }
  return layout_;
}

const TextLayout& Text::layout() const {
  return *layoutPtr();
}

float Text::width() const {
  layoutPtr();
  return size_.width;
}

float Text::height() const {
  layoutPtr();
  return size_.height;
}

Point Text::anchorOffset() const {
  Point f = anchorFraction(anchor_);
  // Measured from the current layout, so centred text at x 100 spans 60 to 140 when 80 wide and 40
  // to 160 when 120 wide.
  return {f.x * width(), f.y * height()};
}

// ---- Queries

namespace {
void collect(const DisplayObject& o, const std::function<bool(const DisplayObject&)>& pred,
             std::vector<DisplayObject*>& out) {
  // The parent is tested before its children, and `root` itself is included.
  if (pred(o)) out.push_back(const_cast<DisplayObject*>(&o));
  if (o.kind() == ObjectKind::Group)
    for (auto& c : static_cast<const Group&>(o).children()) collect(*c, pred, out);
}

// The first object of collect()'s order for which `pred` holds; the walk stops there.
template <class Pred>
const DisplayObject* findFirst(const DisplayObject& o, const Pred& pred) {
  if (pred(o)) return &o;
  if (o.kind() == ObjectKind::Group)
    for (auto& c : static_cast<const Group&>(o).children())
      if (const DisplayObject* found = findFirst(*c, pred)) return found;
  return nullptr;
}
}  // namespace

std::vector<DisplayObject*> findAll(const DisplayObject& root,
                                    const std::function<bool(const DisplayObject&)>& pred) {
  // The pointers do not own the objects and are good only while something else holds them.
  std::vector<DisplayObject*> out;
  collect(root, pred, out);
  return out;
}

DisplayObject* findByName(const DisplayObject& root, const std::string& name) {
  return const_cast<DisplayObject*>(findFirst(root, [&](const DisplayObject& o) { return o.name == name; }));
}

Text* findText(const DisplayObject& root, const std::string& text) {
  const DisplayObject* found = findFirst(root, [&](const DisplayObject& o) {
    // The kind test must come first, since it is what makes the cast to Text valid.
    return o.kind() == ObjectKind::Text && static_cast<const Text&>(o).text() == text;
  });
  return static_cast<Text*>(const_cast<DisplayObject*>(found));
}

bool isShown(const DisplayObject& obj) {
  // Being on a stage is not required: a detached object passes if it and its ancestors are visible
  // with alpha above 0.
  for (const DisplayObject* o = &obj; o; o = o->parent())
    if (!o->isVisible() || o->alpha() <= 0) return false;
  return true;
}

}  // namespace qv
