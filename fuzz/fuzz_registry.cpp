// The registry loader: the input is the registry file of a data folder that
// holds two valid lists and one foreign file.
#include "FuzzCommon.h"
#include "store/VEdUtils.h"

namespace {
void MakeFolder(const QString &folder)
{
    QDir().mkpath(folder);
    DataFolder = folder;
    FileList.clear();
    if (!QFile::exists(folder + QStringLiteral("0.vqe"))) {
        CreateList({QStringLiteral("Первый"), QStringLiteral("комментарий")});
        CreateList({QStringLiteral("Второй"), QString()});
        QFile foreign(folder + QStringLiteral("7.vqe"));
        if (foreign.open(QIODevice::WriteOnly))
            foreign.write("not a list");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("data/");
    MakeFolder(folder);
    fuzz::WriteInput(QStringLiteral("data/VEdtFLst.vdt"), data, size);
    try {
        FileList.clear();
        RefreshFileList(size % 2 == 0);
        QStringList names;
        GetListNames(names);
    } catch (const EVelmoError &) {
    }
    return 0;
}
