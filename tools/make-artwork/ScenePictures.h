#pragma once
// The bitmaps the question scene is drawn with: the board, the cord and pin on their key
// colour, the picture sheet, the standard picture, the answer card and the two shadows.

#include <QColor>
#include <QImage>

namespace Art {

// Pixels of exactly this colour in "Rope" and "Btn" are not painted by the scene.
inline const QColor SceneKeyColour(35, 113, 115);
inline const QColor BoardColour(30, 101, 105);
inline const QColor CreamColour(246, 229, 183);

QImage Desk();
QImage Rope();
QImage Pin();
QImage PictureSheet();
QImage DefaultPicture();
QImage AnswerCard();
QImage LeftShadow();
QImage BottomShadow();

}  // namespace Art
