// The results journal's reader: the input is the journal's bytes. Every row it
// gives is one the pupil program could have written, and written out again by the
// journal's writer the rows read back the same, their line breaks as LF, with
// nothing skipped.
#include "FuzzCommon.h"
#include "store/JournalCsv.h"

namespace {

// A row as it reads back once written: every line break inside a field is LF.
JournalRow withLfBreaks(JournalRow r)
{
    for (QString *text : {&r.date, &r.time, &r.pupil, &r.list, &r.file, &r.question, &r.answer, &r.outcome,
                          &r.taskTime, &r.rightAnswer})
        text->replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    const Journal journal = parseJournal(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QList<JournalRow> written;
    for (const JournalRow &r : journal.rows) {
        FUZZ_CHECK(r.number >= 1 && r.seconds >= 0 && !r.file.isEmpty());
        written << withLfBreaks(r);
    }
    const Journal again = parseJournal(csvTable({journalHeader()}) + journalRows(journal.rows));
    FUZZ_CHECK(again.rows == written);
    FUZZ_CHECK(again.skippedRows == 0);
    return 0;
}
