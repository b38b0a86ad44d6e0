#pragma once
// The table view: a vertical list of rows of given heights, drawn lazily.
//
// Only the rows in view exist as display objects: a row is drawn (its group made, its colour and
// line laid in, then the render callback) when it comes into view and again each time it comes
// back, and its group is destroyed when it leaves. Each row keeps a record (a JSON object) that
// survives its redraws. Row touches: "press" once the finger has rested on a row for
// pressDelayMs, then "release" when it lifts; a touch that lifts before the press is a "tap";
// a touch that becomes a scroll, or ends off its row, gets "cancelled" and never a release or tap.
// The list listener hears every touch on the list: began, moved and ended (a cancelled touch
// ends too), and the end comes before the row's release or tap.
// A drawn row can be held (holdRow) while its owner moves it with transitions, a slide-out before
// a delete for one: the table then leaves the row's group alone until the hold ends.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/widgets/scroll_area.h"

namespace qv {

class TableView;

struct TableRowRenderEvent {
  TableView& table;
  Group& row;  // the row's group; local coordinates run from (0, 0) to (width, height)
  int index;
  float width, height;
  nlohmann::json& record;
};

enum class RowTouchPhase { Press, Release, Tap, Cancelled };

struct TableRowTouchEvent {
  TableView& table;
  RowTouchPhase phase;
  int index;
  Group& row;
  nlohmann::json& record;
  float x, y;  // stage content coordinates
};

// A touch on the list as a whole; phase is Began, Moved or Ended.
struct TableTouchEvent {
  TableView& table;
  TouchPhase phase;
  float x, y, xStart, yStart;
};

struct TableViewOptions : ScrollAreaOptions {
  bool noLines = false;  // no separator lines under any row
  int64_t pressDelayMs = 100;
  std::function<void(const TableRowRenderEvent&)> onRowRender{};
  std::function<void(const TableRowTouchEvent&)> onRowTouch{};
  std::function<void(const TableTouchEvent&)> listener{};
};

struct TableRowOptions {
  float height = 40;
  Paint rowColor = Paint::solid(rgb(255, 255, 255));
  Paint pressedColor = Paint::solid(rgb(51, 181, 229, 150));
  std::optional<Color> lineColor = rgb(224, 224, 224);  // nullopt: no line under this row
  nlohmann::json record = nlohmann::json::object();
};

class TableView : public ScrollArea {
 public:
  static std::shared_ptr<TableView> make(EventLoop& loop, TableViewOptions options);

  // Appends a row; it is drawn at once when it lies in view.
  void insertRow(TableRowOptions row = {});
  // Appends rows in one go, for a list filled whole: the content grows by all of them first, then
  // the offset is set (when given; clamped to the content, so kEndOffset stands at the end), and
  // only then are the rows in view drawn, each once.
  void insertRows(std::vector<TableRowOptions> rows, std::optional<float> offset = std::nullopt);
  static constexpr float kEndOffset = -std::numeric_limits<float>::max();
  void deleteRow(int index);
  // Removes every row and puts the content back at its start.
  void deleteAllRows();
  // Draws every row in view again (the render callback runs for each).
  void reloadData();

  int rowCount() const { return static_cast<int>(rows_.size()); }
  float rowHeight(int index) const;
  // The row's top in content coordinates (0 = the top of the first row).
  float rowTop(int index) const;
  // The height of all rows together.
  float contentHeight() const { return contentExtent(); }
  // The record of a row, drawn or not (index must be valid).
  nlohmann::json& rowRecord(int index);
  // How many times a row was drawn (its render callback run) since the table was made.
  int64_t rowsDrawn() const { return rowsDrawn_; }
  // The rows that exist now, index -> group.
  std::map<int, GroupPtr> drawnRows() const;
  // The drawn row's group, or null.
  GroupPtr rowGroup(int index) const;
  // The index of the row at a stage point, or -1.
  int rowAtPoint(float x, float y) const;
  // Holds a drawn row for its owner's transitions: while the handle lives, the row's group is
  // neither destroyed when it scrolls out of view nor drawn again by reloadData, and the table
  // sets none of its properties (a delete above it still moves it up by the deleted height). When
  // the handle goes, the row is laid at its place again (x 0, its top) and undrawn if out of view.
  // A row that is not drawn, or an invalid index, gives an empty handle.
  [[nodiscard]] Handle holdRow(int index);

 protected:
  TableView(EventLoop& loop, TableViewOptions options);
  void offsetChanged() override;
  void touchBegan(const TouchEvent& e, bool caughtMotion) override;
  void touchMoved(const TouchEvent& e) override;
  void scrollStarted(const TouchEvent& e) override;
  void touchEnded(const TouchEvent& e, bool scrolled) override;
  void touchAbandoned(bool scrolled) override;

 private:
  struct Row {
    float top, height;
    Paint color, pressed;
    std::optional<Color> line;
    nlohmann::json record;
    GroupPtr view;
    std::shared_ptr<Rect> background;
    int holds = 0;  // holdRow handles alive
  };
  void unhold(const Row* row);
  // Adds a row's record at the end, without touching the extent or drawing.
  void appendRow(TableRowOptions row);
  // The rows that intersect the view: [first, last).
  std::pair<int, int> visibleRange() const;
  void updateVisible();
  void draw(int index);
  void undraw(int index);
  void tellList(TouchPhase phase, const TouchEvent& e);
  void tellRow(RowTouchPhase phase, float x, float y);
  void dropPress();
  void press();

  TableViewOptions opt_;
  std::vector<std::unique_ptr<Row>> rows_;  // stable while callbacks run
  int drawnFirst_ = 0, drawnLast_ = 0;      // the drawn range, [first, last)
  bool updating_ = false, dirty_ = false;
  bool batching_ = false;  // insertRows is filling the list: no drawing until it is done
  int64_t rowsDrawn_ = 0;
  int heldRows_ = 0;  // rows with holds, which may be drawn outside the drawn range
  // The row under a touch that may still press, release or tap.
  int touchRow_ = -1;
  bool pressed_ = false;
  float lastX_ = 0, lastY_ = 0, startX_ = 0, startY_ = 0;
  Handle pressTimer_;
};

}  // namespace qv
