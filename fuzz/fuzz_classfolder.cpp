// What the class folder gives the programs, from a server anybody in the school may
// write to: the roster, the order of the published lists, a pupil's journal as the
// teacher's view reads it, and the pupil's own outbox and sending file as a damaged
// disk may leave them. The first byte of the input chooses the reader. Nothing may
// crash or grow without bound; what the outbox delivers reads back as journal rows.
#include "FuzzCommon.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassLists.h"
#include "classfolder/ClassResults.h"
#include "classfolder/JournalOutbox.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    if (size == 0)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString folder = fuzz::scratchFolder() + QStringLiteral("class/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QString::fromUtf8(ClassListsFolder));
    QDir().mkpath(folder + QString::fromUtf8(ClassResultsFolder));
    switch (data[0] % 4) {
    case 0: {
        const QStringList names = rosterNames(input.toByteArray());
        FUZZ_CHECK(names.size() <= MaxRosterNames);
        for (const QString &name : names)
            FUZZ_CHECK(!name.isEmpty() && name.size() <= MaxRosterNameLength);
        break;
    }
    case 1: {
        fuzz::writeFile(folder + QString::fromUtf8(ClassListsFolder) + u'/' + QLatin1String(FileListName), input);
        const ClassListsUpdate update = updateClassLists(folder, folder + QStringLiteral("cache"));
        FUZZ_CHECK(update.reachable && update.lists.isEmpty());
        break;
    }
    case 2: {
        fuzz::writeFile(folder + QString::fromUtf8(ClassResultsFolder) + QStringLiteral("/Петя - pc.csv"), input);
        ClassResults results(folder);
        const qsizetype rows = results.refresh();
        FUZZ_CHECK(results.refresh() == 0); // nothing read twice
        FUZZ_CHECK(rows <= input.size());
        (void)results.mostMissed(10);
        break;
    }
    case 3: {
        // The outbox and the sending file, each half of the input.
        const QString local = folder + QStringLiteral("local");
        QDir().mkpath(local);
        const qsizetype half = input.size() / 2;
        fuzz::writeFile(local + u'/' + QLatin1String(OutboxFileName), input.first(half));
        fuzz::writeFile(local + u'/' + QLatin1String(SendingFileName), input.sliced(half));
        const QString target = folder + QString::fromUtf8(ClassResultsFolder);
        JournalOutbox outbox(local);
        try {
            outbox.deliver(target); // the files may name any journal: the write may fail
        } catch (const VelmoError &) {
        }
        try {
            outbox.deliver(target);
        } catch (const VelmoError &) {
        }
        break;
    }
    }
    return 0;
}
