#pragma once
// The display tree: groups and shapes with the phone engine's semantics.
//
// Every object has a position (x, y) of its reference point in its parent's coordinates, one of
// the nine reference points (anchors), x and y scale, rotation in degrees, alpha, and the visible
// and hit-testable flags. A group draws its children in insertion order. Objects are shared: the
// parent holds its children; anybody else who must notice a removal holds a weak_ptr.
//
// Any change bumps displayRevision(), so the host draws a frame only when something changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/text_image.h"
#include "platform/display/types.h"
#include "platform/system/directories.h"

namespace qv {

class Group;
class Stage;
struct TouchEvent;

// Incremented by every change of any object; read by the host's frame scheduler.
uint64_t displayRevision();
void markDisplayChanged();

enum class ObjectKind { Group, Rect, RoundedRect, Circle, Line, Image, Text };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  virtual ObjectKind kind() const = 0;

  // A name for tests and debugging (find by name).
  std::string name;

  float x() const { return x_; }
  float y() const { return y_; }
  void setX(float v);
  void setY(float v);
  void setPosition(float x, float y);
  void translate(float dx, float dy) { setPosition(x_ + dx, y_ + dy); }

  // The object's own size (a group's is the size of its content bounds).
  virtual float width() const { return w_; }
  virtual float height() const { return h_; }
  // Resizing keeps the reference point where it is.
  virtual void setWidth(float v);
  virtual void setHeight(float v);
  void setSize(float w, float h) {
    setWidth(w);
    setHeight(h);
  }

  float xScale() const { return sx_; }
  float yScale() const { return sy_; }
  void setXScale(float v);
  void setYScale(float v);
  void setScale(float sx, float sy) {
    setXScale(sx);
    setYScale(sy);
  }
  float rotation() const { return rot_; }
  void setRotation(float degrees);
  float alpha() const { return alpha_; }
  void setAlpha(float v);
  bool isVisible() const { return visible_; }
  void setVisible(bool v);
  // An invisible object (hidden, or alpha 0) takes touches only when this is set.
  bool isHitTestable() const { return hitTestable_; }
  void setHitTestable(bool v);

  // Moves the reference point to `a` without moving the object on screen.
  void setReferencePoint(Anchor a);
  Anchor referencePoint() const { return anchor_; }

  Group* parent() const { return parent_; }
  // Takes the object out of its parent (the parent's reference is dropped).
  void removeSelf();
  void toFront();
  void toBack();
  // The stage the object is shown on, if it is in one.
  Stage* stage() const;

  // Geometry. Local coordinates have their origin at the object's top-left (a group's origin is
  // its own 0,0); the transform maps local coordinates into the parent's.
  Affine localTransform() const;
  Affine contentTransform() const;  // local -> stage content coordinates
  Point localToContent(Point p) const { return contentTransform().map(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverted().map(p); }
  // The local box of the object's own drawing (for a group, of its children).
  virtual Bounds localBounds() const { return Bounds{0, 0, w_, h_}; }
  // The axis-aligned box of the object in stage content coordinates.
  Bounds contentBounds() const;
  // True when `local` lies on the object (the box by default; shapes refine it).
  virtual bool hitLocal(Point local) const { return localBounds().contains(local); }

  // Touches: the listener returns true when it handled the touch, which stops it there.
  using TouchListener = std::function<bool(const TouchEvent&)>;
  void setTouchListener(TouchListener fn) { touch_ = std::move(fn); }
  const TouchListener& touchListener() const { return touch_; }
  bool hasTouchListener() const { return static_cast<bool>(touch_); }

  // Blend mode of the object's drawing over what lies below it.
  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode m);

 protected:
  DisplayObject() = default;
  // Offset of the reference point in local coordinates.
  virtual Point anchorOffset() const;
  float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  float sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
  bool visible_ = true, hitTestable_ = false;
  Anchor anchor_ = Anchor::Center;
  Point groupAnchor_;  // a group's reference point, fixed when set
  BlendMode blend_ = BlendMode::Normal;
  Group* parent_ = nullptr;
  TouchListener touch_;
  friend class Group;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  static std::shared_ptr<Group> make() { return std::shared_ptr<Group>(new Group()); }
  // Children that live on (held elsewhere) lose their parent.
  ~Group() override;
  ObjectKind kind() const override { return ObjectKind::Group; }

