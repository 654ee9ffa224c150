// The BMP reader that list files and picture import share.
#include "FuzzCommon.h"
#include "store/BmpImage.h"
#include "platform/VelmoError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    try {
        TBmpInfo info;
        const QImage image = DecodeBmp(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &info);
        // A decoded picture must survive being written back.
        if (!image.isNull())
            DecodeBmp(EncodeBmp(image));
    } catch (const EVelmoError &) {
    }
    return 0;
}
