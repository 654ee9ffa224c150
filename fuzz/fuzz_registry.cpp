// The registry loader: the input is the registry file of a data folder that
// holds two valid lists (one of them empty) and one foreign file. Whatever the
// registry says, the refresh keeps only lists of the folder, and the registry
// file it writes loads back to the same lists.
#include "FuzzCommon.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"

namespace {

QString folder()
{
    return fuzz::scratchFolder() + QStringLiteral("data/");
}

void makeFolder()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    QDir().mkpath(folder());
    ListStore store(folder());
    store.createList({QStringLiteral("Первый"), QStringLiteral("комментарий")});
    store.createList({QStringLiteral("Второй"), QString()});
    Question q;
    q.text = QStringLiteral("2+2?");
    q.answers = {QStringLiteral("4"), QStringLiteral("5")};
    store.saveQuestions(0, {q});
    fuzz::writeFile(folder() + QStringLiteral("7.vqe"), "not a list");
}

QStringList names(const ListStore &store)
{
    QStringList names;
    for (const ListEntry &entry : store.fileList())
        names.append(entry.fileName);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    makeFolder();
    fuzz::writeInput(QStringLiteral("data/VEdtFLst.vdt"), data, size);
    const bool prune = size % 2 == 0;
    ListStore store(folder());
    try {
        (void)store.refreshFileList(prune);
    } catch (const VelmoError &) {
        return 0;
    }
    for (const ListEntry &entry : store.fileList())
        FUZZ_CHECK(entry.fileName.startsWith(folder()) && QFileInfo(entry.fileName).isFile());
    const QStringList refreshed = names(store);
    ListStore again(folder());
    (void)again.refreshFileList(prune);
    FUZZ_CHECK(names(again) == refreshed);
    QStringList names;
    again.getListNames(names);
    FUZZ_CHECK(names.size() == refreshed.size());
    return 0;
}
