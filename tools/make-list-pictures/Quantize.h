#pragma once
#include <QImage>

// The picture as an 8-bit palette image: the 256 most frequent colours form the
// palette and every other colour (the soft edges of antialiased strokes) takes
// the nearest of them. The drawings use a handful of flat colours, so the result
// looks like the original at a third of the size of a 24-bit file.
QImage toPalette8(const QImage &picture);
