#include "platform/widgets/table_view.h"

#include <algorithm>

namespace qv {

std::shared_ptr<TableView> TableView::make(EventLoop& loop, TableViewOptions options) {
  return std::shared_ptr<TableView>(new TableView(loop, std::move(options)));
}

// The base must read the options before they are moved into opt_; bases are initialised first.
TableView::TableView(EventLoop& loop, TableViewOptions options)
    : ScrollArea(loop, options), opt_(std::move(options)) {}

// at() throws std::out_of_range for an invalid index, a negative one included, since the cast
// makes it huge.
float TableView::rowHeight(int index) const {
  return rows_.at(static_cast<size_t>(index))->height;
}
float TableView::rowTop(int index) const {
  return rows_.at(static_cast<size_t>(index))->top;
}
nlohmann::json& TableView::rowRecord(int index) {
  return rows_.at(static_cast<size_t>(index))->record;
}

GroupPtr TableView::rowGroup(int index) const {
  if (index < 0 || index >= rowCount()) return nullptr;
  return rows_[static_cast<size_t>(index)]->view;
}

std::map<int, GroupPtr> TableView::drawnRows() const {
  std::map<int, GroupPtr> out;
  for (int i = drawnFirst_; i < drawnLast_ && i < rowCount(); ++i)
    if (rows_[static_cast<size_t>(i)]->view) out.emplace(i, rows_[static_cast<size_t>(i)]->view);
  // A held row may have scrolled out of the drawn range, so it is looked for separately; emplace
  // ignores one already in the map.
  if (heldRows_ > 0)
    for (int i = 0; i < rowCount(); ++i)
      if (rows_[static_cast<size_t>(i)]->holds > 0 && rows_[static_cast<size_t>(i)]->view)
        out.emplace(i, rows_[static_cast<size_t>(i)]->view);
  return out;
}

Handle TableView::holdRow(int index) {
  if (index < 0 || index >= rowCount()) return {};
  Row& r = *rows_[static_cast<size_t>(index)];
  if (!r.view) return {};
  // heldRows_ counts rows, not handles: two holds on one row give holds 2 and add 1 here.
  if (r.holds++ == 0) ++heldRows_;
  // The weak reference lets a handle outlive the table, in which case its end does nothing.
  std::weak_ptr<DisplayObject> self = weak_from_this();
  const Row* key = &r;
  return Handle([self, key] {
    if (auto t = self.lock()) static_cast<TableView&>(*t).unhold(key);
  });
}

void TableView::unhold(const Row* row) {
  // The row may have been deleted since (its address is then no longer among the rows).
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.get() == row; });
  if (it == rows_.end()) return;
  Row& r = **it;
  if (--r.holds > 0) return;
  --heldRows_;
  // The owner's transitions may have left the group anywhere, so it goes back to its place before
  // the table manages it again.
  if (r.view) r.view->setPosition(0, r.top);
  int index = static_cast<int>(it - rows_.begin());
  if (index < drawnFirst_ || index >= drawnLast_) undraw(index);
}

void TableView::appendRow(TableRowOptions o) {
  auto row = std::make_unique<Row>();
  Row& r = *row;
  r.top = rows_.empty() ? 0 : rows_.back()->top + rows_.back()->height;
  r.height = std::max(0.f, o.height);
  r.color = o.rowColor;
  r.pressed = o.pressedColor;
  r.line = o.lineColor;
  r.record = o.record.is_object() ? std::move(o.record) : nlohmann::json::object();
  rows_.push_back(std::move(row));
}

void TableView::insertRow(TableRowOptions o) {
  appendRow(std::move(o));
  const Row& r = *rows_.back();
  float top = r.top, bottom = r.top + r.height;
  setContentExtent(bottom);
  // Only a row that reaches into the view needs drawing; the others cost nothing more.
  float viewTop = -contentOffset();
  if (top < viewTop + viewHeight() && bottom > viewTop) updateVisible();
}

void TableView::insertRows(std::vector<TableRowOptions> rows, std::optional<float> offset) {
  rows_.reserve(rows_.size() + rows.size());
  for (TableRowOptions& o : rows) appendRow(std::move(o));
  // The extent first, so that the offset is clamped to the whole content, not to what was there.
  batching_ = true;
  if (!rows_.empty()) setContentExtent(rows_.back()->top + rows_.back()->height);
  if (offset) setContentOffset(*offset);
  batching_ = false;
  updateVisible();
}

