// make-artwork: draws every picture of the two programs and writes them into a folder
// (normally artwork/ of the source tree, whose files are committed).
//
//   make-artwork OUTPUT_FOLDER [--preview PREVIEW_FOLDER]
//
// With --preview it also writes a composed question scene and enlarged copies of every
// picture, for looking at the artwork.

#include "AppIcons.h"
#include "ArtworkCatalogue.h"
#include "Lettering.h"
#include "PaintKit.h"
#include "ScenePictures.h"
#include "WindowPictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace {

using Art::AppIconKind;

// Every size here is written twice, once for each icon kind, into the icons subfolder.
const int AppIconSizes[] = {16, 32, 48, 64, 128, 256};
// Size of the two application icons kept in the picture map under their resource names.
constexpr int ResourceIconSize = 64;
constexpr int PreviewZoom = 4;
// Pictures wider than this many pixels are enlarged only twice in the preview, not PreviewZoom
// times.
constexpr int LargePicture = 300;  // enlarged only twice in the preview

// The keys here are the names the catalogue looks up later. A name missing from the map yields a
// null image from value(), which then fails the size check in main.
QMap<QString, QImage> drawAll() {
  QMap<QString, QImage> pictures;
  pictures["Desk"] = Art::desk();
  pictures["Rope"] = Art::rope();
  pictures["Btn"] = Art::pin();
  pictures["ImgBG"] = Art::pictureSheet();
  pictures["DefBmp"] = Art::defaultPicture();
  pictures["AwrBG"] = Art::answerCard();
  pictures["LShdw"] = Art::leftShadow();
  pictures["BShdw"] = Art::bottomShadow();
  pictures["ILogo"] = Art::logo();
  pictures["IWin"] = Art::winPicture();
  pictures["ILoss"] = Art::lossPicture();
  pictures["ImgMenu"] = Art::menuStrip();
  pictures["VelmoAbout"] = Art::velmoAbout();
  pictures["EditorAbout"] = Art::editorAbout();
  pictures["SBtnHelp"] = Art::helpGlyph();
  pictures["SBtnAbout"] = Art::aboutGlyph();
  // Each button gives two entries: the glyph itself and a greyed copy under the same name plus
  // "Disabled". composeWindowBits reads both.
  const QMap<QString, std::function<QImage()>> buttons = {
      {"BBtnNewKind", Art::pencilGlyph}, {"BBtnImport", Art::importGlyph}, {"BBtnExport", Art::exportGlyph},
      {"BBtnDelKind", Art::binGlyph},    {"BBtnCmt", Art::noteGlyph},      {"BitBtnInc", Art::plusGlyph},
      {"BitBtnDec", Art::minusGlyph}};
  for (auto it = buttons.begin(); it != buttons.end(); ++it) {
    const QImage glyph = it.value()();
    pictures[it.key()] = glyph;
    pictures[it.key() + "Disabled"] = Art::greyed(glyph);
  }
  pictures["AppVelmo"] = Art::appIcon(AppIconKind::Pupil, ResourceIconSize);
  pictures["AppEditor"] = Art::appIcon(AppIconKind::Editor, ResourceIconSize);
  return pictures;
}

// The pictures a scene drawn larger than its size needs sharper: the scene's bitmaps and
// the result pictures, stored as "<name>@<scale>x.png" beside the pictures themselves.
const int LargerScales[] = {2, 4};

// The keys must match those of drawAll. main takes each base size from there and requires every
// scaled result to be exactly scale times that size.
QMap<QString, std::function<QImage(int)>> largerPictures() {
  return {{"Desk", Art::desk},       {"Rope", Art::rope},           {"Btn", Art::pin},
          {"ImgBG", Art::pictureSheet}, {"DefBmp", Art::defaultPicture}, {"AwrBG", Art::answerCard},
          {"LShdw", Art::leftShadow}, {"BShdw", Art::bottomShadow},  {"ILogo", Art::logo},
          {"IWin", Art::winPicture},  {"ILoss", Art::lossPicture}};
}

