// The settings reader of the pupil program: the input is the settings file.
// Whatever it holds, loading gives a record and leaves a whole settings file.
#include "FuzzCommon.h"
#include "pupil/PupilSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    OptFolder = fuzz::ScratchFolder();
    fuzz::WriteInput(QLatin1String(OptFileName), data, size);
    PupilSettings options;
    LoadOptions(options);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size >= size_t(OptRecSize)) {
        // Every byte as it stands, but a count no task can have reads as the default.
        QByteArray expected = input.first(OptRecSize);
        if (quint8(expected[0]) < 1 || quint8(expected[0]) > MaxQCount)
            expected[0] = char(DefaultQCount);
        FUZZ_CHECK(OptionsToBytes(options) == expected);
    } else {
        // A short file gives the defaults, saved at once.
        FUZZ_CHECK(OptionsToBytes(options) == OptionsToBytes(PupilSettings()));
        QFile file(OptFilePath());
        FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == OptionsToBytes(PupilSettings()));
    }
    return 0;
}
