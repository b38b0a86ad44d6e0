#pragma once
// The arithmetic of the developer colour picker, as pure functions: the hue a marker position on
// the hue bar stands for, the colour a node position in the saturation and brightness square
// gives with a hue, and the reverse (where marker and node go to show a given colour). Positions
// are fractions 0..1 (clamped); channels are 0..255, and a hue's channels may carry fractions.
#include <array>

#include "platform/display/types.h"

namespace qv::app {

// A colour with real channels (a hue between two stops).
struct RealColor {
  double r = 0, g = 0, b = 0;
  bool operator==(const RealColor&) const = default;
};

// The seven stops of the hue bar from top to bottom: red, magenta, blue, cyan, green, yellow, red.
inline constexpr std::array<RealColor, 7> kHueStops{
    {{255, 0, 0}, {255, 0, 255}, {0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}};

// The whole number nearest to `x`, halves up.
int roundHalfUp(double x);
// `t` limited to 0..1.
double clampFraction(double t);

// The hue at fraction `t` from the top of a bar `barHeight` high: the marker's row
// y = min(round(h t), h - 1) falls in band q = floor(y / (h/6)) at fraction f within it, and the hue
// is (1 - f) stop q + f stop q+1.
RealColor hueAtMarker(double t, double barHeight);

// The colour of node (u, v) over `hue`: white at the left, the hue at the right, black at the
// bottom; each channel round((1-u)(1-v) 255 + u(1-v) hue).
Color colorAtNode(double u, double v, const RealColor& hue);

// Where the picker goes to show a colour: the hue (the square's colour), the marker's fraction
// on the bar and the node's position.
struct ColorPlacement {
  RealColor hue;
  double markerT = 0;
  double u = 0, v = 0;
};

// The placement of (r, g, b) (each rounded): a grey takes red with u = 0 and v = 1 - grey/255;
// otherwise, with the largest channel M, the middle m and the smallest n, u = (M - n)/M,
// v = (255 - M)/255, and the hue has 255, 255 (m - n)/(M - n) and 0 in those channels.
ColorPlacement placeColor(double r, double g, double b);

// The marker's fraction for a fully saturated `hue` (the band it lies in, by its channels).
double markerForHue(const RealColor& hue);

}  // namespace qv::app
