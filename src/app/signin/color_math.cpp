/*
 * Maps picker positions to colours and colours back to positions. hueAtMarker blends two
 * neighbouring stops of the hue bar, and colorAtNode mixes that hue with white and black;
 * placeColor undoes the mix and asks markerForHue for the place on the bar. Hues keep their
 * fractions throughout, and rounding to whole channels happens only in the final colour, so a
 * placed colour comes back unchanged.
 */
#include "app/signin/color_math.h"

#include <algorithm>
#include <cmath>

namespace qv::app {

namespace {

constexpr double kFull = 255;

// "255" for a hue's channel: within 0.001 of it.
bool isFull(double c) {
  // Allows for the rounding error of a channel that was computed rather than set to 255.
  return std::fabs(c - kFull) <= 0.001;
}

uint8_t channel(double c) {
  return static_cast<uint8_t>(std::clamp(roundHalfUp(c), 0, 255));
}

}  // namespace

// Halves go up for negative numbers too: -1.5 gives -1, not -2.
int roundHalfUp(double x) {
  return static_cast<int>(std::floor(x + 0.5));
}

double clampFraction(double t) {
  if (!(t >= 0)) return 0;  // also NaN
  return std::min(t, 1.0);
}

RealColor hueAtMarker(double t, double barHeight) {
  const double h = barHeight;
  // The last row is h - 1, so the bottom does not quite reach the last stop. For h = 240 and t =
  // 1, y is 239, q is 5 and f is 39/40, which gives (255, 6.375, 0).
  const double y = std::min(static_cast<double>(roundHalfUp(h * clampFraction(t))), h - 1);
  const double band = h / 6;
  const int q = std::clamp(static_cast<int>(std::floor(y / band)), 0, 5);
  const double f = (y - q * band) / band;
  const RealColor& a = kHueStops[q];
  const RealColor& b = kHueStops[q + 1];
  return {(1 - f) * a.r + f * b.r, (1 - f) * a.g + f * b.g, (1 - f) * a.b + f * b.b};
}

Color colorAtNode(double u, double v, const RealColor& hue) {
  u = clampFraction(u);
  v = clampFraction(v);
  // The share of white, equal in the three channels; s is the share of the hue. Both fade to 0 as
  // v nears 1.
  const double w = (1 - u) * (1 - v) * kFull;
  const double s = u * (1 - v);
  return rgb(channel(w + s * hue.r), channel(w + s * hue.g), channel(w + s * hue.b));
}

double markerForHue(const RealColor& hue) {
  const double r = hue.r, g = hue.g, b = hue.b;
  double t;
  // The order of the tests settles hues that lie on a stop. Pure red has g = 0, so it falls to the
  // next branch and gets 0, the top of the bar and not its bottom; yellow is taken here and gets
  // 5/6.
  if (isFull(r) && g > 0)
    t = (5 + (kFull - g) / kFull) / 6;
  else if (isFull(r))
    t = (b / kFull) / 6;
  else if (isFull(g) && b > 0)
    t = (3 + (kFull - b) / kFull) / 6;
  else if (isFull(g))
    t = (4 + r / kFull) / 6;
  else if (r > 0)
    t = (1 + (kFull - r) / kFull) / 6;
  else
    t = (2 + g / kFull) / 6;
  return clampFraction(t);
}

ColorPlacement placeColor(double r, double g, double b) {
  const std::array<double, 3> c{static_cast<double>(std::clamp(roundHalfUp(r), 0, 255)),
                                static_cast<double>(std::clamp(roundHalfUp(g), 0, 255)),
                                static_cast<double>(std::clamp(roundHalfUp(b), 0, 255))};
  ColorPlacement p;
  // Greys have no hue and must leave here: M - n would be 0 below, and for black M as well.
  if (c[0] == c[1] && c[1] == c[2]) {
    p.hue = kHueStops[0];
    p.markerT = markerForHue(p.hue);
    p.u = 0;
    p.v = clampFraction(1 - c[0] / kFull);
    return p;
  }
  // The channels' indexes from the largest to the smallest.
  std::array<int, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(), [&c](int a, int z) { return c[a] > c[z]; });
  // For (200, 100, 50) the hue is (255, 85, 0), u is 150/200 = 0.75 and v is 55/255; colorAtNode
  // then gives (200, 100, 50) again.
  const double M = c[order[0]], m = c[order[1]], n = c[order[2]];
  std::array<double, 3> hue{};
  hue[order[0]] = kFull;
  hue[order[1]] = kFull * (m - n) / (M - n);
  hue[order[2]] = 0;
  p.hue = {hue[0], hue[1], hue[2]};
  p.markerT = markerForHue(p.hue);
  p.u = clampFraction((M - n) / M);
  p.v = clampFraction((kFull - M) / kFull);
  return p;
}

}  // namespace qv::app