  // Adds at the top (drawn last), or at `index`; an object that has a parent leaves it first.
  void insert(ObjectPtr child);
  void insert(size_t index, ObjectPtr child);
  void remove(DisplayObject* child);
  void removeAll();
  size_t numChildren() const { return children_.size(); }
  const ObjectPtr& child(size_t i) const { return children_[i]; }
  const std::vector<ObjectPtr>& children() const { return children_; }
  size_t indexOf(const DisplayObject* child) const;

  // Makes a T with `args` and inserts it at the top.
  template <class T, class... A>
  std::shared_ptr<T> add(A&&... args) {
    auto obj = T::make(std::forward<A>(args)...);
    insert(obj);
    return obj;
  }

  float width() const override { return localBounds().width(); }
  float height() const override { return localBounds().height(); }
  void setWidth(float) override {}
  void setHeight(float) override {}
  Bounds localBounds() const override;
  bool hitLocal(Point) const override { return false; }  // a group is hit through its children

  // A clip: the children are drawn and hit only inside this rectangle of the group's own
  // coordinates (a scrolling list shows only its own area). The group's bounds are cut to it.
  void setClip(Bounds localRect);
  void clearClip();
  bool hasClip() const { return hasClip_; }
  const Bounds& clip() const { return clip_; }

  // Set by Stage on its root.
  Stage* ownStage() const { return stage_; }

 protected:
  Group() { anchor_ = Anchor::TopLeft; }
  Point anchorOffset() const override { return groupAnchor_; }

 private:
  std::vector<ObjectPtr> children_;
  Stage* stage_ = nullptr;
  bool hasClip_ = false;
  Bounds clip_;
  friend class Stage;
};

using GroupPtr = std::shared_ptr<Group>;

// A shape with a fill and a stroke.
class Shape : public DisplayObject {
 public:
  const Paint& fill() const { return fill_; }
  void setFill(Paint p);
  void setFillColor(Color c) { setFill(Paint::solid(c)); }
  const Paint& stroke() const { return stroke_; }
  float strokeWidth() const { return strokeWidth_; }
  void setStroke(Paint p, float width);
  void setStrokeColor(Color c) { setStroke(Paint::solid(c), strokeWidth_ > 0 ? strokeWidth_ : 1); }

 protected:
  Paint fill_ = Paint::solid(rgb(255, 255, 255));
  Paint stroke_;
  float strokeWidth_ = 0;
};

class Rect : public Shape {
 public:
  // A rectangle whose top-left corner is at (left, top); its reference point is its centre.
  static std::shared_ptr<Rect> make(float left, float top, float w, float h);
  ObjectKind kind() const override { return ObjectKind::Rect; }

 protected:
  Rect() = default;
};

class RoundedRect : public Shape {
 public:
  static std::shared_ptr<RoundedRect> make(float left, float top, float w, float h, float radius);
  ObjectKind kind() const override { return ObjectKind::RoundedRect; }
  float cornerRadius() const { return radius_; }
  void setCornerRadius(float r);

 private:
  RoundedRect() = default;
  float radius_ = 0;
};

class Circle : public Shape {
 public:
  // A circle centred at (cx, cy).
  static std::shared_ptr<Circle> make(float cx, float cy, float radius);
  ObjectKind kind() const override { return ObjectKind::Circle; }
  float radius() const { return w_ / 2; }
  bool hitLocal(Point p) const override;

 private:
  Circle() = default;
};

// A polyline through points given in its parent's coordinates at creation; (x, y) is its first
// point, which is also its reference point.
class Line : public DisplayObject {
 public:
  static std::shared_ptr<Line> make(std::vector<Point> points);
  static std::shared_ptr<Line> make(float x1, float y1, float x2, float y2) {
    return make({{x1, y1}, {x2, y2}});
  }
  ObjectKind kind() const override { return ObjectKind::Line; }
  // Points in local coordinates (the first is 0,0).
  const std::vector<Point>& points() const { return points_; }
  void append(Point parentPoint);
  Color color() const { return color_; }
  void setColor(Color c);
  float strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(float w);
  Bounds localBounds() const override;

 protected:
  Point anchorOffset() const override { return {0, 0}; }

 private:
  Line() = default;
  std::vector<Point> points_;
  Color color_ = rgb(255, 255, 255);
  float strokeWidth_ = 1;
};

