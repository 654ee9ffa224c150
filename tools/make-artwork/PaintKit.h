#pragma once
// Small drawing helpers shared by the pictures of make-artwork: deterministic noise,
// blur, colour mixing and the key-colour composition of the transparent scene bitmaps.

#include <QColor>
#include <QImage>
#include <cstdint>

namespace Art {

// Value noise in [0,1] on a lattice of cell size 1, smoothly interpolated; the same seed
// always gives the same picture, so regenerated artwork only changes when the code does.
double valueNoise(double x, double y, std::uint32_t seed);
// Sum of octaves of value noise, normalised to [0,1].
double fractalNoise(double x, double y, int octaves, std::uint32_t seed);
// Hash of a lattice point in [0,1]; for per-pixel grain.
double hashUnit(int x, int y, std::uint32_t seed);

QColor mix(const QColor &a, const QColor &b, double t);
QColor shade(const QColor &c, int delta);  // every channel + delta, clamped

// Box blur of an ARGB32 premultiplied image, repeated `passes` times (close to Gaussian).
QImage blurred(const QImage &image, int radius, int passes = 3);

// An ARGB32 premultiplied image of the given size, filled transparent.
QImage transparentImage(int width, int height);

// Turns a drawing with alpha into an opaque picture on a key colour: every pixel that the
// drawing leaves (almost) uncovered becomes exactly `key`; covered pixels are blended over
// `blendBase` (a colour like the board the picture will lie on, never the key itself), and
// a blended pixel that happens to equal the key is nudged by one step so it stays visible.
QImage composeOnKey(const QImage &drawing, const QColor &key, const QColor &blendBase);

// An opaque 24-bit copy, the format of the scene bitmaps.
QImage toRgb888(const QImage &image);

// Grey, faded copy of a glyph for a disabled button; alpha is kept.
QImage greyed(const QImage &glyph);

}  // namespace Art
