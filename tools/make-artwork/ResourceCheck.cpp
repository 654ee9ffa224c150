// artwork-resource-check: proves that the pictures compiled into the static library
// velmo_artwork are found, at their sizes, from a program that links it, and that the
// pictures keep the colours the scene relies on (key colour, cream, shadow gradients).

#include "ArtworkCatalogue.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

const QRgb Key = qRgb(35, 113, 115);
const QRgb Cream = qRgb(246, 229, 183);

QImage load(const char *name, const char *suffix) {
  return QImage(QStringLiteral(":/artwork/") + name + suffix);
}

struct Checker {
  QTextStream err{stderr};
  int passed = 0;
  int failed = 0;
  void expect(bool ok, const QString &what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      err << "FAIL: " << what << "\n";
    }
  }
};

bool borderIs(const QImage &image, QRgb colour) {
  for (int x = 0; x < image.width(); ++x)
    if (image.pixel(x, 0) != colour || image.pixel(x, image.height() - 1) != colour) return false;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(0, y) != colour || image.pixel(image.width() - 1, y) != colour) return false;
  return true;
}

// Corners of the keyed pictures are background; the cord and pin themselves never are.
void checkKeyed(Checker &c) {
  const QImage rope = load("Rope", ".bmp");
  c.expect(rope.pixel(0, 0) == Key && rope.pixel(199, 0) == Key, "Rope background is the key colour");
  c.expect(rope.pixel(0, 41) != Key && rope.pixel(199, 41) != Key, "Rope reaches both lower corners");
  c.expect(rope.pixel(100, 0) != Key, "Rope apex at the top centre");
  const QImage pin = load("Btn", ".bmp");
  c.expect(pin.pixel(0, 0) == Key && pin.pixel(21, 0) == Key, "Btn background is the key colour");
  c.expect(pin.pixel(11, 10) != Key, "Btn pin in the middle");
}

void checkColours(Checker &c) {
  const QImage left = load("LShdw", ".bmp");
  const QImage bottom = load("BShdw", ".bmp");
  c.expect(left.pixel(0, 0) == qRgb(32, 103, 103) && left.pixel(3, 0) == qRgb(40, 99, 98), "LShdw gradient");
  c.expect(bottom.pixel(0, 0) == qRgb(28, 90, 89) && bottom.pixel(0, 3) == qRgb(32, 103, 103), "BShdw gradient");
  const QImage sheet = load("ImgBG", ".bmp");
  c.expect(sheet.pixel(1, 100) == qRgb(118, 161, 250) && sheet.pixel(100, 125) == Cream, "ImgBG border and cream");
  c.expect(load("DefBmp", ".bmp").pixel(0, 0) == Cream, "DefBmp on cream");
  // The pupil program fills the play area with this colour around the result pictures, so
  // their whole border must be exactly it or the picture would show as a rectangle.
  const QRgb resultBackground = qRgb(206, 231, 255);
  for (const char *name : {"ILogo", "IWin", "ILoss"})
    c.expect(borderIs(load(name, ".bmp"), resultBackground), QString(name) + " border is the play-area colour");
  c.expect(load("SBtnHelp", ".png").hasAlphaChannel(), "glyphs carry alpha");
}

// Mean brightness over squares of the picture, from a summed-area table.
class BoxMeans {
 public:
  explicit BoxMeans(const QImage &image) : w_(image.width()), h_(image.height()), sums_((w_ + 1) * (h_ + 1), 0.0) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        sums_[index(x + 1, y + 1)] = qGray(image.pixel(x, y)) + sums_[index(x, y + 1)] + sums_[index(x + 1, y)] -
                                     sums_[index(x, y)];
  }
  // Mean of the square of side 2 * radius + 1 around (x, y), cut at the picture's edges.
  double around(int x, int y, int radius) const {
    const int left = std::max(x - radius, 0), top = std::max(y - radius, 0);
    const int right = std::min(x + radius + 1, w_), bottom = std::min(y + radius + 1, h_);
    const double sum = sums_[index(right, bottom)] - sums_[index(left, bottom)] - sums_[index(right, top)] +
                       sums_[index(left, top)];
    return sum / ((right - left) * (bottom - top));
  }

 private:
  int index(int x, int y) const { return y * (w_ + 1) + x; }
  int w_, h_;
  std::vector<double> sums_;
};

// The board stands behind every question, so old chalk on it must never be readable: a
// sign or a digit needs strokes that stand out sharply from the slate around them. Smoothed
// over 3x3 pixels (the grain), no point of the board may lie more than a few grey levels
// above its 15x15 surroundings; erased writing blurred into smudges stays well below.
void checkBoardHasNoReadableChalk(Checker &c) {
  const QImage desk = load("Desk", ".bmp");
  const BoxMeans means(desk);
  constexpr double MaxRise = 10.0;
  constexpr int Margin = 14;  // the frame and its shade, and the reach of the wider square
  double rise = 0.0;
  for (int y = Margin; y < desk.height() - Margin; ++y)
    for (int x = Margin; x < desk.width() - Margin; ++x)
      rise = std::max(rise, means.around(x, y, 1) - means.around(x, y, 7));
  c.expect(rise <= MaxRise,
           QString("Desk has no sharp chalk marks (a point rises %1 grey levels above its surroundings)").arg(rise));
}

}  // namespace

int main(int argc, char *argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  Checker c;
  for (const Art::CatalogueEntry &entry : Art::Catalogue) {
    const QImage image = load(entry.name, entry.suffix);
    c.expect(!image.isNull() && image.width() == entry.width && image.height() == entry.height,
             QString("%1%2 present at %3x%4").arg(entry.name, entry.suffix).arg(entry.width).arg(entry.height));
  }
  checkKeyed(c);
  checkColours(c);
  checkBoardHasNoReadableChalk(c);
  QTextStream(stdout) << c.passed << " passed, " << c.failed << " failed\n";
  return c.failed == 0 ? 0 : 1;
}
