#pragma once
// The developer screen `colorPicker`, opened from `colorSettings`: picks a header colour with a
// hue bar and a saturation and brightness square and writes it into `dynamicHeaderColor` on every
// move. A tap on the preview circle steps through the presets (each logged once); the return
// circle switches back to `colorSettings`. The screen removes itself when left, so every visit
// starts at red. It sets no back key action, timer or request.
//
// Touches: one that begins on the hue marker or the colour node drags it, keeping the finger's
// distance to its origin; one that begins or moves onto the bar or the square puts the marker or
// node under the finger and drags it from there. Drags stop at the bar's and the square's edges.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/signin/color_math.h"
#include "platform/display/display_object.h"

namespace qv::app {

// The presets the preview circle steps through, in order.
extern const std::array<Color, 28> kColorPickerPresets;

class ColorPickerScene final : public AppScene {
 public:
  static constexpr const char* kName = kColorPickerScene;

  explicit ColorPickerScene(Frame& frame) : AppScene(frame) {}

  void create(const nlohmann::json& params) override;
  void didExit(const std::string& nextScene) override;

  // Shows `c`: the marker at its hue, the square in exactly that hue, the node at its place.
  void setColor(Color c);
  // The next preset (logged), or nothing once all were used.
  void nextPreset();

  // State, for tests.
  double markerT() const { return markerT_; }
  double nodeU() const { return u_; }
  double nodeV() const { return v_; }
  const RealColor& hue() const { return hue_; }
  Color color() const { return color_; }
  int presetsUsed() const { return presetIndex_; }

  // The layout; the square's and the bar's top is kSquareTop below the status bar.
  float squareTop() const { return squareTop_; }
  static constexpr float kSquareLeft = 20, kSquareTop = 20, kSquareWidth = 200, kSquareHeight = 150;
  static constexpr float kBarWidth = 35, kBarGap = 35;
  static constexpr float kBarLeft = kSquareLeft + kSquareWidth + kBarGap;
  static constexpr float kCircleRadius = 15, kCircleAboveBottom = 100, kReturnX = 25;

 private:
  // A drag of the marker or the node by touch `id`, keeping (dx, dy) between finger and origin.
  struct Drag {
    int id = -1;
    float dx = 0, dy = 0;
  };
  void createSquare();
  void createHueBar();
  void createMarkerAndNode();
  void createCircles();
  bool markerTouch(const TouchEvent& e, bool onMarker);
  bool nodeTouch(const TouchEvent& e, bool onNode);
  void placeMarker(float y);
  void placeNode(float x, float y);
  void setMarker(double t);
  void setNode(double u, double v);
  void showHue();
  void recompute();

  std::shared_ptr<Rect> square_, marker_;
  std::shared_ptr<Circle> node_, preview_;
  Drag markerDrag_, nodeDrag_;
  float squareTop_ = kSquareTop;
  double markerT_ = 0, u_ = 1, v_ = 0;
  RealColor hue_ = kHueStops[0];
  Color color_ = rgb(255, 0, 0);
  int presetIndex_ = 0;
  bool writesHeaderColor_ = false;
};

}  // namespace qv::app
