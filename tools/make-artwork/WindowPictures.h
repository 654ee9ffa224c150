#pragma once
// Pictures of the windows: the pupil program's menu strip and its two small glyphs, the
// editor's tool-button glyphs and the editor's about picture.

#include <QImage>

namespace Art {

QImage menuStrip();           // "ImgMenu" 774x37
QImage helpGlyph();           // "SBtnHelp" 12x18, alpha
QImage aboutGlyph();          // "SBtnAbout" 11x18, alpha
QImage pencilGlyph();         // "BBtnNewKind" 16x16
QImage importGlyph();         // "BBtnImport"
QImage exportGlyph();         // "BBtnExport"
QImage binGlyph();            // "BBtnDelKind"
QImage noteGlyph();           // "BBtnCmt"
QImage plusGlyph();           // "BitBtnInc"
QImage minusGlyph();          // "BitBtnDec"
QImage editorAbout();         // 80x80

}  // namespace Art
