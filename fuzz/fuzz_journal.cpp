// The results journal's reader: the input is the journal's bytes. Every row it
// gives is one the pupil program could have written, and written out again by the
// journal's writer the rows read back the same, their line breaks as LF, with
// nothing skipped.
#include "FuzzCommon.h"
#include "store/JournalCsv.h"

namespace {

// A row as it reads back once written: every line break inside a field is LF.
TJournalRow WithLfBreaks(TJournalRow r)
{
    for (QString *text : {&r.Date, &r.Time, &r.Pupil, &r.List, &r.File, &r.Question, &r.Answer, &r.Outcome,
                          &r.TaskTime, &r.RightAnswer})
        text->replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    const TJournal journal = ParseJournal(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QList<TJournalRow> written;
    for (const TJournalRow &r : journal.Rows) {
        FUZZ_CHECK(r.Number >= 1 && r.Seconds >= 0 && !r.File.isEmpty());
        written << WithLfBreaks(r);
    }
    const TJournal again = ParseJournal(CsvTable({JournalHeader()}) + journalRows(journal.Rows));
    FUZZ_CHECK(again.Rows == written);
    FUZZ_CHECK(again.SkippedRows == 0);
    return 0;
}
