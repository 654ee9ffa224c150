// The BMP reader of the store (pictures inside list files) and its file form
// (".bmp" and ".dib" files of picture import).
#include "FuzzCommon.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    bool headersRead = false;
    BmpInfo headers;
    try {
        headers = readBmpInfo(input);
        headersRead = true;
    } catch (const VelmoError &) {
    }
    try {
        BmpInfo info;
        const QImage image = decodeBmp(input, &info);
        // The header check alone decides whether a picture can be decoded.
        FUZZ_CHECK(headersRead && info.width == headers.width && info.height == headers.height);
        FUZZ_CHECK(image.width() == info.width && image.height() == info.height);
        // A decoded picture survives being written and read back.
        FUZZ_CHECK(decodeBmp(encodeBmp(image)).convertToFormat(QImage::Format_RGB32)
                   == image.convertToFormat(QImage::Format_RGB32));
    } catch (const VelmoError &) {
    }
    try {
        decodeBmpFile(input);
    } catch (const VelmoError &) {
    }
    return 0;
}
