#pragma once
// The picker wheel: columns of labels side by side, each turned by dragging or flicking it; a
// column comes to rest with one label in the selection band in the middle, and that label is the
// column's choice. Its top-left corner is at its position.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/text_image.h"
#include "platform/loop/event_loop.h"

namespace qv {

struct PickerColumn {
  std::vector<std::string> labels{};
  TextAlign align = TextAlign::Center;
  float width = 100;
  int startIndex = 0;
};

struct PickerWheelOptions {
  float left = 0, top = 0;
  std::vector<PickerColumn> columns{};
  float rowHeight = 40;
  int visibleRows = 5;  // odd: the middle one is the selection band
  float fontSize = 20;
};

struct PickerValue {
  int index = -1;  // -1 for a column without labels
  std::string label{};
};

class PickerWheel : public Group {
 public:
  static std::shared_ptr<PickerWheel> make(EventLoop& loop, PickerWheelOptions options);
  ~PickerWheel() override;

  int columnCount() const { return static_cast<int>(columns_.size()); }
  // The label in the selection band of each column (the nearest while a column turns).
  std::vector<PickerValue> values() const;
  PickerValue value(int column) const;
  // Turns a column to a label at once (fires nothing).
  void setIndex(int column, int index);
  // True while any column turns.
  bool isMoving() const;
  float wheelWidth() const { return width_; }
  float wheelHeight() const { return height_; }
  Bounds localBounds() const override { return Bounds{0, 0, width_, height_}; }

 private:
  struct Column;
  PickerWheel(EventLoop& loop, PickerWheelOptions options);
  std::vector<std::unique_ptr<Column>> columns_;
  float width_ = 0, height_ = 0;
};

}  // namespace qv
