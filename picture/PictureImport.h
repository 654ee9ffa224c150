#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Picture import and fitting of the question editor.
//
// A picture file chosen by the author becomes the picture a question stores:
// decoded by its extension, brought to true colour (24 bits per pixel; a 32-bit
// BMP stays 32-bit; transparent PNG and GIF pixels become white, the paper the
// picture hangs on) and shrunk, keeping its proportions, to at most 480x300.
// Failures throw VelmoError with a Russian message naming the file.

// The box every stored picture fits into.
inline constexpr int MaxPictureWidth = 480;
inline constexpr int MaxPictureHeight = 300;

// No picture file is decoded beyond these, whatever its header claims, so a
// damaged or hostile file cannot make the editor allocate without bound.
inline constexpr int MaxDecodeSide = 8192;
inline constexpr qint64 MaxDecodePixels = qint64(MaxDecodeSide) * MaxDecodeSide;

// A picture narrower or lower than this (after fitting) is hardly seen in the scene.
inline constexpr int MinVisiblePictureSide = 24;

// The extensions of the picture files a question takes: ".bmp", ".dib", ".jpg",
// ".jpeg", ".gif" and ".png", compared in any letter case.
QStringList pictureFileExtensions();

// What the author should know about a picture that loaded: the size of the file's
// picture, the size it got, and whether an animation lost all but its first frame.
struct PictureNotes
{
    QSize sourceSize;
    QSize size;
    bool animationDropped = false;
};

// Loads fileName into bitmap: decoder chosen by the extension (".bmp", ".dib",
// ".jpg", ".jpeg", ".gif", ".png", in any letter case), at least 24 bits per pixel,
// shrunk to fit 480x300 when larger. Bitmap is replaced only when everything
// succeeded. A file cut short or one whose decoder reports damaged data is refused,
// not shown with grey or background where its data is missing.
void loadPicture(const QString &fileName, QImage &bitmap);
// The same, also filling notes.
void loadPicture(const QString &fileName, QImage &bitmap, PictureNotes &notes);

// The warnings a loaded picture deserves, each a Russian phrase without a capital
// or a full stop ("после уменьшения картинка будет высотой 1 пикс. и почти не
// будет видна"), so that a tool can put it after its own prefix; none for a
// picture that shows as it should.
QStringList pictureWarnings(const PictureNotes &notes);
// A phrase of pictureWarnings as a sentence of its own: a capital and a full stop.
QString asSentence(const QString &phrase);

// Shrinks bitmap in place, keeping its proportions, to fit maxWidth x maxHeight;
// a bitmap that fits already is left as it is. Never enlarges.
void fitBitmap(QImage &bitmap, int maxWidth, int maxHeight);

// Resamples source to target's current size into target's pixels; proportions are
// not kept. Target keeps its size and format.
void stretchBitmap(const QImage &source, QImage &target);

// ---------------------------------------------------------------------------
// The steps behind the operations above.

// Decodes fileName by its extension into DIB (24 or 32 bits per pixel); leaves DIB
// empty for an extension that is none of the six. Animated, when given, tells
// whether the file held more pictures than the one decoded.
void loadPictureFile(const QString &fileName, QImage &DIB, bool *animated = nullptr);
void loadJpegFile(QImage &DIB, const QString &fileName);
void loadGifFile(QImage &DIB, const QString &fileName, bool *animated = nullptr);
void loadPngFile(QImage &DIB, const QString &fileName);

// The size fitDIB gives a size image for the box maxWidth x maxHeight.
QSize fittedSize(QSize size, int maxWidth, int maxHeight);

// Shrinks DIB to fittedSize, resampling it; nothing happens when the size stays.
void fitDIB(QImage &DIB, int maxWidth, int maxHeight);

// Bilinear resampling of source into target (same depth, 24 or 32 bits), pixel
// centres aligned, weights in units of 1/65536, channels rounded to nearest.
// Nothing happens when either image has no pixels.
void resampleBilinear(const QImage &source, QImage &target);