// Callers write save(...) && ok, so every file is still attempted after an earlier failure. A
// failure is reported on err and turns ok false.
bool save(const QImage &image, const QString &path, const char *format, QTextStream &err) {
  if (image.save(path, format)) return true;
  err << "make-artwork: cannot write " << path << "\n";
  return false;
}

// A question as the scene lays it out on the board, for looking at the artwork together:
// sheet, cord, pin, picture and three answer cards with their shadows. With `wide` the
// question has a 480x300 picture of its own, so the cord and the sheet are stretched.
QImage composeScene(const QMap<QString, QImage> &pictures, bool wide) {
  // Everything below is painted onto this copy of the desk at its own size, 776x488.
  QImage scene = pictures["Desk"].convertToFormat(QImage::Format_RGB32);
  QPainter p(&scene);
  p.setRenderHint(QPainter::Antialiasing);
  // Any pixel whose RGB equals SceneKeyColour exactly is made fully transparent. The alpha byte is
  // ignored in the comparison.
  auto keyed = [&](const QString &name) {
    QImage image = pictures[name].convertToFormat(QImage::Format_ARGB32);
    const QRgb key = Art::SceneKeyColour.rgb();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF)) image.setPixel(x, y, 0);
    return image;
  };
  // The left shadow is a 4-pixel column left of r that runs 4 pixels past its bottom. The bottom
  // shadow is a 4-pixel row under r. Both are stretched from the 4x1 and 1x4 bitmaps before the
  // picture is drawn over them.
  auto shadowed = [&](const QRect &r, const QImage &image) {
    p.drawImage(QRect(r.left() - 4, r.top(), 4, r.height() + 4), pictures["LShdw"]);
    p.drawImage(QRect(r.left(), r.top() + r.height(), r.width(), 4), pictures["BShdw"]);
    p.drawImage(r, image);
  };
  // The wide sheet is the 480x300 picture plus an 8-pixel margin on every side. The narrow one is
  // ImgBG's 200x250, ending at x 766, 10 pixels short of the desk's right edge.
  const QRect sheet = wide ? QRect(270, 57, 496, 316) : QRect(566, 57, 200, 250);
  // The cord is stretched to the sheet's width and runs from y 15 down to the sheet's top at 57.
  // The 22-pixel pin is centred above it.
  p.drawImage(QRect(sheet.left(), 15, sheet.width(), 42), keyed("Rope"));
  p.drawImage(sheet.left() + (sheet.width() - 22) / 2, 10, keyed("Btn"));
  shadowed(sheet, pictures["ImgBG"]);
  if (wide) {
    // A stand-in for a pupil's picture: sky, sun and a hill.
    const QRect picture(278, 65, 480, 300);
    QLinearGradient sky(0, picture.top(), 0, picture.bottom());
    sky.setColorAt(0, QColor(120, 190, 250));
    sky.setColorAt(1, QColor(220, 240, 255));
    p.fillRect(picture, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPoint(660, 130), 34, 34);
    p.setBrush(QColor(90, 170, 70));
    p.setClipRect(picture);
    p.drawEllipse(QPoint(420, 460), 330, 170);
    p.setClipping(false);
  } else {
    // The 60x100 picture is centred on the sheet: 566 + 70 = 636 and 57 + 75 = 132.
    p.drawImage(636, 132, pictures["DefBmp"]);
  }
  const QStringList answers = {"Москва", "Санкт-Петербург", "Казань"};
  QFont font("Liberation Serif");
  font.setPixelSize(27);
  p.setFont(font);
  // The cards sit 10 pixels below the wide sheet (57 + 316 = 373) or 20 below the narrow one (57 +
  // 250 = 307). They stand at x 78, 288 and 498.
  const int cardTop = wide ? 383 : 327;
  const int cardHeight = wide ? 75 : 141;
  for (int i = 0; i < 3; ++i) {
    const QRect card(78 + 210 * i, cardTop, 200, cardHeight);
    shadowed(card, pictures["AwrBG"]);
    p.setPen(QColor(0, 128, 0));
    p.drawText(card, Qt::AlignCenter | Qt::TextWordWrap, answers[i]);
  }
  font.setPixelSize(29);
  p.setFont(font);
  p.setPen(QColor(207, 225, 242));
  // The question text fills the space from x 14 to 14 pixels short of the sheet's left edge.
  p.drawText(QRect(14, 14, sheet.left() - 28, 298), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             "Какой город является столицей России? Выбери правильный ответ.");
  return scene;
}

