// The settings reader of the pupil program: the input is the settings file.
// Whatever it holds, loading gives a record and leaves a whole settings file.
#include "FuzzCommon.h"
#include "pupil/PupilSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    const SettingsFolder folder{fuzz::scratchFolder()};
    fuzz::writeInput(QLatin1String(SettingsFileName), data, size);
    PupilSettings options;
    loadSettings(folder, options);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size >= size_t(SettingsRecordSize)) {
        // Every byte as it stands, but a count no task can have reads as the default.
        QByteArray expected = input.first(SettingsRecordSize);
        if (quint8(expected[0]) < 1 || quint8(expected[0]) > MaxQuestionCount)
            expected[0] = char(DefaultQuestionCount);
        FUZZ_CHECK(settingsToBytes(options) == expected);
    } else {
        // A short file gives the defaults, saved at once.
        FUZZ_CHECK(settingsToBytes(options) == settingsToBytes(PupilSettings()));
        QFile file(settingsFilePath(folder));
        FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == settingsToBytes(PupilSettings()));
    }
    return 0;
}
