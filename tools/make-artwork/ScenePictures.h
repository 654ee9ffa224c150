#pragma once
// The bitmaps the question scene is drawn with: the board, the cord and pin on their key
// colour, the picture sheet, the standard picture, the answer card and the two shadows.
// Each is drawn `scale` times larger for the larger sources of a scene drawn larger than
// its size; at scale 1 it is the picture the scene has always had.

#include <QColor>
#include <QImage>

namespace Art {

// Pixels of exactly this colour in "Rope" and "Btn" are not painted by the scene.
inline const QColor SceneKeyColour(35, 113, 115);
inline const QColor BoardColour(30, 101, 105);
inline const QColor CreamColour(246, 229, 183);

QImage desk(int scale = 1);
QImage rope(int scale = 1);
QImage pin(int scale = 1);
QImage pictureSheet(int scale = 1);
QImage defaultPicture(int scale = 1);
QImage answerCard(int scale = 1);
QImage leftShadow(int scale = 1);
QImage bottomShadow(int scale = 1);

}  // namespace Art
