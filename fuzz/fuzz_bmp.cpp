// The BMP reader of the store (pictures inside list files) and its file form
// (".bmp" and ".dib" files of picture import).
#include "FuzzCommon.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    bool headersRead = false;
    TBmpInfo headers;
    try {
        headers = ReadBmpInfo(input);
        headersRead = true;
    } catch (const EVelmoError &) {
    }
    try {
        TBmpInfo info;
        const QImage image = DecodeBmp(input, &info);
        // The header check alone decides whether a picture can be decoded.
        FUZZ_CHECK(headersRead && info.Width == headers.Width && info.Height == headers.Height);
        FUZZ_CHECK(image.width() == info.Width && image.height() == info.Height);
        // A decoded picture survives being written and read back.
        FUZZ_CHECK(DecodeBmp(EncodeBmp(image)).convertToFormat(QImage::Format_RGB32)
                   == image.convertToFormat(QImage::Format_RGB32));
    } catch (const EVelmoError &) {
    }
    try {
        DecodeBmpFile(input);
    } catch (const EVelmoError &) {
    }
    return 0;
}