// The right end of the pupil program's menu strip with its two glyph buttons, and the
// editor's tool glyphs, enabled and greyed, on a window-grey face.
QImage composeWindowBits(const QMap<QString, QImage> &pictures) {
  // Only the rightmost 200 columns of the 774-pixel strip are copied, from source x 574. Two rows
  // of 28-pixel cells follow for the 7 tools, which use 196 pixels.
  constexpr int StripPart = 200;
  constexpr int Cell = 28;
  const QStringList tools = {"BBtnNewKind", "BBtnImport", "BBtnExport", "BBtnDelKind", "BBtnCmt", "BitBtnInc", "BitBtnDec"};
  QImage bits(StripPart, 37 + 2 * Cell, QImage::Format_RGB32);
  bits.fill(QColor(212, 208, 200));
  QPainter p(&bits);
  const QImage &strip = pictures["ImgMenu"];
  p.drawImage(0, 0, strip, strip.width() - StripPart, 0, StripPart, strip.height());
  p.drawImage(StripPart - 58 + 6, 9, pictures["SBtnHelp"]);
  p.drawImage(StripPart - 30 + 7, 9, pictures["SBtnAbout"]);
  for (int i = 0; i < tools.size(); ++i) {
    // Enabled glyphs fill the first row under the strip, and their greyed copies the second.
    p.drawImage(6 + i * Cell, 37 + 6, pictures[tools[i]]);
    p.drawImage(6 + i * Cell, 37 + Cell + 6, pictures[tools[i] + "Disabled"]);
  }
  p.end();
  // FastTransformation enlarges without smoothing, so each pixel stays a hard square.
  return bits.scaled(bits.size() * PreviewZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool writePreview(const QMap<QString, QImage> &pictures, const QString &folder, QTextStream &err) {
  // The result of mkpath is not checked here. A folder that cannot be made shows up as save
  // errors.
  QDir().mkpath(folder);
  const QImage scene = composeScene(pictures, false);
  bool ok = save(scene, folder + "/scene.png", "PNG", err);
  ok = save(composeScene(pictures, true), folder + "/scene-wide.png", "PNG", err) && ok;
  // Close-ups of the hanging sheet and of the frame corner.
  const auto zoomed = [](const QImage &image, const QRect &r, int zoom) {
    return image.copy(r).scaled(r.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  };
  // Close-ups of the top right, where the pin and cord hang, and of the top left frame corner. The
  // cards are enlarged only twice because the region is larger.
  ok = save(zoomed(scene, QRect(600, 0, 176, 80), PreviewZoom), folder + "/scene-pin-x4.png", "PNG", err) && ok;
  ok = save(zoomed(scene, QRect(0, 0, 120, 80), PreviewZoom), folder + "/scene-corner-x4.png", "PNG", err) && ok;
  ok = save(zoomed(scene, QRect(480, 280, 296, 208), 2), folder + "/scene-cards-x2.png", "PNG", err) && ok;
  ok = save(composeWindowBits(pictures), folder + "/window-bits-x4.png", "PNG", err) && ok;
  // One enlarged copy per picture except the desk. For example, ImgMenu at 774 wide is doubled,
  // while a 16x16 glyph is enlarged 4 times.
  for (auto it = pictures.begin(); it != pictures.end(); ++it) {
    const QImage &image = it.value();
    if (it.key() == "Desk") continue;  // the scene shows it whole
    const int zoom = image.width() > LargePicture ? 2 : PreviewZoom;
    const QImage big = image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ok = save(big, QString("%1/%2-x%3.png").arg(folder, it.key()).arg(zoom), "PNG", err) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char *argv[]) {
  // Drawing needs no screen; offscreen lets the tool run on a build machine.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QCommandLineParser parser;
  // The option takes a value: the folder for the preview images.
  const QCommandLineOption preview(QStringLiteral("preview"), QString(), QStringLiteral("PREVIEW_FOLDER"));
  parser.addOption(preview);
  // Exactly one positional argument, the output folder, is required. Usage errors return 2, while
  // failed drawing or writing returns 1.
  if (!parser.parse(app.arguments()) || parser.positionalArguments().size() != 1) {
    err << "usage: make-artwork OUTPUT_FOLDER [--preview PREVIEW_FOLDER]\n";
    return 2;
  }
  const QString folder = parser.positionalArguments().first();
  // Making the icons subfolder also creates the output folder itself.
  if (!QDir().mkpath(folder + "/icons")) {
    err << "make-artwork: cannot create " << folder << "\n";
    return 1;
  }
  out << "lettering face: " << Art::scriptFontDescription() << "\n";
  const QMap<QString, QImage> pictures = drawAll();
  bool ok = true;
  for (const Art::CatalogueEntry &entry : Art::Catalogue) {
    const QString name = entry.name;
    const QImage &image = pictures.value(name);
    // A picture whose size differs from its catalogue entry is reported and not written, and the
    // run ends incomplete.
    if (image.width() != entry.width || image.height() != entry.height) {
      err << "make-artwork: " << name << " is " << image.width() << "x" << image.height() << ", expected "
          << entry.width << "x" << entry.height << "\n";
      ok = false;
      continue;
    }
    // Entries with a .bmp suffix are flattened to RGB888 and saved as BMP. Every other entry is
    // saved as PNG exactly as drawn.
    const bool opaque = QString(entry.suffix) == ".bmp";
    ok = save(opaque ? Art::toRgb888(image) : image, folder + "/" + name + entry.suffix, opaque ? "BMP" : "PNG", err) && ok;
  }
  const QMap<QString, std::function<QImage(int)>> larger = largerPictures();
  for (auto it = larger.begin(); it != larger.end(); ++it) {
    const QSize size = pictures.value(it.key()).size();
    for (const int scale : LargerScales) {
      const QImage image = it.value()(scale);
      // Each larger picture must be exactly scale times its base size. Otherwise it is skipped and
      // the run is marked incomplete.
      if (image.size() != size * scale) {
        err << "make-artwork: " << it.key() << " at " << scale << "x has the wrong size\n";
        ok = false;
        continue;
      }
      // Larger pictures are always flattened to RGB888 and saved as "<name>@<scale>x.png" beside
      // the base pictures.
      ok = save(Art::toRgb888(image), QString("%1/%2@%3x.png").arg(folder, it.key()).arg(scale), "PNG", err) && ok;
    }
  }
  for (const int size : AppIconSizes) {
    ok = save(Art::appIcon(AppIconKind::Pupil, size), QString("%1/icons/velmo-%2.png").arg(folder).arg(size), "PNG", err) && ok;
    ok = save(Art::appIcon(AppIconKind::Editor, size), QString("%1/icons/veditor-%2.png").arg(folder).arg(size), "PNG", err) && ok;
  }
  // The preview runs last and only adds to the result, so a preview failure also makes the exit
  // code 1.
  if (parser.isSet(preview)) ok = writePreview(pictures, parser.value(preview), err) && ok;
  out << (ok ? "artwork written to " : "artwork incomplete in ") << folder << "\n";
  return ok ? 0 : 1;
}
