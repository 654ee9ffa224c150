// The «Корзина»'s journal reader: the input is the journal's bytes. Opening it
// never fails hard; every item it offers can be read back or is refused with the
// store's error; after opening, the journal as written anew reads back whole and
// offers the same items.
#include "FuzzCommon.h"
#include "editor/DeletedHistory.h"
#include "platform/VelmoError.h"

namespace {

QList<quint64> idsOf(const DeletedHistory &history)
{
    QList<quint64> ids;
    for (const DeletedItem &item : history.items())
        ids << item.id;
    return ids;
}

} // namespace

// libFuzzer calls the entry point by this name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    const QString path = fuzz::writeInput(QStringLiteral("VEdtBin.dat"), data, size);
    constexpr qint64 Now = 1'800'000'000'000;
    DeletedHistory history;
    if (history.open(path, Now))
        return 0; // told; what was read stays
    for (const DeletedItem &item : history.items()) {
        FUZZ_CHECK(!item.listFile.contains(u'/') && item.listFile.endsWith(QLatin1String(".vqe")));
        try {
            if (item.kind == DeletedItem::Question)
                FUZZ_CHECK(history.question(item).question.held.has_value());
            else
                FUZZ_CHECK(history.listFileBytes(item).size() == item.blobLength);
        } catch (const VelmoError &) {
        }
    }
    const QList<quint64> ids = idsOf(history);
    FUZZ_CHECK(!historyfile::scan(path, DeletedHistory::DefaultMaxBytes, DeletedHistory::MaxItems * 4).damaged);
    DeletedHistory again;
    FUZZ_CHECK(!again.open(path, Now));
    FUZZ_CHECK(idsOf(again) == ids);
    return 0;
}
