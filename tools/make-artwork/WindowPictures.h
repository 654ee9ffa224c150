#pragma once
// Pictures of the windows: the pupil program's menu strip and its two small glyphs, the
// editor's tool-button glyphs and the editor's about picture.

#include <QImage>

namespace Art {

QImage MenuStrip();           // "ImgMenu" 774x37
QImage HelpGlyph();           // "SBtnHelp" 12x18, alpha
QImage AboutGlyph();          // "SBtnAbout" 11x18, alpha
QImage PencilGlyph();         // "BBtnNewKind" 16x16
QImage ImportGlyph();         // "BBtnImport"
QImage ExportGlyph();         // "BBtnExport"
QImage BinGlyph();            // "BBtnDelKind"
QImage NoteGlyph();           // "BBtnCmt"
QImage PlusGlyph();           // "BitBtnInc"
QImage MinusGlyph();          // "BitBtnDec"
QImage EditorAbout();         // 80x80

}  // namespace Art
