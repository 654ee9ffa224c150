/*
 * Turns a picture into an 8-bit indexed image: every pixel's colour is counted, the 256 most
 * frequent colours become the palette, and each pixel then takes the palette entry nearest to its
 * colour by squared RGB distance, with the choice cached per colour.
 */
#include "Quantize.h"
#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int PaletteSize = 256;

// Squared distance with no square root, since only the order matters; the largest value, 3 × 255²
// = 195075, fits an int.
int colourDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

QImage toPalette8(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<int, QRgb>> byFrequency;
    byFrequency.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byFrequency.emplace_back(it.value(), it.key());
    // Most frequent first; equal counts go by colour value, so the palette does not depend on the
    // hash's order.
    std::sort(byFrequency.begin(), byFrequency.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (byFrequency.size() > PaletteSize)
        byFrequency.resize(PaletteSize);

    QList<QRgb> palette;
    for (const auto &entry : byFrequency)
        palette.append(entry.second);

    QHash<QRgb, uchar> nearest;
    QImage result(rgb.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // Alpha is forced opaque, as when counting, so this key matches a palette entry
            // exactly.
            const QRgb colour = line[x] | 0xff000000u;
            auto found = nearest.constFind(colour);
            if (found == nearest.cend()) {
                int best = 0;
                int bestDistance = std::numeric_limits<int>::max();
                for (int i = 0; i < palette.size(); ++i) {
                    const int d = colourDistance(colour, palette[i]);
                    // Strict less-than keeps the earlier, more frequent entry when two are equally
                    // near.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                found = nearest.insert(colour, uchar(best));
            }
            out[x] = found.value();
        }
    }
    return result;
}
