#pragma once
// Small value types of the display tree: colours, paints, points, rectangles, anchors.
#include <cmath>
#include <cstdint>

namespace qv {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};
constexpr Color rgb(int r, int g, int b, int a = 255) {
  return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// The direction a gradient runs from its first colour to its second.
enum class GradientDir { Down, Up, Right, Left };

// A fill or stroke: nothing, one colour, or a two-colour linear gradient across the object.
struct Paint {
  enum class Kind { None, Solid, Gradient };
  Kind kind = Kind::None;
  Color color;   // the colour, or the gradient's first colour
  Color color2;  // the gradient's second colour
  GradientDir dir = GradientDir::Down;

  static Paint none() { return {}; }
  static Paint solid(Color c) { return {Kind::Solid, c, c, GradientDir::Down}; }
  static Paint gradient(Color from, Color to, GradientDir d = GradientDir::Down) {
    return {Kind::Gradient, from, to, d};
  }
  bool isNone() const { return kind == Kind::None; }
  bool operator==(const Paint&) const = default;
};

enum class BlendMode { Normal, Multiply, Add, Screen };

struct Point {
  float x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  float width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool empty() const { return xMax <= xMin || yMax <= yMin; }
};

// The nine reference points of an object.
enum class Anchor {
  TopLeft, TopCenter, TopRight,
  CenterLeft, Center, CenterRight,
  BottomLeft, BottomCenter, BottomRight,
};
// The anchor as fractions of the width and height (0, 0.5 or 1).
inline Point anchorFraction(Anchor a) {
  int i = static_cast<int>(a);
  return Point{(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine then(const Affine& outer) const {  // outer ∘ this
    return {outer.a * a + outer.c * b,   outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,   outer.b * c + outer.d * d,
            outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
  }
  float det() const { return a * d - b * c; }
  Affine inverted() const {
    float k = det();
    if (std::fabs(k) < 1e-12f) return Affine{0, 0, 0, 0, 0, 0};
    float ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace qv
