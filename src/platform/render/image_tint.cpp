/*
 * Multiplies a picture's pixels by a tint and returns the result as a new premultiplied picture,
 * or the source itself when the tint would change nothing. tintImage works row by row: a solid
 * tint needs one factor per row, a vertical gradient a mixed factor per row, and a horizontal
 * gradient a mixed factor per pixel. The source's pixels are never written.
 */
#include "platform/render/image_tint.h"

#include <cstdint>

namespace qv {

namespace {
struct Factor {
  uint32_t r, g, b, a;  // 0..255
};

Factor factorOf(Color c) {
  return {c.r, c.g, c.b, c.a};
}

Factor mix(Color from, Color to, float t) {
  // b - a is a signed int, so falling channels work too; adding 0.5 makes the cast round: 0 to 255
  // at t = 0.25 gives 64.
  auto lerp = [t](uint8_t a, uint8_t b) { return static_cast<uint32_t>(a + (b - a) * t + 0.5f); };
  return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

// Premultiplied pixel times an unpremultiplied colour with alpha: every channel scales by the
// colour's channel and by its alpha, the alpha by the alpha alone.
inline uint32_t mul(uint32_t px, const Factor& f) {
  // Rounds to nearest; k = 255 gives v back exactly.
  auto scale = [](uint32_t v, uint32_t k) { return (v * k + 127) / 255; };
  uint32_t a = (px >> 24) & 0xff, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
  a = scale(a, f.a);
  // Colour also takes the tint's alpha, or it could exceed the pixel's new alpha and break the
  // premultiplied form.
  r = scale(scale(r, f.r), f.a);
  g = scale(scale(g, f.g), f.a);
  b = scale(scale(b, f.b), f.a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}
}  // namespace

QImage tintImage(const QImage& source, const Paint& tint) {
  if (tint.isNone()) return source;
  if (tint.kind == Paint::Kind::Solid && tint.color == rgb(255, 255, 255)) return source;
  QImage out = source.format() == QImage::Format_ARGB32_Premultiplied
                   ? source.copy()
                   : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = out.width(), h = out.height();
  const bool gradient = tint.kind == Paint::Kind::Gradient;
  const bool vertical = tint.dir == GradientDir::Down || tint.dir == GradientDir::Up;
  const bool reversed = tint.dir == GradientDir::Up || tint.dir == GradientDir::Left;
  auto along = [&](int i, int n) {
    // Samples at pixel centres: n = 4 gives 0.125, 0.375, 0.625, 0.875.
    float t = n > 0 ? (i + 0.5f) / n : 0.f;
    return reversed ? 1.f - t : t;
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
    if (!gradient) {
      Factor f = factorOf(tint.color);
      for (int x = 0; x < w; ++x) row[x] = mul(row[x], f);
    } else if (vertical) {
      Factor f = mix(tint.color, tint.color2, along(y, h));
      for (int x = 0; x < w; ++x) row[x] = mul(row[x], f);
    } else {
      for (int x = 0; x < w; ++x) row[x] = mul(row[x], mix(tint.color, tint.color2, along(x, w)));
    }
  }
  return out;
}

}  // namespace qv
