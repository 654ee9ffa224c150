// The registry loader: the input is the registry file of a data folder that
// holds two valid lists (one of them empty) and one foreign file. Whatever the
// registry says, the refresh keeps only lists of the folder, and the registry
// file it writes loads back to the same lists.
#include "FuzzCommon.h"
#include "platform/VelmoError.h"
#include "store/VEdUtils.h"

namespace {

QString Folder()
{
    return fuzz::ScratchFolder() + QStringLiteral("data/");
}

void MakeFolder()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    QDir().mkpath(Folder());
    TListStore store(Folder());
    store.CreateList({QStringLiteral("Первый"), QStringLiteral("комментарий")});
    store.CreateList({QStringLiteral("Второй"), QString()});
    TVQuery q;
    q.Text = QStringLiteral("2+2?");
    q.Answers = {QStringLiteral("4"), QStringLiteral("5")};
    store.SaveQuestions(0, {q});
    fuzz::WriteFile(Folder() + QStringLiteral("7.vqe"), "not a list");
}

QStringList Names(const TListStore &store)
{
    QStringList names;
    for (const TEdtFileInfo &entry : store.FileList())
        names.append(entry.FileName);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    MakeFolder();
    fuzz::WriteInput(QStringLiteral("data/VEdtFLst.vdt"), data, size);
    const bool prune = size % 2 == 0;
    TListStore store(Folder());
    try {
        (void)store.RefreshFileList(prune);
    } catch (const EVelmoError &) {
        return 0;
    }
    for (const TEdtFileInfo &entry : store.FileList())
        FUZZ_CHECK(entry.FileName.startsWith(Folder()) && QFileInfo(entry.FileName).isFile());
    const QStringList refreshed = Names(store);
    TListStore again(Folder());
    (void)again.RefreshFileList(prune);
    FUZZ_CHECK(Names(again) == refreshed);
    QStringList names;
    again.GetListNames(names);
    FUZZ_CHECK(names.size() == refreshed.size());
    return 0;
}
