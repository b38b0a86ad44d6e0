/*
 * Lets a developer pick a colour with a marker on a hue bar and a node in a saturation and
 * brightness square, or step through presets. Touches become fractions in placeMarker and
 * placeNode, setMarker and setNode store them and move the shapes, and recompute derives the
 * colour, fills the preview circle and writes the frame's dynamicHeaderColor. A preset goes the
 * other way: setColor gets the positions from the colour. The fractions and hue_ are the state;
 * the shapes only show it.
 */
#include "app/signin/color_picker_scene.h"

#include <algorithm>
#include <cstdio>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/tap_action.h"
#include "platform/display/stage.h"

namespace qv::app {

using nlohmann::json;

// nextPreset goes through these from first to last, so their order is the order of the taps.
const std::array<Color, 28> kColorPickerPresets{
    rgb(255, 255, 255), rgb(64, 64, 64),    rgb(192, 192, 192), rgb(0, 0, 0),      rgb(35, 82, 0),
    rgb(20, 0, 192),    rgb(0, 32, 43),     rgb(200, 200, 0),   rgb(54, 0, 54),    rgb(0, 57, 57),
    rgb(89, 0, 0),      rgb(0, 21, 0),      rgb(0, 0, 102),     rgb(32, 91, 255),  rgb(10, 255, 31),
    rgb(255, 171, 25),  rgb(19, 19, 255),   rgb(192, 255, 192), rgb(255, 9, 9),    rgb(91, 255, 255),
    rgb(255, 19, 255),  rgb(255, 255, 144), rgb(20, 20, 37),    rgb(111, 31, 111), rgb(99, 234, 234),
    rgb(32, 19, 47),    rgb(71, 93, 22),    rgb(90, 112, 54)};

namespace {

constexpr float kMarkerHeight = 5;
constexpr float kNodeRadius = 8;
const Color kMarkerFill = rgb(192, 192, 192);
const Color kMarkerOutline = rgb(0, 192, 192);
const Color kNodeFill = rgb(192, 192, 192, 128);
const Color kNodeOutline = rgb(192, 0, 128);
const Color kCircleOutline = rgb(128, 128, 128);

// Rounds a hue for painting only; hue_ itself keeps its fractions for colorAtNode.
Color opaque(const RealColor& c) {
  auto ch = [](double v) { return std::clamp(roundHalfUp(v), 0, 255); };
  return rgb(ch(c.r), ch(c.g), ch(c.b));
}

// Ties the touch with this id to the object, or releases it, so that a drag goes on when the
// finger slides off the narrow shape. Without a stage nothing happens.
void holdTouch(DisplayObject& obj, const TouchEvent& e, bool hold) {
  if (Stage* stage = obj.stage()) stage->setFocus(hold ? &obj : nullptr, e.id);
}

}  // namespace

void ColorPickerScene::create(const json&) {
  // Set before the views are made, as they and the later position sums are laid out from it.
  squareTop_ = frame().look.statusBarScreenTop + kSquareTop;
  createSquare();
  createHueBar();
  createMarkerAndNode();
  // The views have to exist before the two calls below, which reach the marker, the node, the base
  // square and the preview circle.
  createCircles();
  // The start: red, marker at the top, node at the top right; the colour under test stays as it
  // is until the first move.
  setMarker(0);
  // u = 1 and v = 0 is the pure hue, so the preview starts in red.
  setNode(1, 0);
  // Comes last, because recompute has run in both calls above and would have overwritten the
  // header colour.
  writesHeaderColor_ = true;
}

void ColorPickerScene::createSquare() {
  auto base = Rect::make(kSquareLeft, squareTop_, kSquareWidth, kSquareHeight);
  base->name = "colorSquareHue";
  view().insert(base);
  // The base is filled by showHue whenever the hue changes, while this layer never changes.
  square_ = base;
  // White to black downwards, multiplied over the white-to-hue base; it takes the touches.
  auto shade = Rect::make(kSquareLeft, squareTop_, kSquareWidth, kSquareHeight);
  shade->name = "colorSquare";
  // Multiplying by white keeps the base and by black gives black, which matches the factor 1 - v
  // in colorAtNode.
  shade->setFill(Paint::gradient(rgb(255, 255, 255), rgb(0, 0, 0), GradientDir::Down));
  shade->setBlendMode(BlendMode::Multiply);
  // A touch on the square itself passes false, so the node jumps to the finger.
  shade->setTouchListener([this](const TouchEvent& e) { return nodeTouch(e, false); });
  view().insert(shade);
}

void ColorPickerScene::createHueBar() {
  const float band = kSquareHeight / 6;
  for (int q = 0; q < 6; ++q) {
    auto r = Rect::make(kBarLeft, squareTop_ + q * band, kBarWidth, band);
    r->name = "hueBand" + std::to_string(q);
    // Each band runs between two neighbouring stops, so adjoining bands meet in the same colour
    // and the bar agrees with hueAtMarker.
    r->setFill(Paint::gradient(opaque(kHueStops[q]), opaque(kHueStops[q + 1]), GradientDir::Down));
    r->setTouchListener([this](const TouchEvent& e) { return markerTouch(e, false); });
    view().insert(r);
  }
}

void ColorPickerScene::createMarkerAndNode() {
  // Placed half its height above the top of the bar, so that its centre lies on the edge. With the
  // reference point at the left centre, the y that setMarker sets is the centre's.
  marker_ = Rect::make(kBarLeft, squareTop_ - kMarkerHeight / 2, kBarWidth, kMarkerHeight);
  marker_->name = "hueMarker";
  marker_->setReferencePoint(Anchor::CenterLeft);
  marker_->setFillColor(kMarkerFill);
  marker_->setStroke(Paint::solid(kMarkerOutline), 2);
  marker_->setTouchListener([this](const TouchEvent& e) { return markerTouch(e, true); });
  view().insert(marker_);

  node_ = Circle::make(kSquareLeft, squareTop_, kNodeRadius);
  node_->name = "colorNode";
  node_->setFillColor(kNodeFill);
  node_->setStroke(Paint::solid(kNodeOutline), 2);
  node_->setTouchListener([this](const TouchEvent& e) { return nodeTouch(e, true); });
  // Inserted after the square, so the node lies above it and gets its own touches first.
  view().insert(node_);
}

void ColorPickerScene::createCircles() {
  const ScreenFrame& s = frame().look.screen;
  const float y = s.bottom - kCircleAboveBottom;
  preview_ = Circle::make((s.left + s.right) / 2, y, kCircleRadius);
  preview_->name = "previewCircle";
  preview_->setStroke(Paint::solid(kCircleOutline), 1);
  preview_->setTouchListener(tapAction(preview_.get(), [this] { nextPreset(); }));
  view().insert(preview_);

  auto back = Circle::make(kReturnX, y, kCircleRadius);
  back->name = "returnCircle";
  back->setFillColor(rgb(221, 221, 221));
  back->setStroke(Paint::solid(kCircleOutline), 1);
  // The callback captures the frame and not the scene, as it needs nothing else to open the
  // settings.
  Frame& f = frame();
  back->setTouchListener(tapAction(back.get(), [&f] { openDirectly(f, kColorSettingsScene); }));
  view().insert(back);
}

bool ColorPickerScene::markerTouch(const TouchEvent& e, bool onMarker) {
  Drag& d = markerDrag_;
  switch (e.phase) {
    case TouchPhase::Began:
    // A move may also start a drag, for a finger that comes down elsewhere and slides onto the
    // bar.
    case TouchPhase::Moved:
      if (d.id != e.id) {  // a new drag: from the marker's origin, or from under the finger
        // Taken by the marker, the drag keeps the distance to the finger: with the marker at 100
        // and the touch at 103, dy is -3, and a move to 113 puts it at 110. On the bar dy is 0 and
        // the marker jumps to the finger.
        d = {e.id, 0, onMarker ? marker_->y() - e.y : 0};
        holdTouch(*marker_, e, true);
      }
      placeMarker(e.y + d.dy);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      // The end of a touch that does not own the drag is ignored, so a second finger lifting
      // cannot break it off.
      if (d.id == e.id) {
        holdTouch(*marker_, e, false);
        d = {};
      }
      break;
  }
  return true;
}

bool ColorPickerScene::nodeTouch(const TouchEvent& e, bool onNode) {
  Drag& d = nodeDrag_;
  switch (e.phase) {
    case TouchPhase::Began:
    case TouchPhase::Moved:
      if (d.id != e.id) {
        // As for the marker, but with an offset in both directions.
        d = {e.id, onNode ? node_->x() - e.x : 0, onNode ? node_->y() - e.y : 0};
        holdTouch(*node_, e, true);
      }
      placeNode(e.x + d.dx, e.y + d.dy);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (d.id == e.id) {
        holdTouch(*node_, e, false);
        d = {};
      }
      break;
  }
  return true;
}

void ColorPickerScene::placeMarker(float y) {
  // No limits are checked here; a finger above or below the bar gives a fraction outside 0..1,
  // which setMarker clamps.
  setMarker((y - squareTop_) / kSquareHeight);
}

void ColorPickerScene::placeNode(float x, float y) {
  setNode((x - kSquareLeft) / kSquareWidth, (y - squareTop_) / kSquareHeight);
}

void ColorPickerScene::setMarker(double t) {
  markerT_ = clampFraction(t);
  marker_->setY(squareTop_ + static_cast<float>(markerT_) * kSquareHeight);
  // Has to come before showHue and recompute, which both read hue_. The fraction used is the
  // clamped one.
  hue_ = hueAtMarker(markerT_, kSquareHeight);
  showHue();
  recompute();
}

void ColorPickerScene::setNode(double u, double v) {
  u_ = clampFraction(u);
  v_ = clampFraction(v);
  node_->setPosition(kSquareLeft + static_cast<float>(u_) * kSquareWidth,
                     squareTop_ + static_cast<float>(v_) * kSquareHeight);
  // The hue is unchanged, so the square needs no new fill.
  recompute();
}

void ColorPickerScene::showHue() {
  square_->setFill(Paint::gradient(rgb(255, 255, 255), opaque(hue_), GradientDir::Right));
}

void ColorPickerScene::recompute() {
  color_ = colorAtNode(u_, v_, hue_);
  preview_->setFillColor(color_);
  // Keeps the frame's colour in step with each move once create has finished.
  if (writesHeaderColor_) frame().look.dynamicHeaderColor = color_;
}

// Does not go through setMarker, whose whole marker row would shift the hue slightly. For the
// preset (32, 91, 255) the hue is (0, 67.47, 255), u is 223/255 and v is 0, which gives the preset
// back exactly. setNode comes last, as its recompute needs the new hue_.
void ColorPickerScene::setColor(Color c) {
  ColorPlacement p = placeColor(c.r, c.g, c.b);
  markerT_ = p.markerT;
  marker_->setY(squareTop_ + static_cast<float>(markerT_) * kSquareHeight);
  hue_ = p.hue;  // exactly this hue, not the marker row's
  showHue();
  setNode(p.u, p.v);
}

void ColorPickerScene::nextPreset() {
  // The index does not wrap: after the last preset, further taps do nothing.
  if (presetIndex_ >= static_cast<int>(kColorPickerPresets.size())) return;
  Color c = kColorPickerPresets[presetIndex_++];
  setColor(c);
  char line[64];
  // Channels up to 255 make at most 26 characters, as in "Set to: (0xff, 0xff, 0xff)", so the
  // buffer is ample.
  std::snprintf(line, sizeof line, "Set to: (0x%x, 0x%x, 0x%x)", unsigned(c.r), unsigned(c.g), unsigned(c.b));
  frame().platform.console(line);
}

void ColorPickerScene::didExit(const std::string&) {
  // The scene is not kept once it is left; the picked colour lives on in the frame's look.
  scenes().removeScene(kName);
}

}  // namespace qv::app
