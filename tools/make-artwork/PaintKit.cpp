/*
 * Deterministic drawing helpers: an integer hash feeds hashUnit, which feeds the bilinear
 * valueNoise, which fractalNoise sums over octaves. The blur alternates horizontal and vertical
 * box passes between two buffers. The colour helpers mix and shift channels, and turn alpha
 * drawings into opaque key-coloured or greyed images. Nothing keeps state between calls, so equal
 * arguments always give equal pixels.
 */
#include "PaintKit.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Art {

namespace {

// Multiplies, rotates and xor-shifts the seed and coordinates into 32 bits; equal inputs always
// give equal output.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Smoothstep: 0 and 1 at the ends with zero slope there, so noise shows no creases at cell edges;
// 0.5 maps to 0.5.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

int clamp255(int v) { return std::clamp(v, 0, 255); }

// One horizontal or vertical pass of a box blur over premultiplied ARGB pixels. The window
// sum slides along the line (edge pixels repeated), so big pictures blur as fast as small.
void boxPass(const QImage &src, QImage &dst, int radius, bool horizontal) {
  const int w = src.width();
  const int h = src.height();
  // A horizontal pass treats each row as a line, a vertical pass each column.
  const int outer = horizontal ? h : w;
  const int inner = horizontal ? w : h;
  const int count = 2 * radius + 1;
  std::vector<QRgb> line(inner);
  for (int o = 0; o < outer; ++o) {
    for (int i = 0; i < inner; ++i) line[i] = horizontal ? src.pixel(i, o) : src.pixel(o, i);
    // Indices outside the line repeat its first or last pixel.
    const auto at = [&](int k) { return line[std::clamp(k, 0, inner - 1)]; };
    int sum[4] = {0, 0, 0, 0};
    const auto add = [&](QRgb p, int sign) {
      sum[0] += sign * qAlpha(p);
      sum[1] += sign * qRed(p);
      sum[2] += sign * qGreen(p);
      sum[3] += sign * qBlue(p);
    };
    for (int k = -radius; k <= radius; ++k) add(at(k), 1);
    for (int i = 0; i < inner; ++i) {
      // Integer averages of premultiplied channels stay premultiplied, since each colour sum never
      // exceeds the alpha sum; qRgba takes alpha last while sum[0] holds it.
      const QRgb out = qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
      if (horizontal)
        dst.setPixel(i, o, out);
      else
        dst.setPixel(o, i, out);
      // Drops the pixel leaving the window and adds the one entering, so the next output is
      // centred on i + 1.
      add(at(i - radius), -1);
      add(at(i + radius + 1), 1);
    }
  }
}

}  // namespace

// Keeps the low 24 bits and divides by their maximum, giving [0, 1] inclusive.
double hashUnit(int x, int y, std::uint32_t seed) {
  return static_cast<double>(hash(x, y, seed) & 0xFFFFFFu) / static_cast<double>(0xFFFFFF);
}

double valueNoise(double x, double y, std::uint32_t seed) {
  // floor keeps negative coordinates in the right cell: x = -0.25 gives x0 = -1 and a fraction of
  // 0.75.
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = smooth(x - x0);
  const double fy = smooth(y - y0);
  const double a = hashUnit(x0, y0, seed);
  const double b = hashUnit(x0 + 1, y0, seed);
  const double c = hashUnit(x0, y0 + 1, seed);
  const double d = hashUnit(x0 + 1, y0 + 1, seed);
  const double top = a + (b - a) * fx;
  const double bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

// Each octave doubles frequency, halves amplitude and shifts the seed; dividing by the amplitude
// total keeps the result in [0, 1]. With 3 octaves the total is 1.75; with no octaves the result
// is 0/0.
double fractalNoise(double x, double y, int octaves, std::uint32_t seed) {
  double sum = 0.0;
  double amplitude = 1.0;
  double total = 0.0;
  double frequency = 1.0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * valueNoise(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(i) * 101u);
    total += amplitude;
    amplitude *= 0.5;
    frequency *= 2.0;
  }
  return sum / total;
}

QColor mix(const QColor &a, const QColor &b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Alpha is interpolated too. For example, mix(black, white, 0.45) gives channels of 114.75,
  // rounded to 115.
  return QColor(static_cast<int>(std::lround(a.red() + (b.red() - a.red()) * t)),
                static_cast<int>(std::lround(a.green() + (b.green() - a.green()) * t)),
                static_cast<int>(std::lround(a.blue() + (b.blue() - a.blue()) * t)),
                static_cast<int>(std::lround(a.alpha() + (b.alpha() - a.alpha()) * t)));
}

QColor shade(const QColor &c, int delta) {
  return QColor(clamp255(c.red() + delta), clamp255(c.green() + delta), clamp255(c.blue() + delta),
                c.alpha());
}

QImage blurred(const QImage &image, int radius, int passes) {
  QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage b(a.size(), a.format());
  // Each iteration ends with the result back in a, with b as scratch; with zero passes the
  // converted copy comes back unblurred.
  for (int i = 0; i < passes; ++i) {
    boxPass(a, b, radius, true);
    boxPass(b, a, radius, false);
  }
  return a;
}

QImage transparentImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage composeOnKey(const QImage &drawing, const QColor &key, const QColor &blendBase) {
  // Coverage below this leaves the key colour: a faint fringe would otherwise show as a
  // halo of almost-key pixels around the cord or the pin.
  constexpr int MinVisibleAlpha = 40;
  // Non-premultiplied, so the channels are the true colour to blend with alpha / 255.
  const QImage src = drawing.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.size(), QImage::Format_RGB888);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = src.pixel(x, y);
      const int alpha = qAlpha(p);
      QColor c = key;
      if (alpha >= MinVisibleAlpha) {
        c = mix(blendBase, QColor(qRed(p), qGreen(p), qBlue(p)), alpha / 255.0);
        // Only rgb is compared, since the output has no alpha.
        if (c.rgb() == key.rgb())
          c = shade(c, 1);
      }
      out.setPixelColor(x, y, c);
    }
  }
  return out;
}

QImage toRgb888(const QImage &image) { return image.convertToFormat(QImage::Format_RGB888); }

QImage greyed(const QImage &glyph) {
  // Light grey with the glyph's own shading kept faintly, as disabled toolbar icons look.
  constexpr double Fade = 0.55;
  const QColor paper(236, 236, 236);
  QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      const int grey = qGray(p);
      // For a black pixel: 0 + (236 - 0) * 0.55 = 129.8, which becomes 130.
      const QColor faded = mix(QColor(grey, grey, grey), paper, Fade);
      out.setPixel(x, y, qRgba(faded.red(), faded.green(), faded.blue(), qAlpha(p)));
    }
  }
  return out;
}

}  // namespace Art
