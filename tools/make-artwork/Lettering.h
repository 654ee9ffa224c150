#pragma once
// Lively script lettering and the glossy spheres of the logo pictures: the idle logo, the
// win and loss pictures of the pupil program and the picture of its about box.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace Art {

// Loads the first installed script face that has every letter of our words (by file, so
// the picture does not depend on the font configuration) and returns its family; falls
// back to a bold italic serif when none is installed.
QFont scriptFont();
// Name of the font file in use, for the report printed by make-artwork.
QString scriptFontDescription();

struct LetteringStyle {
  QColor fill;
  QColor outline;          // dark edge of the letters
  double bounce = 1.0;     // how much the letters tilt and hop (0: straight)
  double weight = 0.035;   // extra stroke around the glyphs, share of the box height
  bool whiteRim = true;    // a sticker-like white rim outside the dark edge
};

// Draws `text` as big as fits inside `box` (nothing sticks out of it, shadow included).
void drawLettering(QPainter &painter, const QString &text, const QRectF &box, const LetteringStyle &style);

// A glossy ball lit from the upper left, with a soft shadow below it.
void drawSphere(QPainter &painter, const QPointF &centre, double radius, const QColor &colour);

// The result pictures, drawn `scale` times larger for a scene drawn larger than its size.
QImage logo(int scale = 1);          // "ILogo" 280x206
QImage winPicture(int scale = 1);    // "IWin" 330x120
QImage lossPicture(int scale = 1);   // "ILoss" 330x120
QImage velmoAbout();    // 120x88, the pupil program's about box

}  // namespace Art
