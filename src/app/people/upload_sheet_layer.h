#pragma once
// The modal layer of the uploads library's sheets (the new upload, the options of one upload):
// over the whole content area an invisible blocker that asks to close the sheet when a touch ends
// on it, and a dark box (50,50,50 at 0.9, corners of 5) 50 points below the content's top,
// centred, which keeps every touch from what lies beneath, with a white `fontBold` title 5 points
// below its top. The layer fades in when it is built and out when it is closed; the sheet counts
// as open until the fade-out has ended, and then the layer is gone.
//
//   layer_.build(width, 205, "New Upload", 16, [this] { close(); });
//   layer_.box();            // where the sheet lays out its controls (into layer_.group())
//   layer_.close([this] { ...closed... });
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

class UploadSheetLayer {
 public:
  static constexpr float kBoxDrop = 50;  // the box's top below the content's top
  static constexpr float kTitleDrop = 5;

  UploadSheetLayer(Frame& frame, Group& parent) : frame_(frame), parent_(parent) {}
  ~UploadSheetLayer() { discard(); }
  UploadSheetLayer(const UploadSheetLayer&) = delete;
  UploadSheetLayer& operator=(const UploadSheetLayer&) = delete;

  // Discards the layer shown (its fade and its close callback with it) and builds a fresh one on
  // top of `parent`, `width` x `height`, with the title; it fades in. `outside` runs when a touch
  // ends on the blocker.
  void build(float width, float height, const std::string& title, float titleSize,
             std::function<void()> outside);
  // Fades the layer out; when the fade ends the layer is removed and `closed` runs. Closing a
  // layer that is closing already, or none, does nothing.
  void close(std::function<void()> closed);
  // Removes the layer at once, without a callback.
  void discard();

  bool shown() const { return group_ != nullptr; }
  bool closing() const { return closing_; }
  // The layer, its box (content coordinates) and the bottom of the title; valid while shown.
  Group* group() const { return group_.get(); }
  const Bounds& box() const { return box_; }
  float titleBottom() const { return titleBottom_; }

 private:
  Frame& frame_;
  Group& parent_;
  GroupPtr group_;
  Bounds box_{};
  float titleBottom_ = 0;
  bool closing_ = false;
  Handle fade_;
};

// A white text of `font` at `size`, one line, its glyphs' top centred at (middle, top), in `into`.
std::shared_ptr<Text> sheetText(Frame& frame, Group& into, const std::string& text, const std::string& font,
                                float size, float middle, float top);

}  // namespace qv::app
