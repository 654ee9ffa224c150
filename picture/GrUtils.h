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
// Failures throw EVelmoError with a Russian message naming the file.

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
QStringList PictureFileExtensions();

// What the author should know about a picture that loaded: the size of the file's
// picture, the size it got, and whether an animation lost all but its first frame.
struct TPictureNotes
{
    QSize SourceSize;
    QSize Size;
    bool AnimationDropped = false;
};

// Loads FileName into Bitmap: decoder chosen by the extension (".bmp", ".dib",
// ".jpg", ".jpeg", ".gif", ".png", in any letter case), at least 24 bits per pixel,
// shrunk to fit 480x300 when larger. Bitmap is replaced only when everything
// succeeded. A file cut short or one whose decoder reports damaged data is refused,
// not shown with grey or background where its data is missing.
void LoadPicture(const QString &FileName, QImage &Bitmap);
// The same, also filling Notes.
void LoadPicture(const QString &FileName, QImage &Bitmap, TPictureNotes &Notes);

// The warnings a loaded picture deserves, each a Russian phrase without a capital
// or a full stop ("после уменьшения картинка будет высотой 1 пикс. и почти не
// будет видна"), so that a tool can put it after its own prefix; none for a
// picture that shows as it should.
QStringList PictureWarnings(const TPictureNotes &Notes);
// A phrase of PictureWarnings as a sentence of its own: a capital and a full stop.
QString AsSentence(const QString &Phrase);

// Shrinks Bitmap in place, keeping its proportions, to fit MaxWidth x MaxHeight;
// a bitmap that fits already is left as it is. Never enlarges.
void FitBitmap(QImage &Bitmap, int MaxWidth, int MaxHeight);

// Resamples Source to Target's current size into Target's pixels; proportions are
// not kept. Target keeps its size and format.
void StretchBitmap(const QImage &Source, QImage &Target);

// ---------------------------------------------------------------------------
// The steps behind the operations above.

// Decodes FileName by its extension into DIB (24 or 32 bits per pixel); leaves DIB
// empty for an extension that is none of the six. Animated, when given, tells
// whether the file held more pictures than the one decoded.
void LoadPictureFile(const QString &FileName, QImage &DIB, bool *Animated = nullptr);
void LoadJpegFile(QImage &DIB, const QString &FileName);
void LoadGifFile(QImage &DIB, const QString &FileName, bool *Animated = nullptr);
void LoadPngFile(QImage &DIB, const QString &FileName);

// The size FitDIB gives a Size image for the box MaxWidth x MaxHeight.
QSize FittedSize(QSize Size, int MaxWidth, int MaxHeight);

// Shrinks DIB to FittedSize, resampling it; nothing happens when the size stays.
void FitDIB(QImage &DIB, int MaxWidth, int MaxHeight);

// Bilinear resampling of Source into Target (same depth, 24 or 32 bits), pixel
// centres aligned, weights in units of 1/65536, channels rounded to nearest.
// Nothing happens when either image has no pixels.
void ResampleBilinear(const QImage &Source, QImage &Target);
