// Picture import of the editor: the input is a picture file; its first byte
// picks the extension the author's file would carry (".bmp", ".dib", ".jpg",
// ".gif", ".png"). An imported picture always fits the 480x300 box in true colour.
#include "FuzzCommon.h"
#include "picture/PictureImport.h"
#include "platform/VelmoError.h"
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    if (size == 0)
        return 0;
    static const std::array<QString, 5> extensions = {QStringLiteral("bmp"), QStringLiteral("dib"),
                                                      QStringLiteral("jpg"), QStringLiteral("gif"),
                                                      QStringLiteral("png")};
    const QString name = QStringLiteral("picture.") + extensions[data[0] % extensions.size()];
    const QString path = fuzz::writeInput(name, data + 1, size - 1);
    QImage picture;
    try {
        loadPicture(path, picture);
    } catch (const VelmoError &) {
        FUZZ_CHECK(picture.isNull());
        return 0;
    }
    FUZZ_CHECK(!picture.isNull() && picture.width() <= MaxPictureWidth && picture.height() <= MaxPictureHeight);
    FUZZ_CHECK(picture.format() == QImage::Format_RGB888 || picture.format() == QImage::Format_RGB32);
    return 0;
}