void TableView::deleteRow(int index) {
  if (index < 0 || index >= rowCount()) return;
  // A held row is undrawn too; its handles later find no such row and do nothing.
  undraw(index);
  if (rows_[static_cast<size_t>(index)]->holds > 0) --heldRows_;
  // Must run before the erase, since dropPress still looks the row up by its index.
  if (touchRow_ == index) {
    dropPress();
  } else if (touchRow_ > index) {
    --touchRow_;
  }
  auto pos = static_cast<size_t>(index);
  float removed = rows_[pos]->height;
  rows_.erase(rows_.begin() + static_cast<long>(pos));
  for (size_t i = pos; i < rows_.size(); ++i) {
    Row& r = *rows_[i];
    r.top -= removed;
    // A held row is shifted from where it is now, not set to its top, so its owner's offset
    // survives the delete.
    if (r.view) r.view->setY(r.holds > 0 ? r.view->y() - removed : r.top);
  }
  // Keeps the range on the same rows: with [5, 12) drawn, deleting row 3 gives [4, 11) and
  // deleting row 7 gives [5, 11). updateVisible then fills the gap.
  if (index < drawnFirst_) {
    --drawnFirst_;
    --drawnLast_;
  } else if (index < drawnLast_) {
    --drawnLast_;
  }
  setContentExtent(contentExtent() - removed);
  updateVisible();
}

void TableView::deleteAllRows() {
  // Comes first because it needs the pressed row to restore its colour; the row gets no callback.
  dropPress();
  for (int i = drawnFirst_; i < drawnLast_ && i < rowCount(); ++i) undraw(i);
  if (heldRows_ > 0)
    for (int i = 0; i < rowCount(); ++i) undraw(i);
  rows_.clear();
  heldRows_ = 0;
  drawnFirst_ = drawnLast_ = 0;
  setContentExtent(0);
  setContentOffset(0);
}

void TableView::reloadData() {
  // Rows without a hold lose their groups, which makes updateVisible draw them afresh.
  for (int i = drawnFirst_; i < drawnLast_ && i < rowCount(); ++i)
    if (rows_[static_cast<size_t>(i)]->holds == 0) undraw(i);
  updateVisible();
}

std::pair<int, int> TableView::visibleRange() const {
  float top = -contentOffset(), bottom = top + viewHeight();
  // Both searches rely on tops and bottoms never decreasing. With rows of 40, an offset of -100
  // and a view height of 200, the view spans 100 to 300 and the result is [2, 8).
  auto first = std::partition_point(rows_.begin(), rows_.end(),
                                    [&](const auto& r) { return r->top + r->height <= top; });
  auto last = std::partition_point(first, rows_.end(), [&](const auto& r) { return r->top < bottom; });
  return {static_cast<int>(first - rows_.begin()), static_cast<int>(last - rows_.begin())};
}

void TableView::updateVisible() {
  // A render callback may change the rows; the pass then runs again.
  if (updating_) {
    dirty_ = true;
    return;
  }
  updating_ = true;
  do {
    dirty_ = false;
    auto [first, last] = visibleRange();
    for (int i = drawnFirst_; i < drawnLast_ && i < rowCount(); ++i)
      if ((i < first || i >= last) && rows_[static_cast<size_t>(i)]->holds == 0) undraw(i);
    // Stored before any drawing, so that a render callback which deletes a row adjusts the new
    // range and not the old one.
    drawnFirst_ = first;
    drawnLast_ = last;
    // Stops as soon as a callback asked for another pass, because first and last may be out of
    // date; rows already drawn are skipped next time.
    for (int i = first; i < last && !dirty_ && i < rowCount(); ++i)
      if (!rows_[static_cast<size_t>(i)]->view) draw(i);
  } while (dirty_);
  updating_ = false;
}

void TableView::draw(int index) {
  Row& r = *rows_[static_cast<size_t>(index)];
  auto g = Group::make();
  g->setPosition(0, r.top);
  auto bg = Rect::make(0, 0, viewWidth(), r.height);
  bg->setFill(touchRow_ == index && pressed_ ? r.pressed : r.color);
  g->insert(bg);
  // The separator line lies over the row's own drawing, so that it shows between rows whose
  // render callback covers the whole row.
  std::shared_ptr<Line> line;
  if (!opt_.noLines && r.line) {
    line = Line::make(0, r.height - 0.5f, viewWidth(), r.height - 0.5f);
    line->setColor(*r.line);
  }
  r.view = g;
  r.background = bg;
  content().insert(g);
  ++rowsDrawn_;
  if (opt_.onRowRender) {
    float h = r.height;
    opt_.onRowRender(TableRowRenderEvent{*this, *g, index, viewWidth(), h, r.record});
  }
  if (line) g->insert(line);
}

void TableView::undraw(int index) {
  if (index < 0 || index >= rowCount()) return;
  Row& r = *rows_[static_cast<size_t>(index)];
  if (!r.view) return;
  // Taken out of the row first, so the row already counts as undrawn while its group is removed.
  auto view = std::move(r.view);
  r.background.reset();
  view->removeSelf();
}

void TableView::offsetChanged() {
  if (!batching_) updateVisible();
}

