// artwork-resource-check: proves that the pictures compiled into the static library
// velmo_artwork are found, at their sizes, from a program that links it.

#include "ArtworkCatalogue.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char *argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  int failures = 0;
  for (const Art::CatalogueEntry &entry : Art::Catalogue) {
    const QString path = QStringLiteral(":/artwork/") + entry.name + entry.suffix;
    const QImage image(path);
    if (image.isNull() || image.width() != entry.width || image.height() != entry.height) {
      err << "missing or wrong size: " << path << "\n";
      ++failures;
    }
  }
  QTextStream(stdout) << Art::Catalogue.size() - failures << " passed, " << failures << " failed\n";
  return failures == 0 ? 0 : 1;
}
