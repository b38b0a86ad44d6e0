/*
 * Lays out columns of labels as strips that slide behind a fixed band, each strip driven by its
 * own snapping ScrollMotion. A touch on a column goes straight to that motion, which moves the
 * strip through its apply callback and later settles it on a row. No selected index is stored:
 * value() and values() work it out from the motion's position when asked. Row i sits in the band
 * when the position is -i * rowH, and the layout, the limits, index() and setIndex() all rely on
 * that.
 */
#include "platform/widgets/picker_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"
#include "platform/widgets/look.h"
#include "platform/widgets/scroll_motion.h"
#include "platform/widgets/touch_follow.h"

namespace qv {

namespace {
constexpr float kLabelInset = 8;
}  // namespace

struct PickerWheel::Column {
  std::vector<std::string> labels;
  float rowH;
  GroupPtr view, strip;
  std::unique_ptr<ScrollMotion> motion;
  int touch = -1;

  // The nearest row to the band: with rows of 40, position -85 gives 2.125, so 2. The clamp covers
  // a strip pulled past its ends; a column without labels gives -1.
  int index() const {
    if (labels.empty()) return -1;
    int i = static_cast<int>(std::lround(-motion->position() / rowH));
    return std::clamp(i, 0, static_cast<int>(labels.size()) - 1);
  }
};

std::shared_ptr<PickerWheel> PickerWheel::make(EventLoop& loop, PickerWheelOptions options) {
  return std::shared_ptr<PickerWheel>(new PickerWheel(loop, std::move(options)));
}

// Defined here because destroying columns_ needs the complete Column type.
PickerWheel::~PickerWheel() = default;

PickerWheel::PickerWheel(EventLoop& loop, PickerWheelOptions o) {
  setPosition(o.left, o.top);
  float rowH = std::max(1.f, o.rowHeight);
  // Setting the lowest bit makes an even count odd, so there is a middle row: 4 becomes 5, and
  // with rows of 40 the band starts at 80.
  int rows = std::max(1, o.visibleRows | 1);
  height_ = rowH * static_cast<float>(rows);
  float bandTop = rowH * static_cast<float>(rows / 2);
  for (auto& c : o.columns) width_ += std::max(0.f, c.width);

  auto bg = Rect::make(0, 0, width_, height_);
  bg->setFill(Paint::gradient(rgb(225, 225, 225), rgb(250, 250, 250)));
  insert(bg);
  auto band = Rect::make(0, bandTop, width_, rowH);
  band->setFillColor(rgb(255, 255, 255));
  insert(band);

  float x = 0;
  for (auto& spec : o.columns) {
    auto col = std::make_unique<Column>();
    // The callbacks below keep this pointer; it stays valid because the Column is on the heap and
    // does not move when columns_ grows.
    Column* c = col.get();
    c->labels = spec.labels;
    c->rowH = rowH;
    float w = std::max(0.f, spec.width);
    c->view = Group::make();
    c->view->setPosition(x, 0);
    c->view->setClip(Bounds{0, 0, w, height_});
    auto hit = Rect::make(0, 0, w, height_);
    hit->setFill(Paint::none());
    c->view->insert(hit);
    c->strip = Group::make();
    c->view->insert(c->strip);
    for (size_t i = 0; i < c->labels.size(); ++i) {
      float top = bandTop + rowH * static_cast<float>(i);
      auto t = Text::makeWrapped(c->labels[i], kLabelInset, 0, w - 2 * kLabelInset, look::kFont, o.fontSize,
                                 spec.align);
      t->setColor(look::kDarkText);
      t->setY(top + (rowH - t->height()) / 2);
      c->strip->insert(t);
    }
    // The last row's position: 7 labels of 40 give -240. Taking at least 1 keeps the unsigned
    // subtraction from wrapping for an empty column.
    float minPos = -rowH * static_cast<float>(std::max<size_t>(1, c->labels.size()) - 1);
    c->motion = std::make_unique<ScrollMotion>(
        loop, [c](float y) { c->strip->setY(y); }, ScrollMotion::Options{true, rowH});
    c->motion->setLimits(minPos, 0);
    // Must follow setLimits(): the limits start as 0 to 0 and would hold any start index at the
    // first row.
    c->motion->jumpTo(-rowH * static_cast<float>(spec.startIndex));
    c->view->setTouchListener([this, c](const TouchEvent& e) {
      auto self = shared_from_this();
      switch (e.phase) {
        case TouchPhase::Began:
          if (busyWithAnother(*c->view, c->touch, e.id)) return true;
          c->touch = e.id;
          if (Stage* st = stage()) st->setFocus(c->view.get(), e.id);
          c->motion->grab();
          c->motion->beginDrag(e.y);
          break;
        case TouchPhase::Moved:
          if (e.id == c->touch) c->motion->dragTo(e.y);
          break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
          if (e.id != c->touch) return true;
          c->touch = -1;
          c->motion->release();
          break;
      }
      return true;
    });
    insert(c->view);
    if (x > 0) {
      auto divider = Rect::make(x, 0, 1, height_);
      divider->setFillColor(look::kSeparator);
      insert(divider);
    }
    columns_.push_back(std::move(col));
    x += w;
  }
  // Inserted after the columns so the lines lie over the labels.
  for (float y : {bandTop, bandTop + rowH - 2}) {
    auto line = Rect::make(0, y, width_, 2);
    line->setFillColor(look::kAccent);
    insert(line);
  }
}

std::vector<PickerValue> PickerWheel::values() const {
  std::vector<PickerValue> out;
  for (int i = 0; i < columnCount(); ++i) out.push_back(value(i));
  return out;
}

PickerValue PickerWheel::value(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  const Column& c = *columns_[static_cast<size_t>(column)];
  int i = c.index();
  if (i < 0) return {};
  return PickerValue{i, c.labels[static_cast<size_t>(i)]};
}

// An index outside the labels ends at the nearest end row. A drag under way stops, and further
// moves of that finger do nothing.
void PickerWheel::setIndex(int column, int index) {
  if (column < 0 || column >= columnCount()) return;
  Column& c = *columns_[static_cast<size_t>(column)];
  c.motion->jumpTo(-c.rowH * static_cast<float>(index));
}

// Also true while a finger merely holds a column, since a drag is not rest.
bool PickerWheel::isMoving() const {
  return std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return !c->motion->atRest(); });
}

}  // namespace qv