// A picture from a file of the resources, documents or caches directory.
class Image : public DisplayObject {
 public:
  // `file` of `dir` (found through `dirs`) at its natural size. A file that does not decode gives
  // an empty image with failed() true.
  static std::shared_ptr<Image> make(Directories& dirs, const std::string& file,
                                     BaseDir dir = BaseDir::Resources);
  // Scaled to w by h.
  static std::shared_ptr<Image> make(Directories& dirs, const std::string& file, BaseDir dir, float w,
                                     float h);
  // Without a file, w by h, showing nothing until setPicture() (a video's frames).
  static std::shared_ptr<Image> makeBlank(float w, float h);
  // Shows `data` (a decoded picture) from now on; its size stays as set.
  void setPicture(std::shared_ptr<const ImageData> data);
  ObjectKind kind() const override { return ObjectKind::Image; }

  const std::string& file() const { return file_; }
  BaseDir baseDir() const { return dir_; }
  const std::string& path() const { return path_; }
  bool failed() const { return !data_; }
  const std::string& error() const { return error_; }
  Size naturalSize() const { return natural_; }
  const std::shared_ptr<const ImageData>& data() const { return data_; }

  // A tint multiplies the picture's colours (white leaves it as it is).
  const Paint& tint() const { return tint_; }
  void setTint(Paint p);
  void setFillColor(Color c) { setTint(Paint::solid(c)); }

  // An outline along the picture's edge, centred on it as a shape's stroke is (none by default).
  const Paint& stroke() const { return stroke_; }
  float strokeWidth() const { return strokeWidth_; }
  void setStroke(Paint p, float width);
  void setStrokeColor(Color c) { setStroke(Paint::solid(c), strokeWidth_ > 0 ? strokeWidth_ : 1); }

 private:
  Image() = default;
  std::string file_, path_, error_;
  BaseDir dir_ = BaseDir::Resources;
  std::shared_ptr<const ImageData> data_;
  Size natural_;
  Paint tint_;
  Paint stroke_;
  float strokeWidth_ = 0;
};

// A text, on one line or wrapped at a width; it keeps its layout until the text or style changes.
class Text : public DisplayObject {
 public:
  // One line; the reference point is the centre and (x, y) is where it goes.
  static std::shared_ptr<Text> make(const std::string& text, float x, float y, const std::string& font,
                                    float size);
  // Wrapped at `wrapWidth` (0 = one line); placed with its top-left at (left, top).
  static std::shared_ptr<Text> makeWrapped(const std::string& text, float left, float top, float wrapWidth,
                                           const std::string& font, float size,
                                           TextAlign align = TextAlign::Left);
  ObjectKind kind() const override { return ObjectKind::Text; }

  const std::string& text() const { return spec_.text; }
  void setText(const std::string& t);
  const std::string& font() const { return spec_.font; }
  float size() const { return spec_.size; }
  void setFont(const std::string& font, float size);
  TextAlign align() const { return spec_.align; }
  void setAlign(TextAlign a);
  float wrapWidth() const { return spec_.wrapWidth; }
  void setWrapWidth(float w);

  Color color() const { return color_; }
  void setColor(Color c);
  void setFillColor(Color c) { setColor(c); }

  // Embossed text: a highlight copy one point below and a shadow copy one point above.
  bool embossed() const { return embossed_; }
  Color embossHighlight() const { return highlight_; }
  Color embossShadow() const { return shadow_; }
  void setEmboss(Color highlight, Color shadow);

  const TextLayout& layout() const;
  const std::shared_ptr<const TextLayout>& layoutPtr() const;

  float width() const override;
  float height() const override;
  void setWidth(float) override {}
  void setHeight(float) override {}
  Bounds localBounds() const override { return Bounds{0, 0, width(), height()}; }

 protected:
  Point anchorOffset() const override;

 private:
  Text() = default;
  void relayout();
  TextLayoutSpec spec_;
  Color color_ = rgb(255, 255, 255);
  bool embossed_ = false;
  Color highlight_, shadow_;
  mutable std::shared_ptr<const TextLayout> layout_;
  mutable Size size_;
};

// Finds the first object named `name` (depth first, in drawing order) below `root`.
DisplayObject* findByName(const DisplayObject& root, const std::string& name);
// Finds the first Text whose text is `text`.
Text* findText(const DisplayObject& root, const std::string& text);
// Every object below root for which `pred` holds, in drawing order.
std::vector<DisplayObject*> findAll(const DisplayObject& root,
                                    const std::function<bool(const DisplayObject&)>& pred);
// True when the object and every ancestor are visible with alpha above 0.
bool isShown(const DisplayObject& obj);

}  // namespace qv