int TableView::rowAtPoint(float x, float y) const {
  Point l = contentToLocal({x, y});
  if (l.x < 0 || l.x > viewWidth() || l.y < 0 || l.y > viewHeight()) return -1;
  // The offset is negative when scrolled down: y 50 at offset -100 is content y 150, which is row
  // 3 when rows are 40 high.
  float cy = l.y - contentOffset();
  auto it = std::partition_point(rows_.begin(), rows_.end(),
                                 [&](const auto& r) { return r->top + r->height <= cy; });
  // Content pulled below the view's top gives a negative y, which lies above the first row and
  // hits none.
  if (it == rows_.end() || (*it)->top > cy) return -1;
  return static_cast<int>(it - rows_.begin());
}

void TableView::tellList(TouchPhase phase, const TouchEvent& e) {
  if (opt_.listener) opt_.listener(TableTouchEvent{*this, phase, e.x, e.y, e.xStart, e.yStart});
}

void TableView::tellRow(RowTouchPhase phase, float x, float y) {
  int index = touchRow_;
  if (!opt_.onRowTouch || index < 0 || index >= rowCount()) return;
  Row& r = *rows_[static_cast<size_t>(index)];
  // Row events carry the row's group, so a row that is not drawn hears nothing.
  if (!r.view) return;
  GroupPtr view = r.view;  // kept while the callback runs
  opt_.onRowTouch(TableRowTouchEvent{*this, phase, index, *view, r.record, x, y});
}

// Forgets the touched row silently: the timer stops and the colour returns, but no cancellation is
// sent.
void TableView::dropPress() {
  pressTimer_.cancel();
  if (touchRow_ >= 0 && touchRow_ < rowCount()) {
    Row& r = *rows_[static_cast<size_t>(touchRow_)];
    if (r.background) r.background->setFill(r.color);
  }
  touchRow_ = -1;
  pressed_ = false;
}

void TableView::press() {
  auto self = shared_from_this();
  if (touchRow_ < 0 || touchRow_ >= rowCount()) return;
  pressed_ = true;
  Row& r = *rows_[static_cast<size_t>(touchRow_)];
  if (r.background) r.background->setFill(r.pressed);
  tellRow(RowTouchPhase::Press, lastX_, lastY_);
}

void TableView::touchBegan(const TouchEvent& e, bool caughtMotion) {
  dropPress();
  lastX_ = startX_ = e.x;
  lastY_ = startY_ = e.y;
  tellList(TouchPhase::Began, e);
  // A touch that stops a flick only stops it; so does one the listener ended.
  if (caughtMotion || activeTouch() != e.id) return;
  touchRow_ = rowAtPoint(e.x, e.y);
  if (touchRow_ >= 0) pressTimer_ = loop().after(opt_.pressDelayMs, [this] { press(); });
}

void TableView::touchMoved(const TouchEvent& e) {
  lastX_ = e.x;
  lastY_ = e.y;
  tellList(TouchPhase::Moved, e);
}

void TableView::scrollStarted(const TouchEvent& e) {
  if (touchRow_ < 0) return;
  int row = touchRow_;
  pressTimer_.cancel();
  Row& r = *rows_[static_cast<size_t>(row)];
  if (r.background) r.background->setFill(r.color);
  // touchRow_ must still be set here, since tellRow takes the row from it.
  tellRow(RowTouchPhase::Cancelled, e.x, e.y);
  if (touchRow_ == row) {
    touchRow_ = -1;
    pressed_ = false;
  }
}

void TableView::touchAbandoned(bool scrolled) {
  // The list hears the end, the row a cancellation, where the finger was last seen.
  TouchEvent e;
  // This phase keeps touchEnded from sending a release or tap, even if the last point is on the
  // row.
  e.phase = TouchPhase::Cancelled;
  e.x = lastX_;
  e.y = lastY_;
  e.xStart = startX_;
  e.yStart = startY_;
  touchEnded(e, scrolled);
}

void TableView::touchEnded(const TouchEvent& e, bool /*scrolled*/) {
  tellList(TouchPhase::Ended, e);
  // Checked after the list listener, which may have deleted the touched row and so cleared
  // touchRow_.
  if (touchRow_ < 0) return;
  int row = touchRow_;
  bool wasPressed = pressed_;
  pressTimer_.cancel();
  Row& r = *rows_[static_cast<size_t>(row)];
  if (r.background) r.background->setFill(r.color);
  // Cancelled stands unless the finger lifted on the same row. With a 100 ms delay, lifting after
  // 60 ms is a tap, and after 150 ms, once the timer has fired, a release.
  RowTouchPhase phase = RowTouchPhase::Cancelled;
  if (e.phase == TouchPhase::Ended && rowAtPoint(e.x, e.y) == row)
    phase = wasPressed ? RowTouchPhase::Release : RowTouchPhase::Tap;
  tellRow(phase, e.x, e.y);
  if (touchRow_ == row) {
    touchRow_ = -1;
    pressed_ = false;
  }
}

}  // namespace qv
