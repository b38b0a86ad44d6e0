#pragma once
// The segmented control: a row of labelled segments of which one is selected. A touch that begins
// on a segment selects it and reports the press with the segment's index and label, also when it
// was selected already. A selection set from code fires nothing. To change the labels, a screen
// makes a new control in place of the old. Its top-left corner is at its position.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/widgets/look.h"

namespace qv {

class SegmentedControl;

struct SegmentEvent {
  SegmentedControl& target;
  int index;
  std::string label;
};

struct SegmentedControlOptions {
  float left = 0, top = 0;
  float width = 300, height = 30;
  std::vector<std::string> segments{};
  float labelSize = 14;
  std::string labelFont = look::kFont;  // a font name as Text takes it
  int defaultSegment = 0;
  std::function<void(const SegmentEvent&)> onPress{};
};

class SegmentedControl : public Group {
 public:
  static std::shared_ptr<SegmentedControl> make(SegmentedControlOptions options);
  int segmentCount() const { return static_cast<int>(labels_.size()); }
  int selectedIndex() const { return selected_; }
  std::string selectedLabel() const;
  const std::vector<std::string>& segments() const { return labels_; }
  // Fires nothing; an index outside the segments is ignored.
  void setActiveSegment(int index);
  Bounds localBounds() const override { return Bounds{0, 0, width_, height_}; }

 private:
  explicit SegmentedControl(SegmentedControlOptions options);
  void show();
  float width_, height_;
  std::vector<std::string> labels_;
  int selected_;
  int touch_ = -1;
  std::function<void(const SegmentEvent&)> onPress_;
  std::vector<std::shared_ptr<Rect>> boxes_;
  std::vector<std::shared_ptr<Text>> texts_;
};

}  // namespace qv
